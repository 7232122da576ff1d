/*
 * Tests RenderTiffGreyBands, which paints a rectangle of a bilevel TIFF at a chosen output size
 * and hands the result to a callback as bands of 4-bit grey levels; level 4 is all black and 0 all
 * white. Render gathers the bands into one level per output pixel. Reference counts the same
 * shares pixel by pixel, and the scale tests compare the two. Other tests check the palette, that
 * a claimed width costs no more than the output, and how GreyBandRows sizes the bands.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "imaging/picture/Palettes.h"
#include "imaging/picture/TiffGreyBands.h"
#include "imaging/picture/tests/PictureTestSupport.h"
#include "imaging/testing/TiffWriter.h"
#include "testing/ChildCost.h"

using namespace picture_tests;
using namespace imaging::testing;

namespace {

// The rendered output as one level per pixel, top row first.
struct Rendering {
  // Every level starts at -1, so a pixel that no band wrote can be told apart from white.
  std::vector<std::vector<int>> levels;
  std::vector<LONG> bandRows;
};

// Each band's rows are stored bottom-up, 4 bits per pixel with the high nibble first. A row's
// stride is WIDTHBYTES of width * 4 bits: a width of 37 gives 148 bits, rounded up to 20 bytes.
// Returning true asks for the next band.
Rendering Render(QORIMG_PICTURE* picture, RECT source, LONG width, LONG height) {
  Rendering result;
  result.levels.assign(height, std::vector<int>(width, -1));
  RenderTiffGreyBands(picture, source, width, height, [&](const GreyBand& band) {
    const std::size_t rowBytes = WIDTHBYTES(static_cast<std::size_t>(width) * 4);
    for (LONG r = 0; r < band.rows; ++r) {
      const BYTE* row = band.bits + rowBytes * (band.rows - 1 - r);
      for (LONG c = 0; c < width; ++c)
        result.levels[band.firstRow + r][c] = (c & 1) ? row[c / 2] & 15 : row[c / 2] >> 4;
    }
    result.bandRows.push_back(band.rows);
    return true;
  });
  return result;
}

class TiffGreyBandsTest : public ::testing::Test {
 protected:
  QORIMG_PICTURE* Open(const Bilevel& image) {
    TiffOptions options;
    // With 3 rows per strip, every rendering crosses strips.
    options.rowsPerStrip = 3;
    folder.Write("grey.tif", WriteTiff(image, options));
    // The destructor unloads whatever picture is bound to the shared window. Resetting after the
    // new open would therefore unload the new picture.
    picture.reset();  // its window is the one reused
    picture.reset(new OpenedPicture(folder / "grey.tif", "", QORIMG_FILE_TIFF));
    return picture->Get();
  }
  layer::testing::TempFolder folder;
  std::unique_ptr<OpenedPicture> picture;
};

TEST_F(TiffGreyBandsTest, OneToOneGivesBlackForBlackPixels) {
  const Bilevel image = MakeTestDrawing(37, 11, 2);
  QORIMG_PICTURE* tiff = Open(image);
  Rendering out = Render(tiff, {0, 0, 37, 11}, 37, 11);
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 37; ++x) ASSERT_EQ(out.levels[y][x], image.At(x, y) ? 4 : 0) << x << "," << y;
  std::vector<PALETTEENTRY> palette = PaletteEntries(tiff);
  ASSERT_EQ(palette.size(), 5u);
  EXPECT_EQ(palette[2].peRed, 102);
}

// Halving both ways: each output pixel is the share of black among four.
TEST_F(TiffGreyBandsTest, ReductionGivesTheShareOfBlack) {
  // Halving 4 x 2 to 2 x 1: the left output pixel covers one black pixel of four and gives level
  // 1, the right covers three and gives 3.
  Bilevel image(4, 2);
  image.At(0, 0) = 1;                                    // one of four
  image.At(2, 0) = image.At(3, 0) = image.At(2, 1) = 1;  // three of four
  Rendering out = Render(Open(image), {0, 0, 4, 2}, 2, 1);
  EXPECT_EQ(out.levels[0][0], 1);
  EXPECT_EQ(out.levels[0][1], 3);
}

// The 4 x 2 source part at (4, 6) is doubled to 8 x 4. Pixel (5, 6) is offset (1, 0) in the part,
// so it fills output columns 2 to 3 of rows 0 to 1, and the pixels beside that block stay white.
TEST_F(TiffGreyBandsTest, EnlargementRepeatsSourcePixelsAndPartsStartAtTheirCorner) {
  Bilevel image(8, 8);
  image.At(5, 6) = 1;
  Rendering out = Render(Open(image), {4, 6, 8, 8}, 8, 4);  // twice the source part
  EXPECT_EQ(out.levels[0][2], 4);
  EXPECT_EQ(out.levels[1][3], 4);
  EXPECT_EQ(out.levels[0][4], 0);
  EXPECT_EQ(out.levels[2][2], 0);
}

// The share of black among the source pixels of each output pixel, counted
// pixel by pixel: source position i of n covers i * size / n up to
// (i + 1) * size / n, at least one pixel.
std::vector<std::vector<int>> Reference(const Bilevel& image, RECT source, LONG width, LONG height) {
  // For example, i = 1 of n = 3 over size 10 covers 3 up to 6. When enlarging, i = 0 of n = 8 over
  // size 4 would end at 0, so the max widens it to one pixel.
  auto span = [](LONG i, LONG n, LONG size) {
    const LONG first = static_cast<LONG>(static_cast<long long>(i) * size / n);
    const LONG end = static_cast<LONG>(static_cast<long long>(i + 1) * size / n);
    return std::make_pair(first, std::max<LONG>(first + 1, end));
  };
  std::vector<std::vector<int>> levels(height, std::vector<int>(width));
  for (LONG r = 0; r < height; ++r)
    for (LONG c = 0; c < width; ++c) {
      const auto rows = span(r, height, source.bottom - source.top), cols = span(c, width, source.right - source.left);
      long black = 0;
      for (LONG y = rows.first; y < rows.second; ++y)
        for (LONG x = cols.first; x < cols.second; ++x) black += image.At(source.left + x, source.top + y);
      // Levels round down: 3 black of 4 gives 3, while 3 black of 6 gives 2.
      levels[r][c] = static_cast<int>(black * 4 / ((rows.second - rows.first) * (cols.second - cols.first)));
    }
  return levels;
}

struct ScaleCase {
  const char* what;
  RECT source;
  LONG width, height;
};

TEST_F(TiffGreyBandsTest, EveryScaleAgreesWithCountingPixelByPixel) {
  Bilevel image = MakeTestDrawing(203, 97, 6);
  // Each dot clears its 3 x 3 surroundings and then sets its centre, leaving lone black pixels
  // that reductions must still count.
  for (POINT dot : {POINT{20, 8}, POINT{25, 12}, POINT{33, 20}, POINT{150, 50}}) {  // single black pixels
    for (int y = dot.y - 1; y <= dot.y + 1; ++y)
      for (int x = dot.x - 1; x <= dot.x + 1; ++x) image.At(x, y) = 0;
    image.At(dot.x, dot.y) = 1;
  }
  QORIMG_PICTURE* tiff = Open(image);
  const ScaleCase cases[] = {
      {"reduced by an uneven factor", {0, 0, 203, 97}, 61, 29},
      {"reduced across, enlarged down", {0, 0, 203, 97}, 50, 150},
      {"enlarged by an uneven factor", {17, 5, 40, 30}, 71, 53},
      {"a part at its own size", {100, 40, 203, 97}, 103, 57},
      {"one output pixel", {0, 0, 203, 97}, 1, 1},
  };
  for (const ScaleCase& c : cases) {
    const auto expected = Reference(image, c.source, c.width, c.height);
    std::set<int> levels;
    for (const auto& row : expected) levels.insert(row.begin(), row.end());
    // Apart from the 1 x 1 case, the expected part must hold white and some other level, so an
    // empty part cannot pass by chance.
    EXPECT_TRUE(c.width == 1 || (levels.count(0) && levels.size() > 1)) << c.what << ": the part shows nothing";
    EXPECT_TRUE(Render(tiff, c.source, c.width, c.height).levels == expected) << c.what;
  }
}

// The work and the memory of a rendering follow the output and the codes
// the file holds, not the width the picture claims: 200 million source
// columns onto 800 cost what 64 do.
TEST_F(TiffGreyBandsTest, AClaimedWidthCostsNoMoreThanTheOutput) {
  QORIMG_PICTURE* tiff = Open(MakeTestDrawing(64, 48, 4));
  const layer::testing::ChildCost cost = layer::testing::MeasureInChild([tiff] {
    // The claimed width is set only inside the measured call, so the picture's real codes stay
    // those of the 64 x 48 drawing.
    tiff->nTiffWidth = 200000000;
    LONG rows = 0;
    const int painted = RenderTiffGreyBands(tiff, {0, 0, tiff->nTiffWidth, tiff->nTiffHeight}, 800, 600,
                                            [&](const GreyBand& band) {
                                              rows += band.rows;
                                              return true;
                                            });
    // Success needs a return of 1 and bands covering all 600 output rows.
    return painted == 1 && rows == 600 ? 0 : 1;
  });
  EXPECT_TRUE(layer::testing::EndedCheaply(cost));
}

TEST(GreyBandRows, BandsFitSixtyFourThousandBytesAndHoldAtLeastOneRow) {
  // Even a row as wide as 200000 output pixels still gets a band of one row.
  EXPECT_EQ(GreyBandRows(1000, 500), 64);
  EXPECT_EQ(GreyBandRows(100, 30), 29);
  EXPECT_EQ(GreyBandRows(100, 1), 1);
  EXPECT_EQ(GreyBandRows(200000, 50), 1);
}

TEST_F(TiffGreyBandsTest, EveryOutputRowLiesInOneBand) {
  // 150 output rows at width 1000 come as bands of 64, 64 and 22 rows, and no pixel stays
  // unwritten.
  Rendering out = Render(Open(MakeTestDrawing(300, 200)), {0, 0, 300, 200}, 1000, 150);
  EXPECT_EQ(out.bandRows, (std::vector<LONG>{64, 64, 22}));
  for (const auto& row : out.levels) EXPECT_EQ(std::count(row.begin(), row.end(), -1), 0);
}

}  // namespace
