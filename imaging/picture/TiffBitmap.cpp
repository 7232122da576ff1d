#include "imaging/picture/TiffBitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "imaging/picture/BilevelRowWriter.h"
#include "imaging/picture/PictureTable.h"
#include "imaging/picture/SparseRowWriter.h"
#include "imaging/picture/TiffRowReader.h"

namespace {

constexpr SIZE_T kBitsOffset = sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD);

void WriteHeader(void* target, LONG width, LONG height) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 1;
  header.biCompression = BI_RGB;
  header.biClrUsed = 2;
  const RGBQUAD colours[2] = {{255, 255, 255, 0}, {0, 0, 0, 0}};
  std::memcpy(target, &header, sizeof header);
  std::memcpy(static_cast<BYTE*>(target) + sizeof header, colours, sizeof colours);
}

// Asks for the bytes to be brought into the cache, to be written.
void Prefetch(const BYTE* bytes, SIZE_T count) {
  for (SIZE_T at = 0; at < count; at += 64) __builtin_prefetch(bytes + at, 1);
  __builtin_prefetch(bytes + count - 1, 1);
}

// A row like the one before, with a run for every four 64-bit words or
// fewer, is mostly long runs, where the kind and length of the next code and
// whether a run stays within a word are guesses that fail half the time:
// it is decoded and written without branches on them. Other rows are short
// runs, where those guesses hold, and a code of each colour often comes in
// one lookup.
bool IsSparse(std::size_t lastRuns, SIZE_T rowBytes) { return lastRuns * 4 * 8 < rowBytes; }

// Decodes the row into its place in the bitmap, which is cleared; the bytes
// after it change and are put back. Returns the count of runs. Kept apart
// from the loop over the rows, so that the decoding's state stays in
// registers.
[[gnu::noinline]] std::size_t DecodeSparseRow(TiffRowReader& rows, LONG y, BYTE* out, SIZE_T rowBytes, LONG* changes) {
  BYTE after[SparseRowWriter::kOverrun];
  std::memcpy(after, out + rowBytes, sizeof after);
  SparseRowWriter writer(out);
  std::size_t runs = 0;
  rows.DecodeChanges(y, changes, [&](const LONG* pairs, unsigned count) {
    writer.Runs(pairs, count);
    runs += count / 2;
  });
  writer.Finish();
  std::memcpy(out + rowBytes, after, sizeof after);
  return runs;
}

}  // namespace

SIZE_T TiffDIBSize(LONG width, LONG height) {
  return kBitsOffset + static_cast<SIZE_T>(WIDTHBYTES(static_cast<SIZE_T>(width))) * height;
}

int DecodeTIFFToDIB(LONG x0, LONG x1, LONG y0, LONG y1, void* target, QORIMG_PICTURE* picture) {
  const LONG width = x1 - x0, height = y1 - y0;
  if (!picture || !target || !picture->pTiffFile || x0 < 0 || y0 < 0 || width <= 0 || height <= 0 ||
      width > kTiffLongestSide || height > kTiffLongestSide)
    return 0;
  WriteHeader(target, width, height);
  const SIZE_T rowBytes = WIDTHBYTES(static_cast<SIZE_T>(width));
  BYTE* bits = static_cast<BYTE*>(target) + kBitsOffset;
  // Rows below the picture's end stay white; each decoded row is cleared just
  // before its runs are set, while it is in the cache.
  const LONG decoded = std::clamp<LONG>(picture->nTiffHeight - y0, 0, height);
  std::memset(bits, 0, rowBytes * (height - decoded));
  // The row's length is hidden from the compiler, which would clear it with
  // a string instruction slower than the library's vector stores.
  SIZE_T clear = rowBytes;
  asm("" : "+r"(clear));
  TiffRowReader rows(picture);
  const BYTE* const bitsEnd = bits + rowBytes * height;
  LONG changes[kCcittChanges];
  std::size_t lastRuns = 0;  // of the row decoded last
  // Runs that the row's width already cuts need no cutting of their own
  // when the rectangle takes whole rows.
  auto decodeRows = [&](auto cut) {
    for (LONG y = y0; y < y0 + decoded; ++y) {
      BYTE* out = bits + rowBytes * (height - 1 - (y - y0));
      // The bitmap is larger than the cache more often than not: the next
      // row comes into it while this one is decoded.
      if (y + 4 < y0 + decoded) Prefetch(out - 4 * rowBytes, rowBytes);
      if (y > y0 && rows.Repeats(y)) {
        std::memcpy(out, out + rowBytes, rowBytes);  // the row above, bottom-up
        continue;
      }
      // The bytes after the row belong to the rows above it, which are done.
      if (!decltype(cut)::value && IsSparse(lastRuns, rowBytes) &&
          out + rowBytes + SparseRowWriter::kOverrun <= bitsEnd) {
        std::memset(out, 0, clear);
        lastRuns = DecodeSparseRow(rows, y, out, rowBytes, changes);
        continue;
      }
      std::memset(out, 0, clear);
      BilevelRowWriter writer(out, rowBytes);
      std::size_t runs = 0;
      rows.Decode(y, [&](LONG from, LONG to) {
        if constexpr (decltype(cut)::value) {
          from = std::max(from, x0) - x0;
          to = std::min(to, x1) - x0;
          if (from >= to) return;
        }
        writer.Black(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
        ++runs;
      });
      writer.Finish();
      lastRuns = runs;
    }
  };
  if (x0 == 0 && x1 >= picture->nTiffWidth) decodeRows(std::false_type{});
  else decodeRows(std::true_type{});
  return 1;
}

LONG QORIMG_DecodeTIFF2DIB(QORIMG_PICTURE* picture, void* target) {
  picture = KnownPicture(picture);
  if (!picture) return 0;
  return DecodeTIFFToDIB(0, picture->nTiffWidth, 0, picture->nTiffHeight, target, picture);
}
