// Folder searches and volume figures through system paths with drive letters.
#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/TempFolder.h"
#include "win32/Errors.h"
#include "win32/Files.h"
#include "win32/Paths.h"

namespace {

using Names = std::vector<std::string>;

// Points drive Q at a fresh TempFolder for each test. Afterwards it points Q at a path under
// /nonexistent, so no later test reaches this folder through Q.
class DriveQ : public ::testing::Test {
 protected:
  void SetUp() override { layer::SetDriveFolder('Q', m_folder.Path()); }
  void TearDown() override { layer::SetDriveFolder('Q', "/nonexistent/varno-drive-q"); }

  // The names FindFirstFile and FindNextFile give for a pattern, or the error.
  std::vector<std::string> Found(const char* pattern) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern, &data);
    // A failed search comes back as the one entry "error N", so each case checks names and errors
    // with one EXPECT_EQ.
    if (find == INVALID_HANDLE_VALUE) return {"error " + std::to_string(GetLastError())};
    std::vector<std::string> names;
    do names.push_back(data.cFileName);
    while (FindNextFileA(find, &data));
    // A search that ran out must end with ERROR_NO_MORE_FILES, and FindClose must succeed on it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));
    return names;
  }

  // The folder that Q: stands for during the test.
  layer::testing::TempFolder m_folder;
};

TEST_F(DriveQ, PatternsMatchWithoutRegardToCaseInUpperCaseOrder) {
  for (const char* name : {"Orders/b.pro", "Orders/A.PRO", "Orders/c.pro.bak", "Orders/notes.txt", "Orders/noext",
                           "Orders/\xc3\xa4rger.pro", "Orders/x_1.pro", "Orders/xa.pro"})
    m_folder.Write(name, "x");
  // A folder named like a .pro file is matched by *.pro as any file is.
  std::filesystem::create_directory(m_folder / "Orders/sub.pro");
  // Names come in the order of their upper-case Windows-1252 bytes. "XA.PRO" comes before
  // "X_1.PRO" because 'A' (0x41) lies below '_' (0x5F), though 'a' lies above it. The host's UTF-8
  // "ärger" is given as its byte 0xE4, upper-cased 0xC4, which sorts after every ASCII letter.
  struct Case {
    const char* pattern;
    Names names;
  } cases[] = {
      {"Q:\\Orders\\*.pro", {"A.PRO", "b.pro", "sub.pro", "xa.pro", "x_1.pro", "\xe4rger.pro"}},
      {"q:\\ORDERS\\*.PRO", {"A.PRO", "b.pro", "sub.pro", "xa.pro", "x_1.pro", "\xe4rger.pro"}},
      {"Q:\\Orders\\?.pro", {"A.PRO", "b.pro"}},
      {"Q:\\Orders\\*.*",
       {".", "..", "A.PRO", "b.pro", "c.pro.bak", "noext", "notes.txt", "sub.pro", "xa.pro", "x_1.pro",
        "\xe4rger.pro"}},
      {"Q:\\Orders\\*",
       {".", "..", "A.PRO", "b.pro", "c.pro.bak", "noext", "notes.txt", "sub.pro", "xa.pro", "x_1.pro",
        "\xe4rger.pro"}},
      {"Q:\\Orders\\*.p*o", {"A.PRO", "b.pro", "sub.pro", "xa.pro", "x_1.pro", "\xe4rger.pro"}},
      {"Q:\\Orders\\NOTES.TXT", {"notes.txt"}},
      {"Q:\\Orders\\\xc4RGER.PRO", {"\xe4rger.pro"}},
      {"Q:\\*", {"Orders"}},  // a drive's root has no "." and ".."
      {"Q:/Orders/n*", {"noext", "notes.txt"}},
  };
  // "?" stands for one character, so xa.pro stays out. "*.*" also matches names without a dot, as
  // "*" does, and in a subfolder both give "." and "..". "*.p*o" leaves c.pro.bak out because it
  // does not end in "o". Drive letter and folders match in any case, and "/" separates as "\\"
  // does.
  for (const Case& c : cases) EXPECT_EQ(Found(c.pattern), c.names) << c.pattern;
}

