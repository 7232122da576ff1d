/*
 * Emulates the platform's registry read calls over an in-memory store that is rebuilt on every
 * open and query. Built-in values come first: the product type, the Windows folder, and a PDF
 * opener when one is found on PATH. A text file named by VARNO_REGISTRY, or in the user's
 * configuration folder, then adds to or replaces them. Key paths and value names are folded to
 * lower case with the layer's Windows-1252 mapping, so lookups ignore case. Opened keys are
 * made-up handles that map to their folded paths in a table guarded by a mutex, while the four
 * root handles map to their names directly.
 */
#include "win32/Registry.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>

#include "win32/Codepage.h"
#include "win32/Errors.h"
#include "win32/Paths.h"
#include "win32/SystemInfo.h"

namespace {

// One stored value: its registry type and the exact bytes a query copies out, so text carries its
// closing NUL and a DWORD its four bytes in memory order.
struct Value {
  DWORD type;
  std::string bytes;  // as the platform stores them, NULs included
};
// Keys by their full folded path ("hkey_local_machine\system\..."), values by
// their folded name ("" for the default value).
using Store = std::map<std::string, std::map<std::string, Value>>;

// Lower-cases each byte through the layer's Windows-1252 mapping; keys and value names pass
// through it both when stored and when looked up, so matching ignores case.
std::string Folded(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(layer::Cp1252ToLower(static_cast<unsigned char>(c)));
  return out;
}

// Only the four predefined roots have names; any other handle gives null, which PathOf takes as an
// opened key to look up in the table.
const char* RootName(HKEY root) {
  if (root == HKEY_CLASSES_ROOT) return "hkey_classes_root";
  if (root == HKEY_CURRENT_USER) return "hkey_current_user";
  if (root == HKEY_LOCAL_MACHINE) return "hkey_local_machine";
  if (root == HKEY_USERS) return "hkey_users";
  return nullptr;
}

// "HKLM\A\\B\" and "hkey_local_machine\a\b" name the same key.
std::string KeyPath(std::string_view text) {
  std::string path;
  size_t pos = 0;
  // Looping while pos equals the size reads the last segment even when no backslash ends it, and
  // empty segments from doubled, leading or trailing backslashes are dropped. Example:
  // "HKLM\A\\B\" gives hklm, a, (empty), b, (empty), hence "hkey_local_machine\a\b".
  while (pos <= text.size()) {
    size_t end = text.find('\\', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string part = Folded(text.substr(pos, end - pos));
    pos = end + 1;
    if (part.empty()) continue;
    // Abbreviations are expanded only in the first segment, so a deeper key named hklm stays as it
    // is.
    if (path.empty()) {
      if (part == "hkcr") part = "hkey_classes_root";
      if (part == "hkcu") part = "hkey_current_user";
      if (part == "hklm") part = "hkey_local_machine";
      if (part == "hku") part = "hkey_users";
    }
    path += (path.empty() ? "" : "\\") + part;
  }
  return path;
}

// Text is stored with one closing NUL: "WinNT" becomes 6 bytes, the size a query reports.
Value Text(DWORD type, const std::string& text) { return {type, text + std::string(1, '\0')}; }

// Splits on '|' and ends each item with a NUL, then adds the list's closing NUL: "a|b" gives
// a\0b\0\0.
Value MultiText(const std::string& list) {
  std::string bytes;
  size_t pos = 0;
  while (pos < list.size()) {
    size_t end = list.find('|', pos);
    if (end == std::string::npos) end = list.size();
    bytes += list.substr(pos, end - pos) + std::string(1, '\0');
    pos = end + 1;
  }
  if (bytes.empty()) bytes = std::string(1, '\0');  // an empty list is an empty text and the closing NUL
  return {REG_MULTI_SZ, bytes + std::string(1, '\0')};
}

std::string DesktopOpener() {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  size_t pos = 0;
  // Tries xdg-open in each PATH folder in order, using /usr/bin and /bin when PATH is unset; the
  // first file that opens wins, and an empty result means none was found.
  while (pos <= folders.size()) {
    size_t end = folders.find(':', pos);
    if (end == std::string::npos) end = folders.size();
    std::string candidate = folders.substr(pos, end - pos) + "/xdg-open";
    pos = end + 1;
    if (std::ifstream(candidate).good()) return candidate;
  }
  return "";
}

void AddDefaults(Store& store) {
  store[KeyPath("HKLM\\System\\CurrentControlSet\\Control\\ProductOptions")] = {
      {"producttype", Text(REG_SZ, "WinNT")}, {"productsuite", MultiText("")}};
  // operator[] creates the CurrentVersion key even when no value is added to it below, so the key
  // itself still opens.
  auto& version = store[KeyPath("HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion")];
  // A folder whose path the system could not write is no value: reading it fails as for a missing one.
  if (std::optional<std::string> windows = layer::SystemPath(layer::WindowsFolder()))
    version["systemroot"] = Text(REG_SZ, *windows);
  // An opener whose path the system could not write is as good as none.
  if (std::optional<std::string> opener = layer::SystemPath(DesktopOpener()); opener && !opener->empty()) {
    // .pdf maps to the pdffile class, whose open command quotes both the opener and the %1
    // placeholder so paths with spaces stay whole.
    store[KeyPath("HKCR\\.pdf")] = {{"", Text(REG_SZ, "pdffile")}};
    store[KeyPath("HKCR\\pdffile\\shell\\open\\command")] = {
        {"", Text(REG_SZ, "\"" + *opener + "\" \"%1\"")}};
  }
}

// Parses "kind:data", where kind is sz, expand, multi or dword in any case, after converting the
// data from UTF-8 to Windows-1252; on false the value is left as it was and the caller skips the
// line.
bool ParseValue(const std::string& text, Value& value) {
  size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  std::string kind = Folded(text.substr(0, colon));
  std::optional<std::string> converted = layer::Utf8ToCp1252(text.substr(colon + 1));
  if (!converted) return false;  // a value the system cannot read is none
  const std::string& data = *converted;
  if (kind == "sz") value = Text(REG_SZ, data);
  else if (kind == "expand") value = Text(REG_EXPAND_SZ, data);
  else if (kind == "multi") value = MultiText(data);
  else if (kind == "dword") {
    char* end = nullptr;
    // Base 0 accepts decimal, 0x hex and leading-0 octal; the whole text must be consumed and the
    // number must not exceed 0xFFFFFFFF, so "dword:12a" and "dword:" are refused.
    unsigned long number = std::strtoul(data.c_str(), &end, 0);
    if (data.empty() || *end != '\0' || number > 0xFFFFFFFFul) return false;
    DWORD dword = static_cast<DWORD>(number);
    value = {REG_DWORD, std::string(reinterpret_cast<const char*>(&dword), sizeof dword)};
  } else {
    return false;
  }
  return true;
}

// "[key]" starts a section, "name=kind:data" sets a value in it, and "@" names the default value.
// Blank lines and those starting with ';' or '#' are skipped, and a trailing carriage return is
// cut so CRLF files read the same. A missing file yields no lines and leaves the defaults as they
// are.
void AddStoreFile(Store& store) {
  std::ifstream in(layer::RegistryStorePath(), std::ios::binary);
  std::string line;
  std::string key;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      size_t close = line.find(']');
      std::optional<std::string> name = close == std::string::npos ? std::nullopt : layer::Utf8ToCp1252(line.substr(1, close - 1));
      // A header without ']' or with unconvertible text empties the current key, so the lines
      // after it are ignored until the next good header; a good header's key is created even with
      // no values, so it can be opened.
      key = name ? KeyPath(*name) : "";
      if (!key.empty()) store[key];
      continue;
    }
    size_t equals = line.find('=');
    Value value;
    if (key.empty() || equals == std::string::npos || !ParseValue(line.substr(equals + 1), value)) continue;
    std::optional<std::string> name = layer::Utf8ToCp1252(line.substr(0, equals));
    if (!name) continue;
    std::string folded = Folded(*name);
    // A later line for the same key and name replaces the earlier one, and file values replace
    // built-in ones because the defaults are added first.
    store[key][folded == "@" ? "" : folded] = value;
  }
}

