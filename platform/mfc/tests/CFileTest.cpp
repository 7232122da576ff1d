/*
 * Tests CFile and CMemFile. It covers writes, reads, seeks and status of files in a temporary
 * folder, and lengths at and beyond 4 GiB. It also checks the cause codes of failed opens, share
 * modes held against a child process, and the growth and limits of memory files. Failures are
 * checked through CFileException's m_cause and m_strFileName. ThrowsPointer runs a call, expects
 * the named exception type, and hands the caught exception to an optional check.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "mfc/CFile.h"
#include "mfc/CMemFile.h"
#include "testing/ChildProcess.h"
#include "testing/SparseFile.h"
#include "testing/TempFolder.h"
#include "testing/Throws.h"

using layer::testing::ChildProcess;
using layer::testing::TempFolder;
using layer::testing::ThrowsPointer;

// Seek(-4, end) on a 10-byte file lands on 6 and reads the 4 bytes "6789"; a second read at the
// end returns 0. SetLength(3) truncates the file, and both the open file's status and the path's
// status report 3.
TEST(CFile, WritesReadsSeeksAndReportsItsStatus) {
  TempFolder dir;
  std::string name = dir / "data.bin";
  CFile file;
  ASSERT_TRUE(file.Open(name.c_str(), CFile::modeCreate | CFile::modeReadWrite));
  file.Write("0123456789", 10);
  EXPECT_EQ(file.GetLength(), 10u);
  EXPECT_EQ(file.Seek(-4, CFile::end), 6u);
  // The zeroed buffer ends the 4 bytes read, so EXPECT_STREQ can compare them.
  char tail[8] = {};
  EXPECT_EQ(file.Read(tail, sizeof tail), 4u);
  EXPECT_STREQ(tail, "6789");
  EXPECT_EQ(file.Read(tail, sizeof tail), 0u);
  file.SetLength(3);
  EXPECT_EQ(file.GetLength(), 3u);
  CFileStatus status;
  ASSERT_TRUE(file.GetStatus(status));
  EXPECT_EQ(status.m_size, 3u);
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  ASSERT_TRUE(CFile::GetStatus(name.c_str(), status));
  EXPECT_EQ(status.m_size, 3u);
  EXPECT_EQ(status.m_attribute, CFile::normal);
  // A missing file makes the static GetStatus return FALSE rather than throw.
  EXPECT_FALSE(CFile::GetStatus((dir / "none").c_str(), status));
}

// Lengths and places of files of 4 GiB and more, and of one whose length's
// low 32 bits are those of the failure value: each is what the file holds,
// never its length cut to 32 bits. The files are holes but for their last
// bytes.
struct LargeFileCase {
  const char* name;
  // Full length the file must have; its last 5 bytes are "TAIL!".
  ULONGLONG length;
};
// Makes gtest print a case by its name instead of its raw bytes.
void PrintTo(const LargeFileCase& c, std::ostream* out) { *out << c.name; }

class LargeFile : public ::testing::TestWithParam<LargeFileCase> {};

// Example JustBeyond4GiB: the length is 0x100000005, so Seek(-5, end) must return 0x100000000,
// whose low 32 bits are 0.
TEST_P(LargeFile, LengthPlacesAndBytesAreThoseOfTheWholeFile) {
  const ULONGLONG length = GetParam().length;
  TempFolder dir;
  const std::string name = dir / "large.bin";
  // The tail is written at offset length - 5, so the file ends exactly at length.
  ASSERT_TRUE(layer::testing::WriteSparseFile(name, length - 5, "TAIL!"));
  CFile file;
  ASSERT_TRUE(file.Open(name.c_str(), CFile::modeReadWrite | CFile::shareExclusive));
  EXPECT_EQ(file.GetLength(), length);
  EXPECT_EQ(file.Seek(-5, CFile::end), length - 5);
  EXPECT_EQ(file.GetPosition(), length - 5);
  char tail[8] = {};
  EXPECT_EQ(file.Read(tail, sizeof tail), 5u);
  EXPECT_STREQ(tail, "TAIL!");
  // After the read the position is length, so seeking back by length, with a signed 64-bit offset,
  // must return 0.
  EXPECT_EQ(file.Seek(-static_cast<LONGLONG>(length), CFile::current), 0u);
  CFileStatus status;
  ASSERT_TRUE(file.GetStatus(status));
  EXPECT_EQ(status.m_size, length);
  // Growing the file by one byte must also work beyond 32 bits.
  file.SetLength(length + 1);
  EXPECT_EQ(file.SeekToEnd(), length + 1);
  EXPECT_EQ(file.GetPosition(), length + 1);
}

// FiveGigabytes is no power of two, so both the high and the low 32 bits of its length are
// nonzero.
INSTANTIATE_TEST_SUITE_P(Lengths, LargeFile,
                         ::testing::Values(LargeFileCase{"LowPartAllOnes", 0xFFFFFFFFull},
                                           LargeFileCase{"Exactly4GiB", 0x100000000ull},
                                           LargeFileCase{"JustBeyond4GiB", 0x100000005ull},
                                           LargeFileCase{"FiveGigabytes", 5'000'000'000ull}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each case passes a CFileException, so Open returns FALSE and fills in the cause and file name.
// The cases are a missing file, a create in a missing folder, and a folder opened as a file.
TEST(CFile, OpenFailuresCarryTheirCause) {
  TempFolder dir;
  dir.Write("taken.ini", "x");
  struct Case {
    std::string name;
    UINT flags;
    int cause;
  } cases[] = {
      {dir / "missing.ini", CFile::modeRead, CFileException::fileNotFound},
      {dir / "no/such/folder.ini", CFile::modeCreate | CFile::modeWrite, CFileException::badPath},
      {dir.Path(), CFile::modeRead, CFileException::accessDenied},
  };
  for (const Case& c : cases) {
    // Tags any failure in the loop with the case's path.
    SCOPED_TRACE(c.name);
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(c.name.c_str(), c.flags, &error));
    EXPECT_EQ(error.m_cause, c.cause);
    EXPECT_EQ(error.m_strFileName, c.name.c_str());
  }
}

// The child opens the file exclusively, signals and waits. While it holds the file, a shared read
// here must fail with sharingViolation. Once the child is released and exits with 0, the same open
// succeeds.
TEST(CFile, ShareModesHoldAcrossProcesses) {
  TempFolder dir;
  std::string name = dir / "varno4.ini";
  dir.Write("varno4.ini", "[S]\r\n");
  ChildProcess child([&](ChildProcess& self) {
    CFile file;
    // Exit code 1 makes the parent's check of Wait() fail if the child could not take the file.
    if (!file.Open(name.c_str(), CFile::modeReadWrite | CFile::shareExclusive)) return 1;
    self.Signal();
    self.Await();
    return 0;
  });
  // Waits for the child's signal, so the file is held before the parent tries it.
  ASSERT_TRUE(child.Await());
  CFile reader;
  CFileException error;
  EXPECT_FALSE(reader.Open(name.c_str(), CFile::modeRead | CFile::shareDenyWrite, &error));
  EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
  child.Signal();
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_TRUE(reader.Open(name.c_str(), CFile::modeRead | CFile::shareDenyWrite, &error));

  // Two readers that deny writing share the file; a writer is refused.
  CFile second;
  EXPECT_TRUE(second.Open(name.c_str(), CFile::modeRead | CFile::shareDenyWrite));
  CFile writer;
  // Even with shareDenyNone, the writer is refused because both readers opened with
  // shareDenyWrite.
  EXPECT_FALSE(writer.Open(name.c_str(), CFile::modeWrite | CFile::shareDenyNone));
}

// Read on a default-constructed, unopened CFile throws invalidFile. The opening constructor throws
// fileNotFound for a missing file, whereas Open with an exception object returns FALSE.
TEST(CFile, OperationsOnAClosedFileThrow) {
  CFile file;
  char byte;
  EXPECT_TRUE(ThrowsPointer<CFileException>([&] { file.Read(&byte, 1); },
                                            [](CFileException& e) { EXPECT_EQ(e.m_cause, CFileException::invalidFile); }));
  TempFolder dir;
  std::string gone = dir / "gone";
  EXPECT_TRUE(ThrowsPointer<CFileException>([&] { CFile opened(gone.c_str(), CFile::modeRead); },
                                            [](CFileException& e) { EXPECT_EQ(e.m_cause, CFileException::fileNotFound); }));
}

// CMemFile(16) grows in steps of 16 bytes, so 20 bytes need a second step. The length counts only
// the bytes written.
TEST(CMemFile, GrowsInStepsAndReadsBack) {
  CMemFile file(16);
  file.Write("abcdefghij", 10);
  file.Write("klmnopqrst", 10);
  EXPECT_EQ(file.GetLength(), 20u);
  file.SeekToBegin();
  char bytes[32] = {};
  EXPECT_EQ(file.Read(bytes, 32), 20u);
  EXPECT_STREQ(bytes, "abcdefghijklmnopqrst");
  // Writing past the end fills the gap with zero bytes.
  file.Seek(25, CFile::begin);
  file.Write("!", 1);
  EXPECT_EQ(file.GetLength(), 26u);
  file.Seek(20, CFile::begin);
  EXPECT_EQ(file.Read(bytes, 6), 6u);
  // Bytes 20 to 24 are the zero-filled gap and byte 25 is the one written.
  EXPECT_EQ(std::memcmp(bytes, "\0\0\0\0\0!", 6), 0);
  EXPECT_TRUE(ThrowsPointer<CFileException>([&] { file.Seek(-1, CFile::begin); }));
  // A memory file holds less than 4 GiB: a place or length beyond is refused, and it stays as it was.
  EXPECT_TRUE(ThrowsPointer<CFileException>([&] { file.Seek(0x100000000ll, CFile::begin); },
                                            [](CFileException& e) { EXPECT_EQ(e.m_cause, CFileException::badSeek); }));
  EXPECT_TRUE(ThrowsPointer<CMemoryException>([&] { file.SetLength(0x100000000ull); }));
  // Length and position are still 26 after both refusals, so neither call changed the file.
  EXPECT_EQ(file.GetLength(), 26u);
  EXPECT_EQ(file.GetPosition(), 26u);
}

// A block attached with no grow step can be read but not enlarged. After reading all 4 bytes,
// writing 4 more would need growth, so it throws CMemoryException.
TEST(CMemFile, AttachedBlockIsReadAndGrowsOnlyWhenAllowed) {
  unsigned char block[4] = {'w', 'x', 'y', 'z'};
  CMemFile fixed(block, 4);
  char bytes[4];
  EXPECT_EQ(fixed.Read(bytes, 4), 4u);
  EXPECT_EQ(std::memcmp(bytes, "wxyz", 4), 0);
  EXPECT_TRUE(ThrowsPointer<CMemoryException>([&] { fixed.Write("more", 4); }));
}
