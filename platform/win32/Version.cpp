/*
 * Reads a text section out of a 64-bit ELF file, turns its "Key=Value" lines into one
 * self-contained block, and answers queries on that block in the manner of the Win32 version
 * calls. GetFileVersionInfoSize and GetFileVersionInfo each rebuild the block from the file
 * through BlockOf, so the size and the copy come from two separate reads. VerQueryValue works only
 * on a block in memory. It checks the header, then returns pointers into the caller's buffer for
 * the fixed record, the translation array or one string value. Keys and table names compare
 * without case, by the code page 1252 lowering.
 */
#include "win32/Version.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "win32/Codepage.h"
#include "win32/Errors.h"
#include "win32/Paths.h"

// The block that GetFileVersionInfo hands out is the layer's own: a header
// (signature, whole size), the fixed record, the translations and then the
// strings as key, NUL, value, NUL, closed by an empty key. VerQueryValue reads
// only inside the size the header states.

namespace {

constexpr DWORD kBlockSignature = 0x56524E56;  // "VNRV"
// Upper bounds on a section's text and on the section count, so a damaged header cannot make the
// reader allocate or read without limit.
constexpr size_t kLongestText = 64 * 1024;
constexpr size_t kMostSections = 4096;

// Starts every block. The size field is patched in after the whole block is assembled, and
// VerQueryValue copies the header out, so the block need not be aligned.
struct BlockHeader {
  DWORD signature;
  DWORD size;
  VS_FIXEDFILEINFO fixed;
  DWORD translationCount;
};

class Descriptor {
 public:
  explicit Descriptor(const std::string& path) : m_fd(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~Descriptor() {
    if (m_fd >= 0) close(m_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  // True only when every requested byte arrives: a failed open or a short read is a failure, so
  // callers never parse partial data.
  bool Read(void* into, size_t size, unsigned long long offset) const {
    return m_fd >= 0 && pread(m_fd, into, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
  }
  // A failed open gives 0, which makes every later Within check of a non-empty range fail.
  unsigned long long Size() const {
    struct stat st;
    return m_fd >= 0 && fstat(m_fd, &st) == 0 ? static_cast<unsigned long long>(st.st_size) : 0;
  }

 private:
  int m_fd;
};

// Compares against total - offset rather than summing, so offset + size cannot overflow; e.g.
// offset 10, size 5, total 12 fails because 5 > 2.
bool Within(unsigned long long offset, unsigned long long size, unsigned long long total) {
  return offset <= total && size <= total - offset;
}

// The text of the version section of an ELF file, or "" when it has none.
std::string VersionSection(const std::string& path) {
  Descriptor file(path);
  unsigned long long total = file.Size();
  Elf64_Ehdr header;
  if (!file.Read(&header, sizeof header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr) ||
      header.e_shnum == 0 || header.e_shnum > kMostSections || header.e_shstrndx >= header.e_shnum ||
      !Within(header.e_shoff, static_cast<unsigned long long>(header.e_shnum) * sizeof(Elf64_Shdr), total))
    return "";
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  if (!file.Read(sections.data(), sections.size() * sizeof(Elf64_Shdr), header.e_shoff)) return "";
  const Elf64_Shdr& names = sections[header.e_shstrndx];
  if (!Within(names.sh_offset, names.sh_size, total) || names.sh_size > kLongestText) return "";
  std::string nameText(names.sh_size, '\0');
  if (!file.Read(nameText.data(), nameText.size(), names.sh_offset)) return "";
  // Only the first section with the name decides: if its range is bad, the search stops with ""
  // instead of trying later sections.
  for (const Elf64_Shdr& section : sections) {
    if (section.sh_name >= nameText.size() || std::strcmp(nameText.c_str() + section.sh_name, ".varno_version") != 0)
      continue;
    if (section.sh_type == SHT_NOBITS || !Within(section.sh_offset, section.sh_size, total) ||
        section.sh_size > kLongestText)
      return "";
    std::string text(section.sh_size, '\0');
    if (!file.Read(text.data(), text.size(), section.sh_offset)) return "";
    // The text ends at its first NUL, so padding after it is dropped.
    return text.substr(0, text.find('\0'));
  }
  return "";
}

// Takes up to four decimal numbers separated by spaces, commas or dots, each cut to 16 bits;
// missing ones stay 0. E.g. "1.2.3" gives high 0x00010002 and low 0x00030000.
void ParseVersion(const std::string& text, DWORD& high, DWORD& low) {
  DWORD parts[4] = {};
  const char* at = text.c_str();
  for (DWORD& part : parts) {
    while (*at == ' ' || *at == ',' || *at == '.') ++at;
    char* end = nullptr;
    part = static_cast<DWORD>(std::strtoul(at, &end, 10)) & 0xFFFF;
    if (end == at) break;
    at = end;
  }
  high = (parts[0] << 16) | parts[1];
  low = (parts[2] << 16) | parts[3];
}

// Takes hex numbers separated by any non-hex characters and pairs them, the first of each pair in
// the low word. E.g. "0409 04B0" gives 0x04B00409; an odd last number is dropped.
std::vector<DWORD> ParseTranslations(const std::string& text) {
  std::vector<DWORD> pairs;
  std::vector<DWORD> numbers;
  const char* at = text.c_str();
  while (*at) {
    char* end = nullptr;
    unsigned long number = std::strtoul(at, &end, 16);
    if (end == at) {
      ++at;
      continue;
    }
    numbers.push_back(static_cast<DWORD>(number & 0xFFFF));
    at = end;
  }
  for (size_t i = 0; i + 1 < numbers.size(); i += 2) pairs.push_back(numbers[i] | (numbers[i + 1] << 16));
  return pairs;
}

std::string BuildBlock(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> strings;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Lines without '=' or with an empty key are skipped.
    size_t equals = line.find('=');
    if (equals == std::string::npos || equals == 0) continue;
    // A value that the system cannot read (not written by this system's build) is left out.
    if (std::optional<std::string> value = layer::Utf8ToCp1252(line.substr(equals + 1)))
      strings.emplace_back(line.substr(0, equals), *value);
  }
  BlockHeader header{};
  header.signature = kBlockSignature;
  VS_FIXEDFILEINFO& fixed = header.fixed;
  fixed.dwSignature = VS_FFI_SIGNATURE;
  fixed.dwStrucVersion = VS_FFI_STRUCVERSION;
  fixed.dwFileFlagsMask = 0x3F;
  fixed.dwFileOS = VOS__WINDOWS32;
  fixed.dwFileType = VFT_APP;
  // Used unless a Translation line yields at least one pair.
  std::vector<DWORD> translations{0x04E40409};
  std::string body;
  bool productVersionGiven = false;
  // Translation goes only into the array; FileVersion and ProductVersion fill the fixed record and
  // are also kept as strings.
  for (const auto& [key, value] : strings) {
    if (key == "Translation") {
      if (auto parsed = ParseTranslations(value); !parsed.empty()) translations = parsed;
      continue;
    }
    if (key == "FileVersion") ParseVersion(value, fixed.dwFileVersionMS, fixed.dwFileVersionLS);
    if (key == "ProductVersion") {
      ParseVersion(value, fixed.dwProductVersionMS, fixed.dwProductVersionLS);
      productVersionGiven = true;
    }
    body += key + '\0' + value + '\0';
  }
  // The extra NUL is the empty key that ends the string list.
  body += '\0';
  // Without a ProductVersion line, the product version copies the file version, which is 0 when
  // that is absent too.
  if (!productVersionGiven) {
    fixed.dwProductVersionMS = fixed.dwFileVersionMS;
    fixed.dwProductVersionLS = fixed.dwFileVersionLS;
  }
  header.translationCount = static_cast<DWORD>(translations.size());
  std::string block(reinterpret_cast<const char*>(&header), sizeof header);
  block.append(reinterpret_cast<const char*>(translations.data()), translations.size() * sizeof(DWORD));
  block += body;
  DWORD size = static_cast<DWORD>(block.size());
  // Written last, because the size is known only once translations and strings are appended.
  std::memcpy(block.data() + offsetof(BlockHeader, size), &size, sizeof size);
  return block;
}

// An empty result means no name, no section or an empty section. A section whose lines are all
// skipped still yields a block.
std::string BlockOf(LPCSTR fileName) {
  if (!fileName) return "";
  std::string text = VersionSection(layer::HostPath(fileName));
  return text.empty() ? "" : BuildBlock(text);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (layer::Cp1252ToLower(static_cast<unsigned char>(a[i])) != layer::Cp1252ToLower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

BOOL NotFound() {
  SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
  return FALSE;
}

}  // namespace

// The handle is zeroed on every path. NotFound's FALSE doubles as a size of 0.
DWORD GetFileVersionInfoSize(LPCSTR fileName, LPDWORD handle) {
  if (handle) *handle = 0;
  std::string block = BlockOf(fileName);
  if (block.empty()) return NotFound();
  return static_cast<DWORD>(block.size());
}

BOOL GetFileVersionInfo(LPCSTR fileName, DWORD, DWORD length, LPVOID data) {
  std::string block = BlockOf(fileName);
  if (block.empty()) return NotFound();
  // The buffer must hold the whole block, as rebuilt by this call.
  if (!data || length < block.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(data, block.data(), block.size());
  return TRUE;
}

BOOL VerQueryValue(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length) {
  if (!block || !subBlock || !buffer || !length) return NotFound();
  BlockHeader header;
  // Assumes at least a header's worth of readable bytes; the checks below then keep the
  // translation array within the size the block states.
  std::memcpy(&header, block, sizeof header);
  if (header.signature != kBlockSignature || header.size < sizeof header ||
      header.translationCount > (header.size - sizeof header) / sizeof(DWORD))
    return NotFound();
  auto* bytes = static_cast<const char*>(block);
  const char* translations = bytes + sizeof header;
  std::string_view query(subBlock);
  while (query.size() > 1 && query.back() == '\\') query.remove_suffix(1);
  if (query == "\\" || query.empty()) {
    *buffer = const_cast<char*>(bytes + offsetof(BlockHeader, fixed));
    *length = sizeof(VS_FIXEDFILEINFO);
    return TRUE;
  }
  if (EqualsIgnoringCase(query, "\\VarFileInfo\\Translation")) {
    *buffer = const_cast<char*>(translations);
    *length = header.translationCount * sizeof(DWORD);
    return TRUE;
  }
  constexpr std::string_view prefix = "\\StringFileInfo\\";
  // The query needs the prefix, an 8-character table name, a backslash and at least one key
  // character, hence prefix + 10.
  if (query.size() < prefix.size() + 10 || !EqualsIgnoringCase(query.substr(0, prefix.size()), prefix) ||
      query[prefix.size() + 8] != '\\')
    return NotFound();
  std::string_view table = query.substr(prefix.size(), 8);
  std::string_view key = query.substr(prefix.size() + 9);
  bool known = false;
  for (DWORD i = 0; i < header.translationCount && !known; ++i) {
    DWORD pair;
    std::memcpy(&pair, translations + i * sizeof(DWORD), sizeof pair);
    char name[9];
    // E.g. the pair 0x04B00409 gives "040904b0": the low word first, in lowercase hex.
    std::snprintf(name, sizeof name, "%04x%04x", pair & 0xFFFF, pair >> 16);
    known = EqualsIgnoringCase(table, name);
  }
  if (!known) return NotFound();
  const char* end = bytes + header.size;
  const char* at = translations + header.translationCount * sizeof(DWORD);
  // The walk ends at the empty key, at the stated end, or at a key or value without its NUL.
  while (at < end && *at) {
    const char* keyEnd = static_cast<const char*>(std::memchr(at, '\0', static_cast<size_t>(end - at)));
    if (!keyEnd || keyEnd + 1 >= end) break;
    const char* value = keyEnd + 1;
    const char* valueEnd = static_cast<const char*>(std::memchr(value, '\0', static_cast<size_t>(end - value)));
    if (!valueEnd) break;
    if (EqualsIgnoringCase(std::string_view(at, static_cast<size_t>(keyEnd - at)), key)) {
      *buffer = const_cast<char*>(value);
      *length = static_cast<UINT>(valueEnd - value + 1);
      return TRUE;
    }
    at = valueEnd + 1;
  }
  // A known table without the key gives a different error from a malformed query.
  SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
  return FALSE;
}
