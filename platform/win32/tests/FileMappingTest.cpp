/*
 * Tests the layer's named shared-memory blocks, made by CreateFileMapping with no file behind
 * them. A second creator of a name gets the same zeroed block and ERROR_ALREADY_EXISTS. A block
 * lives while any handle or view of it is open, and bad sizes, handles, names, offsets and access
 * are refused with the platform's error codes. A program that dies leaves no block behind, and a
 * started program can answer through a named block. Each test takes its own name from UniqueName
 * and closes its own views and handles, since anything left open keeps the block alive.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>

#include "testing/ChildProcess.h"
#include "testing/TempFolder.h"
#include "testing/UniqueName.h"
#include "testing/WaitFor.h"
#include "win32/Errors.h"
#include "win32/FileMapping.h"
#include "win32/Process.h"

using layer::testing::ChildProcess;
using layer::testing::UniqueName;

namespace {

// Makes a read-write block of size bytes under name, backed by no file; the high size word is
// always 0, so sizes stay below 4 GiB. Gives nullptr on failure, with the reason in GetLastError.
HANDLE Create(const std::string& name, DWORD size = 4096) {
  return CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name.c_str());
}

}  // namespace

TEST(FileMapping, SecondCreatorGetsTheSameBlockAndIsTold) {
  std::string name = UniqueName("7");
  HANDLE first = Create(name);
  ASSERT_NE(first, nullptr);
  // GetLastError is read right after a create that succeeded: ERROR_SUCCESS says this call made
  // the block, while ERROR_ALREADY_EXISTS says it opened one made before.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  // Size 0 at offset 0 maps the whole block, here 4096 bytes, so view[4095] is its last byte; a
  // new block is all zeroes.
  auto* view = static_cast<char*>(MapViewOfFile(first, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view[0], 0);
  EXPECT_EQ(view[4095], 0);
  std::strcpy(view, "shared");

  // The same name again does not fail: it gives a second handle to the block already there, so
  // what the first view wrote reads through the second.
  HANDLE second = Create(name);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  auto* again = static_cast<char*>(MapViewOfFile(second, FILE_MAP_READ, 0, 0, 0));
  EXPECT_STREQ(again, "shared");

  // Names are case-sensitive, as the platform's object names are.
  HANDLE other = Create(UniqueName("7X"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  CloseHandle(other);

  // Once unmapped, the address names no view, so a second unmap fails with ERROR_INVALID_ADDRESS;
  // the other view and handles still keep the block.
  EXPECT_TRUE(UnmapViewOfFile(again));
  EXPECT_FALSE(UnmapViewOfFile(again));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
  CloseHandle(second);
  EXPECT_TRUE(UnmapViewOfFile(view));
  CloseHandle(first);
}

TEST(FileMapping, BlockDisappearsWithItsLastHandleOrView) {
  std::string name = UniqueName("vanish");
  HANDLE mapping = Create(name);
  auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  view[0] = 'x';
  CloseHandle(mapping);  // the view still holds the block
  // With the view as its only holder the block is still found by name.
  HANDLE opened = OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, name.c_str());
  ASSERT_NE(opened, nullptr);
  CloseHandle(opened);
  UnmapViewOfFile(view);

  // Once the last handle and view are gone the name is free: opening fails with
  // ERROR_FILE_NOT_FOUND, and a new create makes a fresh block, zero where the old one held 'x'.
  EXPECT_EQ(OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  HANDLE fresh = Create(name);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  auto* clean = static_cast<char*>(MapViewOfFile(fresh, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  EXPECT_EQ(clean[0], 0);
  UnmapViewOfFile(clean);
  CloseHandle(fresh);
}

TEST(FileMapping, BadRequestsAreRefused) {
  std::string name = UniqueName("bad");
  // Size 0 is refused with ERROR_INVALID_PARAMETER, as there is no file to take a size from.
  EXPECT_EQ(Create(name, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // A handle the layer never gave out cannot stand for a file.
  EXPECT_EQ(CreateFileMapping(reinterpret_cast<HANDLE>(0x1234), nullptr, PAGE_READWRITE, 0, 16, name.c_str()),
            nullptr);
  // A name of 300 characters is too long: ERROR_FILENAME_EXCED_RANGE.
  EXPECT_EQ(Create(std::string(300, 'n')), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
  EXPECT_EQ(OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, ""), nullptr);

  HANDLE mapping = Create(name, 4096);
  // A view of 8192 bytes reaches past a 4096-byte block, and the offsets 100 and 4096 are refused
  // as well.
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 8192), nullptr);
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 100, 0), nullptr);
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 4096, 0), nullptr);
  // A handle opened for reading only gives no writable view: ERROR_ACCESS_DENIED.
  HANDLE readOnly = OpenFileMapping(FILE_MAP_READ, FALSE, name.c_str());
  EXPECT_EQ(MapViewOfFile(readOnly, FILE_MAP_WRITE, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(readOnly);
  CloseHandle(mapping);
  // The handle just closed no longer maps anything: ERROR_INVALID_HANDLE.
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(FileMapping, LeftOverOfAKilledProgramIsNoBlock) {
  std::string name = UniqueName("leftover");
  ChildProcess child([&](ChildProcess&) {
    HANDLE mapping = Create(name);
    // The child makes and writes the block, then leaves through _exit, which runs no destructors
    // or exit handlers, so nothing is closed or unmapped by the child itself.
    static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0))[0] = 'k';
    _exit(0);  // ends without closing anything
    // Never reached; it gives the lambda its int result.
    return 0;
  });
  EXPECT_EQ(child.Wait(), 0);
  // After the child's end the name finds nothing, and a create reports ERROR_SUCCESS, not
  // ERROR_ALREADY_EXISTS.
  EXPECT_EQ(OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, name.c_str()), nullptr);
  HANDLE fresh = Create(name);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  CloseHandle(fresh);
}

// The exchange of a started program: the name on its command line, a 16-bit
// length and the bytes written by the child, read by the parent after its end.
TEST(FileMapping, StartedProgramAnswersThroughTheNamedBlock) {
  std::string name = UniqueName("5");
  HANDLE mapping = Create(name);
  ASSERT_NE(mapping, nullptr);
  auto* block = static_cast<unsigned char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  // The first two bytes hold the answer's length, low byte first; zeroed here, an answer never
  // written reads as length 0.
  block[0] = block[1] = 0;

  // 300 bytes need both length bytes: 300 = 44 + 256 * 1.
  std::string answer(300, 'a');
  // The command line begins with a space and names the block twice, after "answer" and after
  // "-MMF", with the 300 bytes to be written.
  std::string line = " answer " + name + " " + answer + " -MMF " + name;
  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // Handles are not inherited (FALSE): the child reaches the block through its name alone.
  ASSERT_TRUE(CreateProcess("LAYER_PROCESS_CHILD.EXE", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &info));
  // The block is read only after the child has ended, so the two never touch it at once.
  ASSERT_EQ(WaitForSingleObject(info.hProcess, layer::testing::kPatienceMilliseconds), WAIT_OBJECT_0);
  // Starts at 1 so that a GetExitCodeProcess that fails does not pass as exit code 0.
  DWORD code = 1;
  GetExitCodeProcess(info.hProcess, &code);
  EXPECT_EQ(code, 0u);
  // For this answer block[0] is 44 and block[1] is 1: 44 + 256 * 1 = 300.
  size_t length = block[0] + 256u * block[1];
  EXPECT_EQ(length, answer.size());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block + 2), length), answer);
  // CreateProcess gives two handles, the process's and its first thread's, and both are closed.
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
  UnmapViewOfFile(block);
  CloseHandle(mapping);
}
