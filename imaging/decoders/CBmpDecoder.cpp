/*
 * Decodes a Windows bitmap held in memory into a DIB target, either from uncompressed lines or
 * from the 8-bit and 4-bit run-length codes. GetFileInfo and MakeDib both begin with IsBitmap and
 * ReadHeaders, which fill m_info, m_end and m_pixels from m_pHead. MakeDib then checks that the
 * uncompressed lines are all present, makes the target through CreateTarget and passes m_pixels to
 * one of the three decode methods. Reads are bounded either by Remaining against m_end or by a
 * check made before them. Any code left in *error makes the public methods return 0, even when
 * decoding itself went through.
 */
#include "imaging/decoders/CBmpDecoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "imaging/ByteOrder.h"

IMPLEMENT_DYNCREATE(CBmpDecoder, CDecoder)

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;
// Pictures beyond these bounds are taken for damaged files.
constexpr LONG kMaxSide = 65535;
// 2^29 bytes, or 512 MiB, is the largest padded picture that SizesAreSound lets through.
constexpr size_t kMaxPixelBytes = size_t{1} << 29;

WORD Word(const BYTE* at) { return imaging::GetU16(at, false); }
DWORD Dword(const BYTE* at) { return imaging::GetU32(at, false); }

// Yields 0 instead of a negative distance once at has passed end, so a pointer moved beyond the
// data reads as having nothing left.
size_t Remaining(const BYTE* at, const BYTE* end) { return at < end ? static_cast<size_t>(end - at) : 0; }

}  // namespace

bool CBmpDecoder::IsBitmap() const {
  // Only the two-byte mark is checked; empty data, a single byte or "MB" are passed on as another
  // format.
  return m_pHead && m_pHead->data && m_pHead->byteCount >= 2 && m_pHead->data[0] == 'B' && m_pHead->data[1] == 'M';
}

bool CBmpDecoder::ReadColourTable(const BYTE*& at, int* error) {
  const int fileBits = m_info.biBitCount;
  // Only called for depths of 8 or less, so full is at most 256; for a 1-bit file full is 2, and a
  // biClrUsed of 0 or of 1000 both give a count of 2.
  const DWORD full = 1u << fileBits;
  // A count beyond what the depth can index is damage, not more colours.
  const DWORD count = m_info.biClrUsed == 0 || m_info.biClrUsed > full ? full : m_info.biClrUsed;
  BYTE* table = ColourTable();
  if (!table || Remaining(at, m_end) < count * 4) {
    *error = DECODER_BMP_NOT_BITMAP;
    return false;
  }
  // Each file entry takes 4 bytes; the first three are copied and the fourth is set to 255, so
  // grey 17 comes back as 11 11 11 FF.
  for (DWORD i = 0; i < count; ++i, at += 4) {
    std::memcpy(table + 4 * i, at, 3);
    table[4 * i + 3] = 255;
  }
  return true;
}

bool CBmpDecoder::ReadHeaders(int* error) {
  const BYTE* at = m_pHead->data;
  m_end = m_pHead->data + m_pHead->byteCount;
  // The 14-byte file header and the 40-byte information header, 54 bytes in all, must be present
  // before any fixed-offset field is read.
  if (Remaining(at, m_end) < kFileHeaderBytes + kInfoHeaderBytes) {
    *error = DECODER_BMP_NOT_BITMAP;
    return false;
  }
  m_fileSize = Dword(at + 2);
  const DWORD pixelOffset = Dword(at + 10);
  at += kFileHeaderBytes;
  m_info.biSize = Dword(at);
  m_info.biWidth = static_cast<LONG>(Dword(at + 4));
  m_info.biHeight = static_cast<LONG>(Dword(at + 8));
  m_info.biPlanes = Word(at + 12);
  m_info.biBitCount = Word(at + 14);
  m_info.biCompression = Dword(at + 16);
  m_info.biSizeImage = Dword(at + 20);
  m_info.biXPelsPerMeter = static_cast<LONG>(Dword(at + 24));
  m_info.biYPelsPerMeter = static_cast<LONG>(Dword(at + 28));
  m_info.biClrUsed = Dword(at + 32);
  m_info.biClrImportant = Dword(at + 36);
  at += kInfoHeaderBytes;
  // A different header size is recorded, but reading goes on as if it were 40 bytes; the caller
  // turns the recorded code into a result of 0.
  if (m_info.biSize != kInfoHeaderBytes) *error = DECODER_BMP_HEADER_SIZE;
  if (m_info.biBitCount <= 8 && !ReadColourTable(at, error)) return false;
  // Writers that leave a gap before the pixels say so in the file header;
  // an offset inside the headers is taken for one that was never filled in.
  const size_t tableEnd = static_cast<size_t>(at - m_pHead->data);
  // An offset past the last byte is refused; otherwise the larger of the offset and the table end
  // is used, so an offset of 0 lands just after the colour table.
  if (pixelOffset > static_cast<DWORD>(m_pHead->byteCount)) {
    *error = DECODER_BMP_NOT_BITMAP;
    return false;
  }
  m_pixels = m_pHead->data + std::max<size_t>(pixelOffset, tableEnd);
  m_pHead->readPos = m_pixels + std::min<size_t>(m_fileSize > 56 ? m_fileSize - 56 : 0, Remaining(m_pixels, m_end));
  if (!SizesAreSound()) {
    *error = DECODER_BMP_NOT_BITMAP;
    return false;
  }
  return true;
}