Store LoadStore() {
  Store store;
  AddDefaults(store);
  AddStoreFile(store);
  return store;
}

// A key exists if it is stored or any stored key lies beneath it; the map is ordered, so
// lower_bound gives the first key not less than path, which is checked for an exact match or a
// "path\" prefix.
bool KeyExists(const Store& store, const std::string& path) {
  auto found = store.lower_bound(path);
  if (found == store.end()) return false;
  return found->first == path || found->first.starts_with(path + "\\");
}

std::mutex keysMutex;
std::map<HKEY, std::string> openKeys;
// Handles count up by 4 from here, so the first key opened gets 0x1004.
ULONG_PTR nextKey = 0x1000;

bool PathOf(HKEY key, std::string& path) {
  if (const char* root = RootName(key)) {
    path = root;
    return true;
  }
  std::lock_guard<std::mutex> lock(keysMutex);
  auto found = openKeys.find(key);
  if (found == openKeys.end()) return false;
  path = found->second;
  return true;
}

}  // namespace

LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD, REGSAM, PHKEY result) {
  std::string path;
  if (!result || !PathOf(key, path)) return ERROR_INVALID_HANDLE;
  if (subKey && *subKey) path = KeyPath(path + "\\" + subKey);
  // A bare root, with no backslash in its path, always opens; a deeper path must exist in a
  // freshly loaded store.
  if (path.find('\\') != std::string::npos && !KeyExists(LoadStore(), path)) return ERROR_FILE_NOT_FOUND;
  std::lock_guard<std::mutex> lock(keysMutex);
  nextKey += 4;
  *result = reinterpret_cast<HKEY>(nextKey);
  openKeys[*result] = path;
  return ERROR_SUCCESS;
}

