/*
 * Reads a line drawing with numbered labels from a file, fits it into a standard size and scales
 * it to a zoom size. Load reads the whole file, picks the layout from the path's last three
 * letters, then reads the label table and the drawing. It must then run ClosePolyline,
 * ComputeExtent, Centre, MakeHotspots and Scale in that order, since each uses what the one before
 * left. Each object copies its standard size from defaults shared across the process when it is
 * constructed. SetBkColor builds and keeps a 256-entry palette.
 */
#include "imaging/raster/CCapImage.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "imaging/ByteOrder.h"
#include "imaging/raster/PaletteObject.h"
#include "imaging/raster/SystemColours.h"
#include "mfc/CPalette.h"
#include "mfc/CFile.h"
#include "mfc/CFileException.h"
#include "win32/UserWindows.h"

IMPLEMENT_DYNAMIC(CCapImage, CObject)

namespace {

// The constructor copies these, so SetStandardSize only affects objects made after the call.
int g_standardWidth = 640;
int g_standardHeight = 1024;

constexpr int kCapLabelSlots = 100;

// Reads a little-endian 16-bit value as signed, so the bytes FF FF give -1.
int Int16At(const BYTE* at) { return static_cast<short>(imaging::GetU16(at, false)); }

// Nibbles of the packed drawing, high nibble first within each byte.
class NibbleReader {
 public:
  NibbleReader(const BYTE* at, const BYTE* end) : m_at(at), m_end(end) {}
  // Counts the nibbles left: twice the bytes remaining, less one when the low nibble of the
  // current byte comes next. Three bytes with m_half set give 5.
  bool Has(size_t count) const { return static_cast<size_t>(m_end - m_at) * 2 - m_half >= count; }
  int Next() {
    const int nibble = m_half ? *m_at & 15 : *m_at >> 4;
    if (m_half) ++m_at;
    m_half ^= 1;
    return nibble;
  }
  // The two nibbles may come from different file bytes, so a byte value need not be byte-aligned.
  int NextByte() {
    const int high = Next();
    return high << 4 | Next();
  }

 private:
  const BYTE* m_at;
  const BYTE* m_end;
  size_t m_half = 0;
};

}  // namespace

CCapImage::CCapImage()
    : m_standardWidth(g_standardWidth),
      m_standardHeight(g_standardHeight),
      m_zoomWidth(g_standardWidth),
      m_zoomHeight(g_standardHeight) {}

CCapImage::~CCapImage() {
  if (m_hotspots) HS_SetTextMode(m_hotspots, 0);
  delete m_pPalette;
}

int CCapImage::GetPalette(CPalette** palette) const {
  if (palette) *palette = m_pPalette;
  return m_pPalette ? 1 : 0;
}

void CCapImage::SetStandardSize(int width, int height) {
  g_standardWidth = width;
  g_standardHeight = height;
}

// Numbers below 1000 get no letter; 2005 gives "5B" and 1000 gives "0A".
CString CCapImage::LabelText(WORD number) {
  std::string text = std::to_string(number % 1000);
  if (number / 1000 > 0) text += static_cast<char>(64 + number / 1000);
  return CString(text.c_str());
}

int CCapImage::Load(const char* path, HS_HANDLE hotspots, int* error) {
  std::string ending = path ? path : "";
  // An ending of "cap" means no count byte and the plain form, "ca3" means a count byte and the
  // plain form, and any other ending means a count byte and nibble form.
  ending = ending.substr(ending.size() >= 3 ? ending.size() - 3 : 0);
  std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
  const bool hasCount = ending != "cap";
  const Form form = ending == "cap" || ending == "ca3" ? Form::Plain : Form::Nibbles;

  CFile file;
  CFileException exception;
  if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &exception)) {
    if (error) *error = exception.m_cause;
    return 0;
  }
  const ULONGLONG length = file.GetLength();
  // A drawing of 2 GiB is none: it is refused before anything is held for it.
  if (length > 0x7FFFFFF0u) {
    if (error) *error = CFileException::generic;
    return 0;
  }
  // The extra byte keeps the buffer non-empty for a zero-length file; it is dropped after the
  // read.
  std::vector<BYTE> bytes(static_cast<size_t>(length) + 1, 0);
  // A short read fails without setting *error.
  if (file.Read(bytes.data(), static_cast<UINT>(length)) != length) return 0;
  bytes.pop_back();

  size_t drawingStart = 0;
  ReadLabels(bytes, hasCount, drawingStart);
  const BYTE* end = bytes.data() + bytes.size();
  if (form == Form::Plain) {
    ReadPlainDrawing(bytes.data() + drawingStart, end);
  } else {
    ReadNibbleDrawing(bytes.data() + drawingStart, end);
  }
  ClosePolyline();
  ComputeExtent();
  Centre();
  m_hotspots = hotspots;
  MakeHotspots();
  Scale(m_standardWidth, m_standardHeight);
  return 1;
}