bool CBmpDecoder::SizesAreSound() const {
  // Zero or negative sizes are refused, so files whose negative height marks top-down lines are
  // not decoded.
  if (m_info.biWidth <= 0 || m_info.biHeight <= 0 || m_info.biWidth > kMaxSide || m_info.biHeight > kMaxSide) {
    return false;
  }
  // Depths below 8 count as 8 bits. Example: 16384 x 8192 at 32 bits gives 65536-byte lines and
  // exactly 2^29 bytes, which still passes.
  const size_t bits = std::max<WORD>(m_info.biBitCount, 8);
  return WIDTHBYTES(static_cast<size_t>(m_info.biWidth) * bits) * static_cast<size_t>(m_info.biHeight) <=
         kMaxPixelBytes;
}

bool CBmpDecoder::CreateTarget(int* error) {
  // Any failure to build the target, such as a depth it cannot take, is reported as
  // DECODER_BMP_BPP.
  if (!DIB_Create(m_dib, m_info.biWidth, m_info.biHeight, m_bits, 0, 0)) {
    *error = DECODER_BMP_BPP;
    return false;
  }
  BITMAPINFOHEADER& header = DIB_GetBMI(m_dib)->bmiHeader;
  header.biXPelsPerMeter = m_info.biXPelsPerMeter;
  header.biYPelsPerMeter = m_info.biYPelsPerMeter;
  // RLE4 files make an 8-bit target, so they also receive the colour table here.
  if (m_bits <= 8) DIB_SetPalette(m_dib, reinterpret_cast<const RGBQUAD*>(ColourTable()));
  return true;
}

int CBmpDecoder::GetFileInfo(BITMAPINFOHEADER* info, int* error) {
  *error = 0;
  if (!IsBitmap()) return DECODER_NOT_MY_FORMAT;
  if (!ReadHeaders(error)) return 0;
  // Size and depth are handed out even when a header-size code was recorded; the return of 0 comes
  // after.
  if (info) {
    info->biWidth = m_info.biWidth;
    info->biHeight = m_info.biHeight;
    info->biBitCount = m_info.biBitCount;
  }
  if (*error) return 0;
  if (m_hotspots) {
    HS_SetImageSize(m_hotspots, m_info.biWidth, m_info.biHeight);
    HS_FileReadHotspots(m_hotspots, m_fileName);
  }
  return 1;
}

int CBmpDecoder::MakeDib(int* error) {
  *error = 0;
  if (!IsBitmap()) return DECODER_NOT_MY_FORMAT;
  if (!ReadHeaders(error)) return 0;
  // Four-bit runs are decoded one index per byte, so their target is 8 bits deep.
  m_bits = m_info.biCompression == BI_RLE4 ? 8 : m_info.biBitCount;
  // A file that claims more lines than it holds is refused before a target
  // of the claimed size is made.
  if (m_info.biCompression == BI_RGB && !UncompressedLinesArePresent(error)) return 0;
  if (!CreateTarget(error)) return 0;
  switch (m_info.biCompression) {
    case BI_RGB: DecodeUncompressed(); break;
    case BI_RLE8: DecodeRle8(error); break;
    case BI_RLE4: DecodeRle4(error); break;
    // An unknown compression is refused only after the target has been made.
    default: *error = DECODER_BMP_BPP; break;
  }
  if (*error) return 0;
  if (m_hotspots) HS_FileReadHotspots(m_hotspots, m_fileName);
  return 1;
}

bool CBmpDecoder::UncompressedLinesArePresent(int* error) const {
  const int bits = m_info.biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
    *error = DECODER_BMP_BPP;
    return false;
  }
  const size_t stride = WIDTHBYTES(static_cast<size_t>(m_info.biWidth) * bits);
  // Dividing instead of multiplying stride by height keeps the product from overflowing. Example:
  // the huge claim holds 8 bytes, and 8 / 65536 = 0 < 8192.
  if (Remaining(m_pixels, m_end) / stride < static_cast<size_t>(m_info.biHeight)) {
    *error = DECODER_BMP_NOT_BITMAP;
    return false;
  }
  return true;
}

