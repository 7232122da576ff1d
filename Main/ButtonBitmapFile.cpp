/*
 * Reads a 4-bit, uncompressed bitmap file for a button and checks it against the expected width
 * and height. It keeps the info header, the 16-entry palette and the pixel rows in m_kept, and
 * records the header's own size in m_header. MakeBitmap then builds a screen-compatible bitmap,
 * swapping pure black, grey, silver and white for the system's button colours. Read must succeed
 * first; otherwise MakeBitmap returns null. Failures go to the error trace and are reported
 * through CErrorDlg.
 */
#include "Main/ButtonBitmapFile.h"

#include <cstdlib>
#include <cstring>

#include "Main/CErrorDlg.h"
#include "Main/CErrorTrace.h"
#include "mfc/CFile.h"
#include "mfc/CFileException.h"
#include "win32/UserTypes.h"
#include "win32/UserWindows.h"

namespace {

// Size of the file header that comes before the info header.
constexpr size_t kFileHeader = 14;
constexpr size_t kColours = 16;
// At 4 bits per pixel there are 16 palette entries, matching kColours.
constexpr WORD kBitsPerPixel = 4;

// The whole file, read while others may read it too; empty when it cannot
// be opened or read, or is larger than one read takes (no button's is).
std::vector<BYTE> FileBytes(const char* name) {
  CFile file;
  if (!file.Open(name, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) return {};
  try {
    const ULONGLONG length = file.GetLength();
    // The cap keeps the cast to UINT in the Read call exact.
    if (length > 0x7FFFFFF0u) return {};
    std::vector<BYTE> bytes(static_cast<size_t>(length));
    if (file.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size()) return {};
    return bytes;
  } catch (CFileException* e) {
    // MFC throws file exceptions by pointer, so they are freed with Delete rather than deleted.
    e->Delete();
    return {};
  }
}

void Report(int code, const char* fileName) {
  CErrorTrace* node = ERROR_TRACE_PUSH();
  ERROR_TRACE_FAIL(node, SEVERITY_ERROR, code, fileName, 0);
  // The node is shown by the error dialog, if one exists, and then removed from the trace.
  CErrorDlg::ReportAndRemove(node);
}

COLORREF ButtonColourFor(COLORREF colour) {
  switch (colour) {
    // Only these four exact colours map; RGB(192,192,192), for example, becomes the current button
    // face colour, while any other colour passes through unchanged.
    case RGB(0, 0, 0): return GetSysColor(COLOR_BTNTEXT);
    case RGB(128, 128, 128): return GetSysColor(COLOR_BTNSHADOW);
    case RGB(192, 192, 192): return GetSysColor(COLOR_BTNFACE);
    case RGB(255, 255, 255): return GetSysColor(COLOR_BTNHIGHLIGHT);
    default: return colour;
  }
}

}  // namespace

ButtonBitmapFile::Error ButtonBitmapFile::Read(const char* fileName, int width, int height) {
  // Cleared first, so a failed read leaves nothing for MakeBitmap.
  m_kept.clear();
  const std::vector<BYTE> bytes = FileBytes(fileName);
  // A zero-length file also yields no bytes and counts as kNotMapped.
  Error error = bytes.empty() ? kNotMapped : Check(bytes.data(), bytes.size(), width, height);
  if (error != kOk) {
    m_kept.clear();
    Report(error, fileName);
  }
  return error;
}

// Header size, bit depth, colour count and the whole pixel array are checked
// against the file's length before anything is taken from it.
ButtonBitmapFile::Error ButtonBitmapFile::Check(const BYTE* bytes, size_t size, int width, int height) {
  if (size < kFileHeader + sizeof(BITMAPINFOHEADER) || bytes[0] != 'B' || bytes[1] != 'M') return kNotButtonBitmap;
  BITMAPINFOHEADER header;
  std::memcpy(&header, bytes + kFileHeader, sizeof header);
  // Longer header versions are accepted; m_header later skips their extra bytes to reach the
  // palette.
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > size - kFileHeader) return kNotButtonBitmap;
  if (header.biBitCount != kBitsPerPixel || header.biCompression != BI_RGB || header.biClrUsed > kColours)
    return kNotButtonBitmap;
  // A negative height marks rows stored top-down, so only its magnitude is compared.
  if (header.biWidth != width || std::labs(static_cast<long>(header.biHeight)) != height) return kWrongSize;
  // Rows are padded to 4 bytes: width 15 gives 60 bits, and (60+31)/32*4 = 8 bytes.
  const size_t stride = ((static_cast<size_t>(width) * kBitsPerPixel + 31) / 32) * 4;
  // All 16 palette entries are required even when biClrUsed is lower; for example, 14+40+64+8*15 =
  // 238 bytes for a 15×15 image with a 40-byte header.
  const size_t needed = kFileHeader + header.biSize + kColours * sizeof(RGBQUAD) + stride * static_cast<size_t>(height);
  if (needed > size) return kNotButtonBitmap;
  // Kept bytes start at the info header, so m_header is the palette's offset within m_kept.
  m_kept.assign(bytes + kFileHeader, bytes + needed);
  m_header = header.biSize;
  return kOk;
}

HBITMAP ButtonBitmapFile::MakeBitmap() const {
  if (m_kept.empty()) return nullptr;
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[kColours];
  } info;
  std::memcpy(&info.header, m_kept.data(), sizeof info.header);
  // The local struct holds only the 40-byte header followed directly by the palette, so biSize is
  // set to match and all 16 entries are declared used.
  info.header.biSize = sizeof info.header;
  info.header.biClrUsed = kColours;
  std::memcpy(info.colours, m_kept.data() + m_header, sizeof info.colours);
  for (RGBQUAD& entry : info.colours) {
    // RGBQUAD stores blue, green, red, while RGB builds a COLORREF; the entry is rebuilt in
    // RGBQUAD order.
    const COLORREF colour = ButtonColourFor(RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue));
    entry = RGBQUAD{GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
  }
  const BYTE* pixels = m_kept.data() + m_header + sizeof info.colours;
  HDC screen = GetDC(nullptr);
  // Using the screen DC gives the bitmap the display's format; SetDIBits then converts the indexed
  // rows into it.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, info.header.biWidth, std::abs(info.header.biHeight));
  if (bitmap != nullptr)
    SetDIBits(screen, bitmap, 0, static_cast<UINT>(std::abs(info.header.biHeight)), pixels,
              reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bitmap;
}
