#include "win32/Codepage.h"

#include <array>
#include <cstdio>
#include <cstdint>
#include <optional>

namespace layer {
namespace {

// Code points of 0x80..0x9F; 0 where Windows-1252 leaves the byte undefined
// (those bytes pass through as the C1 control of the same number).
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

constexpr char32_t kMalformed = 0xFFFD;

// The byte of a character in Windows-1252, or nothing.
std::optional<char> ByteOf(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (int i = 0; i < 32; ++i) {
    char32_t mapped = kHighControls[i] ? kHighControls[i] : static_cast<char32_t>(0x80 + i);
    if (mapped == cp) return static_cast<char>(0x80 + i);
  }
  return std::nullopt;
}

// Reads one UTF-8 sequence at text[pos]; a malformed one (cut, stray,
// overlong or a surrogate) yields kMalformed and moves on by one byte.
char32_t NextCodePoint(std::string_view text, size_t& pos) {
  unsigned char lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  int extra = lead >= 0xF8 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (extra == 0 || pos + extra >= text.size()) {
    ++pos;
    return kMalformed;
  }
  char32_t cp = lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    unsigned char next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return kMalformed;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kMalformed;
  }
  pos += extra + 1;
  return cp;
}

// One character of a host text, or a byte of it that starts none.
struct HostCharacter {
  char32_t codePoint;
  bool stray;
  unsigned char byte;  // the first byte
};

HostCharacter NextHostCharacter(std::string_view text, size_t& pos) {
  const size_t start = pos;
  const char32_t cp = NextCodePoint(text, pos);
  // A malformed sequence moves on by one byte; U+FFFD written in UTF-8 takes three.
  return {cp, cp == kMalformed && pos - start == 1, static_cast<unsigned char>(text[start])};
}

std::string StrayByteCode(unsigned char byte) {
  char code[8];
  std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned>(byte));
  return code;
}

}  // namespace

char32_t Cp1252CodePoint(unsigned char c) {
  if (c >= 0x80 && c < 0xA0) {
    char32_t cp = kHighControls[c - 0x80];
    return cp ? cp : c;
  }
  return c;
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) AppendUtf8(out, Cp1252CodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::string CharacterCode(char32_t character) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
  return code;
}

std::optional<LackingPart> FirstLackingPart(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    const HostCharacter next = NextHostCharacter(text, pos);
    if (next.stray) return LackingPart{StrayByteCode(next.byte), true};
    if (!ByteOf(next.codePoint)) return LackingPart{CharacterCode(next.codePoint), false};
  }
  return std::nullopt;
}

std::string Cp1252NamingLacking(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const HostCharacter next = NextHostCharacter(text, pos);
    if (next.stray) out += StrayByteCode(next.byte);
    else if (std::optional<char> byte = ByteOf(next.codePoint)) out += *byte;
    else out += "[" + CharacterCode(next.codePoint) + "]";
  }
  return out;
}

std::string HostTextNamingStrayBytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    const HostCharacter next = NextHostCharacter(text, pos);
    if (next.stray) out += StrayByteCode(next.byte);
    else out += text.substr(start, pos - start);
  }
  return out;
}

std::optional<std::string> Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    std::optional<char> byte = ByteOf(NextCodePoint(text, pos));
    if (!byte) return std::nullopt;
    out += *byte;
  }
  return out;
}

char32_t LackingCharacter(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    char32_t cp = NextCodePoint(text, pos);
    if (!ByteOf(cp)) return cp;
  }
  return 0;
}

unsigned char Cp1252ToLower(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
  }
}

unsigned char Cp1252ToUpper(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
  switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
  }
}

}  // namespace layer