void CBmpDecoder::DecodeUncompressed() {
  const size_t stride = WIDTHBYTES(static_cast<size_t>(m_info.biWidth) * m_info.biBitCount);
  const int height = m_info.biHeight;
  BYTE** lines = DIB_GetLineArray(m_dib);
  // File lines run bottom to top, so file line k goes to lines[height - 1 - k] and lines[0] holds
  // the top line. The earlier presence check covers every byte copied.
  for (int k = 0; k < height; ++k) std::memcpy(lines[height - 1 - k], m_pixels + stride * k, stride);
}

// Runs that pass the right edge are cut there; the picture ends with its top
// line, its end mark or its data, whichever comes first.
void CBmpDecoder::DecodeRle8(int* error) {
  if (m_info.biBitCount != 8) {
    *error = DECODER_BMP_BPP;
    return;
  }
  BYTE** lines = DIB_GetLineArray(m_dib);
  const int width = m_info.biWidth;
  // Decoding starts at the bottom line, lines[height - 1], and moves up with each end-of-line
  // code.
  int line = m_info.biHeight - 1;
  int x = 0;
  const BYTE* at = m_pixels;
  while (line >= 0 && Remaining(at, m_end) >= 2) {
    const int count = at[0];
    const int value = at[1];
    at += 2;
    if (count > 0) {
      const int run = std::min(count, width - x);
      std::memset(lines[line] + x, value, static_cast<size_t>(run));
      x += run;
    } else if (value == 0) {
      --line;
      x = 0;
    } else if (value == 1) {
      return;
    } else if (value == 2) {
      *error = DECODER_BMP_DELTA;
      return;
    } else {
      // A literal longer than the bytes left ends decoding without setting an error.
      if (Remaining(at, m_end) < static_cast<size_t>(value)) return;
      const int run = std::min(value, width - x);
      std::memcpy(lines[line] + x, at, static_cast<size_t>(run));
      x += run;
      // Literals are padded to an even length: after the 3 bytes 4 5 6 a pad byte is skipped
      // before the next pair.
      at += std::min<size_t>(value + (value & 1), Remaining(at, m_end));
    }
  }
}

// Each line is decoded into a cleared buffer, so pixels a line leaves out are
// index 0 rather than what the line below had there.
void CBmpDecoder::DecodeRle4(int* error) {
  if (m_info.biBitCount != 4) {
    *error = DECODER_BMP_BPP;
    return;
  }
  BYTE** lines = DIB_GetLineArray(m_dib);
  const int width = m_info.biWidth;
  // put may run past width; indexes beyond the buffer are dropped while x keeps counting.
  std::vector<BYTE> buffer(4 * static_cast<size_t>(width) + 28);
  int line = m_info.biHeight - 1;
  size_t x = 0;
  auto put = [&](int index) {
    if (x < buffer.size()) buffer[x] = static_cast<BYTE>(index);
    ++x;
  };
  auto store = [&] {
    // Only the first width entries reach the target; clearing afterwards gives the next line zeros
    // wherever it leaves pixels out.
    std::memcpy(lines[line], buffer.data(), static_cast<size_t>(width));
    std::fill(buffer.begin(), buffer.end(), 0);
    --line;
    x = 0;
  };
  const BYTE* at = m_pixels;
  while (line >= 0 && Remaining(at, m_end) >= 2) {
    const int count = at[0];
    const int value = at[1];
    at += 2;
    if (count > 0) {
      // The high nibble comes first, so a run of 5 of 0xAB gives A B A B A.
      for (int i = 0; i < count; ++i) put(i & 1 ? value & 15 : value >> 4);
    } else if (value == 0) {
      store();
    } else if (value == 1) {
      store();
      return;
    } else if (value == 2) {
      *error = DECODER_BMP_DELTA;
      return;
    } else {
      // Example: 5 indexes take 3 bytes, padded to 4; 3 indexes take 2 bytes and no pad.
      const size_t bytes = (static_cast<size_t>(value) + 1) / 2;
      // Leaving the loop instead of returning lets the line in progress still be stored below.
      if (Remaining(at, m_end) < bytes) break;
      for (int i = 0; i < value; ++i) put(i & 1 ? at[i / 2] & 15 : at[i / 2] >> 4);
      at += std::min(bytes + (bytes & 1), Remaining(at, m_end));
    }
  }
  // Data that ends without an end mark still stores the line it began.
  if (line >= 0 && x > 0) store();
}
