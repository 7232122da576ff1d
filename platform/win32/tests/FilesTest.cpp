/*
 * Tests the layer's file calls on host files in a TempFolder. It covers create dispositions and
 * their errors, cutting and seeking, and sizes and places beyond 4 GiB split into a low and a high
 * word. It also covers the sharing modes that allow or refuse a second open, in this process or
 * another, moves and deletes, and the permission bits a made file gets under the umask. Each error
 * is read through GetLastError right after the call that set it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "testing/ChildProcess.h"
#include "testing/SparseFile.h"
#include "testing/TempFolder.h"
#include "win32/Errors.h"
#include "win32/Files.h"

using layer::testing::ChildProcess;
using layer::testing::TempFolder;

namespace {

// Opens or creates name with no security attributes or template; failure gives
// INVALID_HANDLE_VALUE, not nullptr.
HANDLE Open(const std::string& name, DWORD access, DWORD share, DWORD disposition = OPEN_EXISTING) {
  return CreateFile(name.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

TEST(Files, DispositionsCreateOpenAndCut) {
  TempFolder dir;
  std::string name = dir / "f.bin";
  // OPEN_EXISTING on a file that is not there gives ERROR_FILE_NOT_FOUND; a missing folder on the
  // way gives ERROR_PATH_NOT_FOUND instead, even with CREATE_ALWAYS.
  EXPECT_EQ(Open(name, GENERIC_READ, 0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(Open(dir / "missing/f.bin", GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  // CREATE_NEW succeeds only where no file is; the second one below fails with ERROR_FILE_EXISTS.
  HANDLE file = Open(name, GENERIC_WRITE, 0, CREATE_NEW);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(file, "hello", 5, &written, nullptr));
  EXPECT_EQ(written, 5u);
  CloseHandle(file);

  EXPECT_EQ(Open(name, GENERIC_WRITE, 0, CREATE_NEW), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));

  // OPEN_ALWAYS on a file already there succeeds, yet sets ERROR_ALREADY_EXISTS and keeps its 5
  // bytes.
  file = Open(name, GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(GetFileSize(file, nullptr), 5u);
  // SetEndOfFile cuts at the pointer: at 2, "hello" becomes "he".
  EXPECT_EQ(SetFilePointer(file, 2, nullptr, FILE_BEGIN), 2u);
  EXPECT_TRUE(SetEndOfFile(file));
  EXPECT_EQ(GetFileSize(file, nullptr), 2u);
  // A place before the start is refused with ERROR_NEGATIVE_SEEK; INVALID_SET_FILE_POINTER is the
  // all-ones DWORD.
  EXPECT_EQ(SetFilePointer(file, -3, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  CloseHandle(file);

  // CREATE_ALWAYS on a file already there cuts it to 0 bytes.
  file = Open(name, GENERIC_WRITE, 0, CREATE_ALWAYS);
  EXPECT_EQ(GetFileSize(file, nullptr), 0u);
  CloseHandle(file);
  // The handle closed just before is no handle any more: ERROR_INVALID_HANDLE.
  EXPECT_FALSE(CloseHandle(file));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// A file of 4 GiB and more: its size and places in two parts. A caller that
// gives no high part gets the low part of the size, and cannot move beyond
// 4 GiB, where it could not tell the place it names: the pointer stays.
TEST(Files, SizesAndPlacesBeyond4GiBTakeTheirHighPart) {
  TempFolder dir;
  const std::string name = dir / "large.bin";
  // The test expects the size 0x100000005: 4 GiB of holes, then the five bytes "TAIL!".
  ASSERT_TRUE(layer::testing::WriteSparseFile(name, 0x100000000ull, "TAIL!"));
  HANDLE file = Open(name, GENERIC_READ, FILE_SHARE_READ);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD high = 0;
  // Low word 5 and high word 1 make 1 * 2^32 + 5; without the high pointer the same low word comes
  // back.
  EXPECT_EQ(GetFileSize(file, &high), 5u);
  EXPECT_EQ(high, 1u);
  EXPECT_EQ(GetFileSize(file, nullptr), 5u);

  EXPECT_EQ(SetFilePointer(file, 2, nullptr, FILE_BEGIN), 2u);
  // FILE_END - 5 is the place 4 GiB, which a low word alone cannot name, so it is refused with
  // ERROR_INVALID_PARAMETER and the pointer stays at 2.
  EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 2u);

  // High -1 and low -5 make the 64-bit distance -5, landing at 0x100000000: low part 0, high part
  // 1.
  LONG placeHigh = -1;
  EXPECT_EQ(SetFilePointer(file, -5, &placeHigh, FILE_END), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  EXPECT_EQ(placeHigh, 1);
  char tail[8] = {};
  DWORD read = 0;
  // Asks for 8 bytes but gets the 5 at the end; tail was zeroed, so it ends as a string.
  EXPECT_TRUE(ReadFile(file, tail, sizeof tail, &read, nullptr));
  EXPECT_STREQ(tail, "TAIL!");
  CloseHandle(file);

  // A size whose low part is the failure value, told from a failure.
  ASSERT_TRUE(layer::testing::WriteSparseFile(name, 0xFFFFFFFEull, "!"));
  file = Open(name, GENERIC_READ, FILE_SHARE_READ);
  // The error and the high word are set beforehand, so the test sees GetFileSize clear both
  // itself: with NO_ERROR the all-ones low word is a size, not a failure.
  SetLastError(ERROR_GEN_FAILURE);
  high = 7;
  EXPECT_EQ(GetFileSize(file, &high), INVALID_FILE_SIZE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  EXPECT_EQ(high, 0u);
  CloseHandle(file);
}

TEST(Files, SharingModesDecideWhetherASecondOpenIsAllowed) {
  TempFolder dir;
  std::string name = dir / "shared.ini";
  dir.Write("shared.ini", "data");
  const DWORD R = GENERIC_READ, W = GENERIC_WRITE, RW = GENERIC_READ | GENERIC_WRITE;
  const DWORD none = 0, sr = FILE_SHARE_READ, sw = FILE_SHARE_WRITE, srw = FILE_SHARE_READ | FILE_SHARE_WRITE;
  struct Case {
    DWORD firstAccess, firstShare, secondAccess, secondShare;
    bool allowed;
  } cases[] = {
      {R, sr, R, sr, true},       // readers that deny writing share
      {R, sr, RW, none, false},   // an exclusive writer waits for readers
      {RW, none, R, sr, false},   // readers wait for an exclusive writer
      {R, sr, W, srw, false},     // the first denies writing
      {R, srw, W, srw, true},     // nothing denied
      {W, srw, R, sr, false},     // the second would deny the first's writing
      {R, sw, R, srw, false},     // the first denies reading
      {W, sr, W, srw, false},
  };
  // Each case opens a second handle while the first is open. It is allowed only when each handle's
  // share mode grants the other's access: in {R, sr, W, srw} the first shares reading only, so the
  // second's writing is refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.firstAccess << "/" << c.firstShare << " then " << c.secondAccess << "/"
                                    << c.secondShare);
    HANDLE first = Open(name, c.firstAccess, c.firstShare);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    HANDLE second = Open(name, c.secondAccess, c.secondShare);
    EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.allowed);
    // A refusal must give ERROR_SHARING_VIOLATION and no other error.
    if (second != INVALID_HANDLE_VALUE)
      CloseHandle(second);
    else
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    CloseHandle(first);
    // Once the first is closed, the second open always succeeds.
    second = Open(name, c.secondAccess, c.secondShare);
    EXPECT_NE(second, INVALID_HANDLE_VALUE);
    CloseHandle(second);
  }
}

TEST(Files, ExclusiveOpenInAnotherProcessRefusesOursAndARefusedCreateCutsNothing) {
  TempFolder dir;
  std::string name = dir / "locked.ini";
  dir.Write("locked.ini", "keep me");
  // The child holds the file read-write with share 0, signals once it holds it, and waits for the
  // parent's signal before closing; exit code 1 says its open failed.
  ChildProcess child([&](ChildProcess& self) {
    HANDLE file = Open(name, GENERIC_READ | GENERIC_WRITE, 0);
    if (file == INVALID_HANDLE_VALUE) return 1;
    self.Signal();
    self.Await();
    CloseHandle(file);
    return 0;
  });
  ASSERT_TRUE(child.Started());
  // Once Await returns true the child holds the file, so the opens below meet its lock.
  ASSERT_TRUE(child.Await());
  EXPECT_EQ(Open(name, GENERIC_READ, FILE_SHARE_READ), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  // CREATE_ALWAYS is refused too, and it cuts nothing: the content is still "keep me".
  EXPECT_EQ(Open(name, GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(dir.Read("locked.ini"), "keep me");
  // Lets the child close the file and end with 0; after that a reader opens again.
  child.Signal();
  EXPECT_EQ(child.Wait(), 0);
  HANDLE file = Open(name, GENERIC_READ, FILE_SHARE_READ);
  EXPECT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
}

TEST(Files, MoveReplacesOnlyWhenAsked) {
  TempFolder dir;
  dir.Write("a", "new");
  dir.Write("b", "old");
  // MoveFile never replaces a file: an existing target gives ERROR_ALREADY_EXISTS.
  // MOVEFILE_REPLACE_EXISTING lets "a" replace "b", leaving no "a".
  EXPECT_FALSE(MoveFile((dir / "a").c_str(), (dir / "b").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(MoveFileEx((dir / "a").c_str(), (dir / "b").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(dir.Read("b"), "new");
  EXPECT_FALSE(dir.Exists("a"));
  EXPECT_TRUE(DeleteFile((dir / "b").c_str()));
  // "b" is already deleted: ERROR_FILE_NOT_FOUND.
  EXPECT_FALSE(DeleteFile((dir / "b").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// A file a program makes for the person (settings, orders, exports) is as
// readable as the person's umask says, as any file they make.
TEST(Files, AMadeFileIsAsReadableAsTheUmaskSays) {
  TempFolder dir;
  for (mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}}) {
    const std::string name = dir / ("mask" + std::to_string(mask) + ".ini");
    // The umask belongs to the whole process, so it is set only around the create and put back
    // before any ASSERT can leave the test.
    const mode_t before = umask(mask);
    HANDLE file = Open(name, GENERIC_WRITE, 0, CREATE_ALWAYS);
    umask(before);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    struct stat status {};
    ASSERT_EQ(stat(name.c_str(), &status), 0);
    // The bits are 0666 without the mask's bits: 022 gives 0644, 077 gives 0600 and 002 gives
    // 0664, with no execute bit.
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask) << name;
  }
}