// Slots that the file is too short to hold are left out, as are empty ones.
void CCapImage::ReadLabels(const std::vector<BYTE>& bytes, bool hasCount, size_t& drawingStart) {
  // The table holds all x values, then all y values, then all numbers, two bytes each. With a
  // count of 3, the x values sit at 1, 3 and 5, the y values at 7, 9 and 11, the numbers at 13, 15
  // and 17, and the drawing starts at 19.
  size_t slots = kCapLabelSlots;
  size_t first = 0;
  if (hasCount) {
    slots = bytes.empty() ? 0 : bytes[0];
    first = 1;
  }
  // Clamped so that a file shorter than its table gives an empty drawing.
  drawingStart = std::min(first + 6 * slots, bytes.size());
  for (size_t i = 0; i < slots; ++i) {
    const size_t xAt = first + 2 * i, yAt = first + 2 * slots + 2 * i, numberAt = first + 4 * slots + 2 * i;
    if (numberAt + 2 > bytes.size()) break;
    const int x = Int16At(&bytes[xAt]);
    const int y = Int16At(&bytes[yAt]);
    const WORD number = imaging::GetU16(bytes.data() + numberAt, false);
    if (x == 0 && y == 0 && number == 0) continue;
    m_labels.push_back(Label{static_cast<short>(x), static_cast<short>(y), number});
  }
}

void CCapImage::ReadPlainDrawing(const BYTE* at, const BYTE* end) {
  // The top three bits of a command are its point count, a clear bit 4 starts a polyline, and bits
  // 2-3 and 0-1 are the high bits of x and y. For 0x45, two points start a polyline, and the point
  // bytes 10 and 20 give (266, 276).
  while (at < end) {
    const BYTE command = *at++;
    const int count = command >> 5;
    const bool startsPolyline = !(command & 0x10);
    const int highX = (command >> 2) & 3, highY = command & 3;
    for (int i = 0; i < count; ++i) {
      // A point cut off by the file's end ends the drawing.
      if (end - at < 2) return;
      AddPoint(highX << 8 | at[0], highY << 8 | at[1], startsPolyline && i == 0);
      at += 2;
    }
  }
}

void CCapImage::ReadNibbleDrawing(const BYTE* at, const BYTE* end) {
  NibbleReader reader(at, end);
  // Each group is a command count nibble and a high-bits nibble shared by its points. Each command
  // nibble carries its point count in the upper three bits and starts a polyline when its low bit
  // is clear. Each point takes four nibbles.
  while (reader.Has(2)) {
    const int commands = reader.Next();
    const int high = reader.Next();
    for (int c = 0; c < commands; ++c) {
      if (!reader.Has(1)) return;
      const int command = reader.Next();
      const int count = command >> 1;
      const bool startsPolyline = !(command & 1);
      for (int i = 0; i < count; ++i) {
        if (!reader.Has(4)) return;
        const int x = (high >> 2 & 3) << 8 | reader.NextByte();
        const int y = (high & 3) << 8 | reader.NextByte();
        AddPoint(x, y, startsPolyline && i == 0);
      }
    }
  }
}

void CCapImage::AddPoint(int x, int y, bool startsPolyline) {
  // m_committed counts the points already in closed polylines, so a new start first closes the
  // points still pending.
  if (startsPolyline && static_cast<int>(m_points.size()) > m_committed) ClosePolyline();
  m_points.push_back(POINT{x, y});
}

// A polyline needs two points to be drawn; a single point is doubled.
void CCapImage::ClosePolyline() {
  const int pending = static_cast<int>(m_points.size()) - m_committed;
  if (pending <= 0) return;
  // A single pending point gets a copy and is recorded as length 2.
  for (int n = pending; n < 2; ++n) m_points.push_back(m_points.back());
  m_lengths.push_back(std::max(pending, 2));
  m_committed = static_cast<int>(m_points.size());
}

