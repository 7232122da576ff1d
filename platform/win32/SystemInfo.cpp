/*
 * Reports a fixed system version: the versions of GetVersionEx and GetVersion, a suite mask read
 * from the registry store, and VerifyVersionInfo comparisons whose conditions are packed three
 * bits per field by VerSetConditionMask. The program's Windows folder is a host folder, chosen by
 * environment variable or under the user's configuration folder and created if needed, and is
 * handed out as a program path.
 */
#include "win32/SystemInfo.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "win32/Errors.h"
#include "win32/Paths.h"
#include "win32/RefusedCharacter.h"
#include "win32/Registry.h"

namespace {

constexpr DWORD kMajor = 5;
constexpr DWORD kMinor = 1;
constexpr DWORD kBuild = 2600;

// The suites the system has, from the registry store's product options.
WORD SuiteMask() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\ProductOptions", 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return 0;
  char suites[1024] = {};
  // Two bytes stay zero past what the query may write, so the list always ends in an empty string
  // that stops the walk.
  DWORD size = sizeof suites - 2;
  DWORD type = 0;
  WORD mask = 0;
  if (RegQueryValueEx(key, "ProductSuite", nullptr, &type, reinterpret_cast<LPBYTE>(suites), &size) ==
          ERROR_SUCCESS &&
      type == REG_MULTI_SZ) {
    // Only "Terminal Server" is recognised. A failed open or query, or a value of another type,
    // yields 0.
    for (const char* suite = suites; *suite; suite += std::strlen(suite) + 1)
      if (std::strcmp(suite, "Terminal Server") == 0) mask |= VER_SUITE_TERMINAL;
  }
  RegCloseKey(key);
  return mask;
}

// Each type bit owns three condition bits at three times its index; a type mask of 0x4 (index 2)
// reads bits 6 to 8.
BYTE ConditionOf(DWORDLONG conditionMask, DWORD typeBit) {
  int index = 0;
  while (index < 8 && !(typeBit & (1u << index))) ++index;
  return static_cast<BYTE>((conditionMask >> (3 * index)) & 7);
}

// An unknown condition compares as false, so the verification fails.
bool Compares(DWORD have, DWORD wanted, BYTE condition) {
  switch (condition) {
    case VER_EQUAL: return have == wanted;
    case VER_GREATER: return have > wanted;
    case VER_GREATER_EQUAL: return have >= wanted;
    case VER_LESS: return have < wanted;
    case VER_LESS_EQUAL: return have <= wanted;
    case VER_AND: return (have & wanted) == wanted;
    case VER_OR: return (have & wanted) != 0;
    default: return false;
  }
}

}  // namespace

BOOL GetVersionEx(LPOSVERSIONINFO info) {
  if (!info || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFO) &&
                info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEX))) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  info->dwMajorVersion = kMajor;
  info->dwMinorVersion = kMinor;
  info->dwBuildNumber = kBuild;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  // The service-pack text is always empty.
  std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  // The extended fields are written only when the caller says the extended structure was passed.
  if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEX)) {
    auto* extended = reinterpret_cast<LPOSVERSIONINFOEX>(info);
    extended->wServicePackMajor = 0;
    extended->wServicePackMinor = 0;
    extended->wSuiteMask = SuiteMask();
    extended->wProductType = VER_NT_WORKSTATION;
    extended->wReserved = 0;
  }
  return TRUE;
}

// The build goes in the high word, the minor version in bits 8 to 15 and the major version in the
// low byte: 5, 1 and 2600 give 0x0A280105.
DWORD GetVersion() { return (kBuild << 16) | (kMinor << 8) | kMajor; }

ULONGLONG VerSetConditionMask(ULONGLONG conditionMask, DWORD typeMask, BYTE condition) {
  for (int index = 0; index < 8; ++index)
    if (typeMask & (1u << index)) {
      // The field's three bits are cleared before setting, so a later call for the same type
      // replaces its condition.
      conditionMask &= ~(ULONGLONG{7} << (3 * index));
      conditionMask |= ULONGLONG{static_cast<BYTE>(condition & 7)} << (3 * index);
    }
  return conditionMask;
}

BOOL VerifyVersionInfo(LPOSVERSIONINFOEX info, DWORD typeMask, DWORDLONG conditionMask) {
  // An empty type mask or condition mask is an invalid parameter, not a pass.
  if (!info || typeMask == 0 || conditionMask == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  OSVERSIONINFOEX system{};
  system.dwOSVersionInfoSize = sizeof system;
  GetVersionEx(&system);
  struct Field {
    DWORD bit;
    DWORD have;
    DWORD wanted;
  } fields[] = {
      {VER_MINORVERSION, system.dwMinorVersion, info->dwMinorVersion},
      {VER_MAJORVERSION, system.dwMajorVersion, info->dwMajorVersion},
      {VER_BUILDNUMBER, system.dwBuildNumber, info->dwBuildNumber},
      {VER_PLATFORMID, system.dwPlatformId, info->dwPlatformId},
      {VER_SERVICEPACKMINOR, system.wServicePackMinor, info->wServicePackMinor},
      {VER_SERVICEPACKMAJOR, system.wServicePackMajor, info->wServicePackMajor},
      {VER_SUITENAME, system.wSuiteMask, info->wSuiteMask},
      {VER_PRODUCT_TYPE, system.wProductType, info->wProductType},
  };
  // Each selected field is compared on its own. The first one that fails sets
  // ERROR_OLD_WIN_VERSION.
  for (const Field& field : fields) {
    if (!(typeMask & field.bit)) continue;
    if (!Compares(field.have, field.wanted, ConditionOf(conditionMask, field.bit))) {
      SetLastError(ERROR_OLD_WIN_VERSION);
      return FALSE;
    }
  }
  return TRUE;
}

UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
  const std::string host = layer::WindowsFolder();
  std::optional<std::string> folder = layer::SystemPath(host);
  if (!folder) {
    // A host folder with no program path is refused through RefuseHostText, and the result is 0.
    layer::RefuseHostText(host);
    return 0;
  }
  return layer::CopyFolderText(*folder, size, buffer);
}

UINT GetSystemWindowsDirectory(LPSTR buffer, UINT size) { return GetWindowsDirectory(buffer, size); }

namespace layer {

std::string UserConfigFolder() {
  // An empty variable counts as unset. Without either variable, /tmp is used.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) return std::string(config) + "/varno4";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/varno4";
  return "/tmp/varno4";
}

std::string WindowsFolder() {
  const char* chosen = std::getenv("VARNO_WINDIR");
  std::string folder = chosen && *chosen ? chosen : UserConfigFolder() + "/windows";
  std::error_code ignored;
  // Failure to create the folder is ignored; the path is returned anyway.
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

DWORD CopyFolderText(const std::string& text, DWORD size, LPSTR buffer) {
  // When the buffer is missing or too small, the size needed, terminator included, is returned. A
  // 10-character text with size 10 returns 11 and writes nothing. With size 11, it copies 11 bytes
  // and returns 10.
  if (!buffer || size <= text.size()) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

}  // namespace layer
