#include "win32/PathCompact.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "win32/Gdi.h"

namespace {

constexpr std::string_view kEllipsis = "...";

// A candidate is never longer than the path it stands for, so that it can
// take the path's place in the caller's buffer.
bool Fits(HDC dc, const std::string& text, UINT width, size_t longest) {
  if (text.size() > longest) return false;
  SIZE size{};
  return GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size) &&
         static_cast<long long>(size.cx) <= static_cast<long long>(width);
}

// The longest beginning of the folders that still fits before "..." and
// the separator and name; empty when only "..." and the name fit, nothing
// when not even those do.
bool CompactFolders(HDC dc, std::string_view folders, std::string_view nameWithSeparator, UINT width,
                    std::string& out) {
  const size_t longest = folders.size() + nameWithSeparator.size();
  for (size_t kept = folders.size(); kept-- > 0;) {
    std::string candidate = std::string(folders.substr(0, kept)) + std::string(kEllipsis) + std::string(nameWithSeparator);
    if (Fits(dc, candidate, width, longest)) {
      out = std::move(candidate);
      return true;
    }
  }
  return false;
}

// The longest beginning of the name that fits before "...", in no more
// characters than the whole path had. A path that ends in a separator has
// no name, and "..." alone is still tried for it.
bool CompactName(HDC dc, std::string_view name, UINT width, size_t longest, std::string& out) {
  for (size_t kept = std::max<size_t>(name.size(), 1); kept-- > 0;) {
    std::string candidate = std::string(name.substr(0, kept)) + std::string(kEllipsis);
    if (Fits(dc, candidate, width, longest)) {
      out = std::move(candidate);
      return true;
    }
  }
  return false;
}

}  // namespace

BOOL PathCompactPath(HDC dc, LPSTR path, UINT width) {
  if (path == nullptr) return FALSE;
  const std::string whole(path);
  if (Fits(dc, whole, width, whole.size())) return TRUE;
  const size_t separator = whole.find_last_of("\\/");
  const std::string_view all(whole);
  const std::string_view folders = separator == std::string::npos ? std::string_view() : all.substr(0, separator);
  const std::string_view nameWithSeparator = separator == std::string::npos ? all : all.substr(separator);
  std::string compacted;
  const bool fits = (!folders.empty() && CompactFolders(dc, folders, nameWithSeparator, width, compacted)) ||
                    CompactName(dc, all.substr(separator == std::string::npos ? 0 : separator + 1), width, whole.size(), compacted);
  if (!fits) compacted = kEllipsis.substr(0, std::min(kEllipsis.size(), whole.size()));
  std::memcpy(path, compacted.c_str(), compacted.size() + 1);
  return fits;
}
