// Loading a bilevel TIFF file into memory, its first directory, its strips
// and the hotspots of the private tag.
#pragma once

#include "interfaces/QridIMG.h"

#define TIFFTAG_HOTSPOTS 65024

// The most pixels a picture may have across and down, for painting and for
// the bitmap alike (a bitmap's sides are 16-bit). A file that claims more is
// refused when it is opened.
constexpr LONG kTiffLongestSide = 0xFFFF;

// Loads the file that the record's TIFF file name names and reads its first
// directory; 1 or 0 (last error set). A picture whose width or height passes
// kTiffLongestSide, or whose rows are wider than any of its strips could
// code, is refused as a directory that cannot be read.
int OpenTIFF(QORIMG_PICTURE* picture);
void CloseTIFF(QORIMG_PICTURE* picture);

// The whole file as the reader holds it.
struct TiffBytes {
  const BYTE* data = nullptr;
  DWORD size = 0;
};
TiffBytes TiffFileBytes(const QORIMG_PICTURE* picture);

// The coded bytes of the strip that holds the row, checked against the file;
// empty when the row lies in no strip that the file holds. firstRow gets the
// strip's first row either way (the row itself when it lies in no strip).
TiffBytes TiffStripOfRow(const QORIMG_PICTURE* picture, LONG row, LONG* firstRow);
