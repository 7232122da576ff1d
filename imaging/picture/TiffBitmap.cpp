#include "imaging/picture/TiffBitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "imaging/picture/BilevelRowWriter.h"
#include "imaging/picture/PictureTable.h"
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
  // Runs that the row's width already cuts need no cutting of their own
  // when the rectangle takes whole rows.
  auto decodeRows = [&](auto cut) {
    for (LONG y = y0; y < y0 + decoded; ++y) {
      BYTE* out = bits + rowBytes * (height - 1 - (y - y0));
      if (y > y0 && rows.Repeats(y)) {
        std::memcpy(out, out + rowBytes, rowBytes);  // the row above, bottom-up
        continue;
      }
      std::memset(out, 0, clear);
      BilevelRowWriter writer(out, rowBytes);
      rows.Decode(y, [&](LONG from, LONG to) {
        if constexpr (decltype(cut)::value) {
          from = std::max(from, x0) - x0;
          to = std::min(to, x1) - x0;
          if (from >= to) return;
        }
        writer.Black(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
      });
      writer.Finish();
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