LONG RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result) { return RegOpenKeyEx(key, subKey, 0, KEY_READ, result); }

LONG RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
  std::string path;
  if (!PathOf(key, path)) return ERROR_INVALID_HANDLE;
  if (data && !size) return ERROR_INVALID_PARAMETER;
  Store store = LoadStore();
  auto values = store.find(path);
  if (values == store.end()) return ERROR_FILE_NOT_FOUND;
  auto value = values->second.find(Folded(valueName ? valueName : ""));
  if (value == values->second.end()) return ERROR_FILE_NOT_FOUND;
  const std::string& bytes = value->second.bytes;
  if (type) *type = value->second.type;
  // With no buffer, only the needed size is reported, so a caller can learn how much to allocate.
  if (!data) {
    if (size) *size = static_cast<DWORD>(bytes.size());
    return ERROR_SUCCESS;
  }
  // The needed size is written back whether or not it fits: a 4-byte buffer for "WinNT" gets
  // ERROR_MORE_DATA and size 6, with nothing copied.
  bool fits = *size >= bytes.size();
  *size = static_cast<DWORD>(bytes.size());
  if (!fits) return ERROR_MORE_DATA;
  std::memcpy(data, bytes.data(), bytes.size());
  return ERROR_SUCCESS;
}

LONG RegQueryValue(HKEY key, LPCSTR subKey, LPSTR value, PLONG size) {
  HKEY opened = nullptr;
  if (LONG result = RegOpenKeyEx(key, subKey, 0, KEY_QUERY_VALUE, &opened); result != ERROR_SUCCESS) return result;
  DWORD type = 0;
  // A missing or non-positive size is passed as 0 bytes, so with a buffer any stored text reports
  // ERROR_MORE_DATA.
  DWORD bytes = size && *size > 0 ? static_cast<DWORD>(*size) : 0;
  LONG result = RegQueryValueEx(opened, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(value), &bytes);
  RegCloseKey(opened);
  if (result == ERROR_FILE_NOT_FOUND) {  // a key without a default value reads as empty text
    bytes = 1;
    // The empty default needs one byte: it is written when the buffer holds at least one, counts
    // as success when no buffer is given, and otherwise gives ERROR_MORE_DATA with size 1.
    result = value && size && *size >= 1 ? (value[0] = '\0', ERROR_SUCCESS) : ERROR_MORE_DATA;
    if (!value) result = ERROR_SUCCESS;
  } else if (result == ERROR_SUCCESS && type != REG_SZ && type != REG_EXPAND_SZ) {
    return ERROR_INVALID_DATA;
  }
  if (size) *size = static_cast<LONG>(bytes);
  return result;
}

LONG RegCloseKey(HKEY key) {
  // Root handles are never entered in the table, so closing one always succeeds; closing an
  // unknown or already closed handle fails.
  if (RootName(key)) return ERROR_SUCCESS;
  std::lock_guard<std::mutex> lock(keysMutex);
  return openKeys.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

namespace layer {

std::string RegistryStorePath() {
  // A set, non-empty VARNO_REGISTRY takes the place of the default file.
  if (const char* path = std::getenv("VARNO_REGISTRY"); path && *path) return path;
  return UserConfigFolder() + "/registry.txt";
}

}  // namespace layer