TEST_F(DriveQ, RefusedSearches) {
  m_folder.Write("Orders/a.pro", "x");
  struct Case {
    const char* pattern;
    DWORD error;
  } cases[] = {
      {"Q:\\Orders\\*.txt", ERROR_FILE_NOT_FOUND},    {"Q:\\Missing\\*.pro", ERROR_PATH_NOT_FOUND},
      {"Q:\\Orders\\a.pro\\*", ERROR_PATH_NOT_FOUND}, {"Q:\\Ord*\\*.pro", ERROR_INVALID_NAME},
      {"Q:\\Orders\\", ERROR_FILE_NOT_FOUND},
  };
  // Nothing matching gives ERROR_FILE_NOT_FOUND. A missing folder, or a file taken for a folder,
  // gives ERROR_PATH_NOT_FOUND. A wildcard in a folder part gives ERROR_INVALID_NAME, and a
  // pattern ending in a separator names no file.
  for (const Case& c : cases) EXPECT_EQ(Found(c.pattern), Names{"error " + std::to_string(c.error)}) << c.pattern;
  WIN32_FIND_DATAA data;
  // A null pattern is refused with ERROR_INVALID_PARAMETER.
  EXPECT_EQ(FindFirstFileA(nullptr, &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(DriveQ, EntriesCarryAttributesSizesAndTimes) {
  m_folder.Write("Data/small.txt", "twelve bytes");
  std::filesystem::create_directory(m_folder / "Data/Folder");
  m_folder.Write("Data/locked.txt", "r");
  // With no owner write bit, the search reports the file as FILE_ATTRIBUTE_READONLY.
  std::filesystem::permissions(m_folder / "Data/locked.txt", std::filesystem::perms::owner_read);
  // A sparse file beyond 4 GB needs the high size word.
  m_folder.Write("Data/big.bin", "x");
  // Grows the file to 0x140000000 bytes, 5 GiB: high word 1, low word 0x40000000.
  ASSERT_EQ(truncate((m_folder / "Data/big.bin").c_str(), 0x140000000LL), 0);
  // Two days back, so the reported time cannot be the file's making just now.
  auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
  std::filesystem::last_write_time(m_folder / "Data/small.txt", stamp);

  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA("Q:\\Data\\*.*", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  // The first entry comes from FindFirstFileA, the rest from FindNextFileA.
  std::vector<WIN32_FIND_DATAA> entries{data};
  while (FindNextFileA(find, &data)) entries.push_back(data);
  FindClose(find);
  // The indexes below rely on the upper-case name order: B, F, L, S after "." and "..".
  ASSERT_EQ(entries.size(), 6u);  // ".", "..", big.bin, Folder, locked.txt, small.txt
  // "." of a subfolder is a directory with no other attribute bit.
  EXPECT_EQ(entries[0].dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_STREQ(entries[2].cFileName, "big.bin");
  EXPECT_EQ(entries[2].nFileSizeHigh, 1u);
  EXPECT_EQ(entries[2].nFileSizeLow, 0x40000000u);
  EXPECT_STREQ(entries[3].cFileName, "Folder");
  EXPECT_EQ(entries[3].dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_STREQ(entries[4].cFileName, "locked.txt");
  EXPECT_EQ(entries[4].dwFileAttributes, FILE_ATTRIBUTE_READONLY);
  EXPECT_STREQ(entries[5].cFileName, "small.txt");
  // A plain writable file is FILE_ATTRIBUTE_NORMAL, not 0.
  EXPECT_EQ(entries[5].dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(entries[5].nFileSizeLow, 12u);
  // No short 8.3 name is made.
  EXPECT_EQ(entries[5].cAlternateFileName[0], '\0');
  // Seconds since 1970 of the stamp; UnixFromFileTime must turn the FILETIME back into the same
  // whole seconds.
  auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::file_clock::to_sys(stamp).time_since_epoch())
          .count();
  EXPECT_EQ(layer::UnixFromFileTime(entries[5].ftLastWriteTime), seconds);
}

TEST_F(DriveQ, HandlesAreTheSearchesOwn) {
  m_folder.Write("a.txt", "x");
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA("Q:\\a.txt", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  // A search for one name finds it once; after that FindNextFileA fails with ERROR_NO_MORE_FILES.
  EXPECT_FALSE(FindNextFileA(find, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_FALSE(FindNextFileA(find, &data));  // stays at its end
  EXPECT_TRUE(FindClose(find));
  // Once closed, the handle is gone: a second FindClose gives ERROR_INVALID_HANDLE, and
  // FindNextFileA fails too.
  EXPECT_FALSE(FindClose(find));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(FindNextFileA(find, &data));
  HANDLE file = CreateFile("Q:\\a.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(FindClose(file));  // a file is no search
  EXPECT_TRUE(CloseHandle(file));
}

TEST_F(DriveQ, VolumeFiguresOfTheDrivesFileSystem) {
  struct statvfs host;
  ASSERT_EQ(statvfs(m_folder.Path().c_str(), &host), 0);
  // name starts as "x", so the test sees the call write the empty label; fileSystem starts empty,
  // so the call must fill it.
  char name[32] = "x", fileSystem[32] = "";
  DWORD serial = 0, longest = 0, flags = 0;
  ASSERT_TRUE(
      GetVolumeInformationA("Q:\\", name, sizeof name, &serial, &longest, &flags, fileSystem, sizeof fileSystem));
  EXPECT_STREQ(name, "");
  // The longest name is the host file system's f_namemax.
  EXPECT_EQ(longest, host.f_namemax);
  EXPECT_NE(fileSystem[0], '\0');
  EXPECT_TRUE(flags & FILE_CASE_PRESERVED_NAMES);
  // The same file system through a share name (the folder's first two
  // levels, however deep the temporary folder lies) gives the same figures.
  const std::filesystem::path path = std::filesystem::path(m_folder.Path()).relative_path();
  auto level = path.begin();
  const std::string server = (level++)->string();
  std::string share = "\\\\" + server + "\\" + level->string() + "\\";
  DWORD shareSerial = 0, shareLongest = 0;
  ASSERT_TRUE(GetVolumeInformationA(share.c_str(), nullptr, 0, &shareSerial, &shareLongest, nullptr, nullptr, 0))
      << share;
  // The same serial says the share reaches the same volume.
  EXPECT_EQ(shareSerial, serial);
  EXPECT_EQ(shareLongest, longest);
  // Every output may be left out; no root means the current folder's volume.
  EXPECT_TRUE(GetVolumeInformationA("Q:\\", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0));
  // A null root takes the current folder's volume.
  EXPECT_TRUE(GetVolumeInformationA(nullptr, nullptr, 0, nullptr, &longest, nullptr, nullptr, 0));
  EXPECT_TRUE(GetVolumeInformationA("/", nullptr, 0, nullptr, &longest, nullptr, nullptr, 0));  // a host path's root
}

TEST_F(DriveQ, RefusedVolumeRoots) {
  m_folder.Write("Sub/x", "x");
  struct Case {
    const char* root;
    DWORD error;
  } cases[] = {
      {"Q:", ERROR_INVALID_NAME},
      {"Q", ERROR_INVALID_NAME},
      {"", ERROR_INVALID_NAME},
      {"Q:\\Sub\\", ERROR_DIR_NOT_ROOT},
      {"\\\\server", ERROR_INVALID_NAME},
      {"\\\\server\\\\", ERROR_INVALID_NAME},
      {"\\\\server\\share\\folder\\", ERROR_DIR_NOT_ROOT},
      {"\\\\no-such-server\\share\\", ERROR_BAD_NETPATH},
      {"P:\\", ERROR_PATH_NOT_FOUND},
  };
  // P points at a folder never made, so "P:\\" gives ERROR_PATH_NOT_FOUND.
  layer::SetDriveFolder('P', m_folder / "missing");
  for (const Case& c : cases) {
    // The error is cleared first, so the error seen comes from this call alone.
    SetLastError(0);
    // A root must end in a separator: "Q:" and "Q" lack one. A folder below a root gives
    // ERROR_DIR_NOT_ROOT, and a share root needs both server and share names. An unknown server
    // gives ERROR_BAD_NETPATH.
    EXPECT_FALSE(GetVolumeInformationA(c.root, nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0)) << c.root;
    EXPECT_EQ(GetLastError(), c.error) << c.root;
  }
  char tiny[2];
  // Two bytes cannot take the file system's name, so the call fails with ERROR_BAD_LENGTH.
  EXPECT_FALSE(GetVolumeInformationA("Q:\\", nullptr, 0, nullptr, nullptr, nullptr, tiny, sizeof tiny));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_LENGTH));
}

}  // namespace