void CCapImage::ComputeExtent() {
  for (const POINT& p : m_points) {
    m_minX = std::min<int>(m_minX, p.x), m_minY = std::min<int>(m_minY, p.y);
    m_maxX = std::max<int>(m_maxX, p.x), m_maxY = std::max<int>(m_maxY, p.y);
  }
  // A label's number takes room to the right and below its point.
  for (const Label& label : m_labels) {
    m_minX = std::min<int>(m_minX, label.x), m_minY = std::min<int>(m_minY, label.y);
    // A label reaches 25 units right of its point and 15 below it.
    m_maxX = std::max(m_maxX, label.x + 25), m_maxY = std::max(m_maxY, label.y + 15);
  }
  // Keeps an extent from having a negative size.
  if (m_maxX < m_minX) m_minX = m_maxX;
  if (m_maxY < m_minY) m_minY = m_maxY;
  // When both standard sizes are -1, the size fits the drawing with a 20-unit margin. Points from
  // x 50 to 150 give origin 30 and width 140.
  if (m_standardWidth == -1 && m_standardHeight == -1) {
    m_originX = std::max(m_minX - 20, 0);
    m_originY = std::max(m_minY - 20, 0);
    m_zoomWidth = m_standardWidth = m_maxX - m_originX + 20;
    m_zoomHeight = m_standardHeight = m_maxY - m_originY + 20;
  }
}

void CCapImage::Centre() {
  // Moves the extent's midpoint to half the standard size. With x from 100 to 300 and a width of
  // 640, dx is -120, so everything shifts right by 120.
  const int dx = (m_minX + m_maxX - m_standardWidth) / 2;
  const int dy = (m_minY + m_maxY - m_standardHeight) / 2;
  for (POINT& p : m_points) p.x -= dx, p.y -= dy;
  for (Label& label : m_labels) {
    label.x = static_cast<short>(label.x - dx);
    label.y = static_cast<short>(label.y - dy);
  }
}

void CCapImage::MakeHotspots() {
  // Text mode is switched on only here; the destructor switches it off whenever a handle was
  // given.
  if (!m_hotspots || m_labels.empty()) return;
  HS_SetImageSize(m_hotspots, m_standardWidth, m_standardHeight);
  HS_SetTextMode(m_hotspots, 1);
  for (const Label& label : m_labels) {
    HS_AddHotspot(m_hotspots, label.x, label.y, label.x, label.y, LabelText(label.number), nullptr, 0);
  }
}

int CCapImage::GetStandardSize(int* width, int* height) const {
  *width = m_standardWidth;
  *height = m_standardHeight;
  return 1;
}

int CCapImage::GetZoomSize(int* width, int* height) const {
  *width = m_zoomWidth;
  *height = m_zoomHeight;
  return 1;
}

// An empty extent has nothing to scale by, and so nothing to show.
int CCapImage::Scale(int width, int height) {
  m_zoomWidth = width;
  m_zoomHeight = height;
  m_scaled.clear();
  if (m_lengths.empty() || m_standardWidth <= 0 || m_standardHeight <= 0) return 0;
  m_scaled.reserve(m_points.size());
  for (const POINT& p : m_points) {
    // MulDiv rounds; x 320 at a standard width of 640 and a zoom width of 1280 gives 640.
    m_scaled.push_back(POINT{MulDiv(p.x, width, m_standardWidth), MulDiv(p.y, height, m_standardHeight)});
  }
  return 1;
}

COLORREF CCapImage::SetBkColor(COLORREF colour, int extra) {
  const COLORREF previous = m_bkColor;
  m_bkColor = colour;
  m_bkExtra = extra;
  // Built once. Entries 10 to 245 take red from index bits 3-5, green from bits 6-7 and blue from
  // bits 0-2, so index 100 gives (128, 64, 128).
  if (m_palette.empty()) {
    m_palette.assign(256, PALETTEENTRY{});
    PutSystemColours(m_palette.data(), 0);
    for (int i = 10; i <= 245; ++i) {
      m_palette[i] = PALETTEENTRY{static_cast<BYTE>(32 * ((i / 8) % 8)), static_cast<BYTE>(64 * (i / 64)),
                                  static_cast<BYTE>(32 * (i % 8)), PC_NOCOLLAPSE};
    }
  }
  // Entries 10 and 245 are rewritten on every call with the colour and its inverse.
  m_palette[10] = PALETTEENTRY{GetRValue(colour), GetGValue(colour), GetBValue(colour), PC_NOCOLLAPSE};
  m_palette[245] = PALETTEENTRY{static_cast<BYTE>(255 - GetRValue(colour)), static_cast<BYTE>(255 - GetGValue(colour)),
                                static_cast<BYTE>(255 - GetBValue(colour)), PC_NOCOLLAPSE};
  // A pointer handed out earlier by GetPalette is no longer valid after this.
  delete m_pPalette;
  m_pPalette = MakePaletteObject(m_palette);
  return previous;
}
