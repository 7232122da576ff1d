// Damaged and hostile picture files: flipped bytes, cut files and huge values
// in every field fail with an error code or decode to something, but never
// crash, read outside the file or allocate without bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "imaging/picture/tests/PictureTestSupport.h"
#include "imaging/picture/TiffGreyBands.h"
#include "imaging/testing/TiffWriter.h"
#include "testing/ChildCost.h"

using namespace picture_tests;
using namespace imaging::testing;

namespace {

// 64 MiB. Decoding is skipped for any picture whose bitmap would be larger, so the test itself
// never allocates without bound.
constexpr std::size_t kLargestTarget = 64 << 20;

// The generator is seeded, so every round's damage is the same on each run. A cut always leaves a
// shorter file, possibly an empty one.
std::string Damage(std::string bytes, std::mt19937& random) {
  if (bytes.empty()) return bytes;
  switch (random() % 4) {
    case 0:  // cut
      bytes.resize(random() % bytes.size());
      break;
    case 1:  // a few flipped bits
      for (int i = 1 + random() % 8; i > 0; --i)
        bytes[random() % bytes.size()] ^= static_cast<char>(1 << (random() % 8));
      break;
    case 2: {  // a huge or negative value over some field near the start
      // The replaced field starts within the first 400 bytes, or anywhere in a shorter file.
      std::size_t at = random() % std::min<std::size_t>(bytes.size(), 400);
      const char* values[] = {"\xFF\xFF\xFF\xFF", "\x00\x00\x00\x80", "\xFF\x7F\xFF\x7F", "\x00\x00\x00\x00"};
      // As many bytes are written as are replaced, up to 4 and fewer at the very end, so the file
      // keeps its size.
      bytes.replace(at, std::min<std::size_t>(4, bytes.size() - at), values[random() % 4],
                    std::min<std::size_t>(4, bytes.size() - at));
      break;
    }
    default:  // random bytes anywhere
      for (int i = 1 + random() % 32; i > 0; --i) bytes[random() % bytes.size()] = static_cast<char>(random());
  }
  return bytes;
}

// Only that decoding returns without crashing matters, so the results are ignored. The TIFF target
// is 48 bytes plus WIDTHBYTES rows, as in DecodeTiff. The DRF stride rounds the width up to 16, so
// 33 becomes 48.
void DecodeWhatLoaded(QORIMG_PICTURE* picture, bool tiff) {
  if (tiff) {
    const std::size_t size = 48 + WIDTHBYTES(static_cast<std::size_t>(picture->nTiffWidth)) * picture->nTiffHeight;
    if (size > kLargestTarget) return;
    std::vector<BYTE> target(size);
    QORIMG_DecodeTIFF2DIB(picture, target.data());
    return;
  }
  WORD bits = 0, colours = 0;
  if (!QORIMG_GetDRFColorInfo(picture, &bits, &colours)) return;
  const std::size_t stride = (picture->nDrfWidth + 15) / 16 * 16;
  const std::size_t size = 40 + 4 * colours + stride * bits / 8 * picture->nDrfHeight;
  if (size > kLargestTarget) return;
  std::vector<BYTE> target(size);
  QORIMG_DecodeDRF2DIB(picture, target.data());
}

// 300 rounds take the fixtures in turn, and each round overwrites the same file name with freshly
// damaged bytes.
void RunDamaged(const std::vector<std::string>& fixtures, bool tiff, const std::set<int>& errors, unsigned seed) {
  layer::testing::TempFolder folder;
  std::mt19937 random(seed);
  for (int round = 0; round < 300; ++round) {
    const std::string& fixture = fixtures[round % fixtures.size()];
    folder.Write("damaged", Damage(fixture, random));
    OpenedPicture picture(tiff ? folder / "damaged" : "", tiff ? "" : folder / "damaged",
                          tiff ? QORIMG_FILE_TIFF : QORIMG_FILE_DRF);
    // The code compared is 1 - Error(), so a last error of 1 gives 0. A refused open must give a
    // listed code, while an opened picture may also give 0.
    const int error = 1 - picture.Error();
    if (!picture.Get()) {
      EXPECT_TRUE(errors.count(error)) << "error " << error << " in round " << round;
      continue;
    }
    EXPECT_TRUE(error == 0 || errors.count(error)) << "error " << error << " in round " << round;
    DecodeWhatLoaded(picture.Get(), tiff);
  }
}

// Eight fixtures: types 5 to 8, each plain at 90 x 30 and with compressed rasters at 33 x 17, all
// carrying two hotspots.
TEST(DamagedFiles, DrfReaderFailsWithItsErrorsOnly) {
  std::vector<std::string> fixtures;
  DrfOptions compressed;
  compressed.compressedRasters = true;
  std::vector<DrfHotspot> spots = {{"A", "a", 1, 2, 9, 9, 1}, {"B", "b", 4, 4, 12, 11, 1}};
  for (int type : {5, 6, 7, 8}) {
    fixtures.push_back(WriteDrfFile(MakeDrfTestPicture(type, 90, 30, type), spots));
    fixtures.push_back(WriteDrfFile(MakeDrfTestPicture(type, 33, 17, type), spots, compressed));
  }
  // Flag 0x10 and the other raster kind may be switched on by the damage.
  RunDamaged(fixtures, false, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18, 19}, 8);
}

// One little-endian fixture with rowsPerStrip 0, and one big-endian fixture with 6 rows per strip.
TEST(DamagedFiles, TiffReaderFailsWithItsErrorsOnly) {
  std::vector<std::string> fixtures;
  TiffOptions options;
  options.hotspots = {{1, 2, 3, 4, "A-1", "x", 0}, {5, 6, 7, 8, "B", "", 1}};
  for (bool big : {false, true}) {
    options.bigEndian = big;
    options.rowsPerStrip = big ? 6 : 0;
    fixtures.push_back(WriteTiff(MakeTestDrawing(120, 30, 3), options));
  }
  RunDamaged(fixtures, true, {12, 13, 15}, 9);
}

// Tiny files that claim huge pictures: each is refused, or opened and
// painted onto a window of 800 x 600 at the cost of what it holds.
TEST(DamagedFiles, HugeClaimsInTinyFilesCostLittle) {
  layer::testing::TempFolder folder;
  const DrfPicture small = MakeDrfTestPicture(6, 9, 3);
  DrfPicture huge = small;
  // 32767 on each side, while the pixel data stays that of the 9 x 3 picture.
  huge.width = huge.height = 0x7FFF;
  enum class Outcome { refused, opened, either };
  struct Case {
    const char* what;
    std::string tiff, drf;
    Outcome outcome;
  };
  // 200 million and 2000 million pass kTiffLongestSide, so those files must be refused. 65535 is
  // exactly the limit, so that file opens even though it codes only 40 rows.
  const Case cases[] = {
      {"TIFF 200 million pixels wide", Claiming(Bilevel(8, 4), 200000000, 4), "", Outcome::refused},
      {"TIFF 2000 million pixels wide and high", Claiming(Bilevel(8, 4), 2000000000, 2000000000), "",
       Outcome::refused},
      {"TIFF of the largest size, 40 rows coded", Claiming(Bilevel(8, 40), 65535, 65535), "", Outcome::opened},
      {"DRF of 32767 x 32767 pixels", "", WriteDrfFile(huge, EncodeDrfPixelData(small)), Outcome::either},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.tiff.empty()) folder.Write("huge.tif", c.tiff);
    if (!c.drf.empty()) folder.Write("huge.drf", c.drf);
    const bool tiff = !c.tiff.empty();
    // The returned value marks what went wrong: 2 means refused although it should open, 3 means
    // opened although it should be refused, and 4 means painting failed. EndedCheaply then judges
    // the measured cost.
    const layer::testing::ChildCost cost = layer::testing::MeasureInChild([&] {
      OpenedPicture picture(tiff ? folder / "huge.tif" : "", tiff ? "" : folder / "huge.drf",
                            tiff ? QORIMG_FILE_TIFF : QORIMG_FILE_DRF);
      if (!picture.Get()) return c.outcome == Outcome::opened ? 2 : 0;
      if (c.outcome == Outcome::refused) return 3;
      if (!tiff) return 0;
      // The whole claimed picture is painted onto 800 x 600, with every band accepted.
      const RECT whole{0, 0, picture->nTiffWidth, picture->nTiffHeight};
      return RenderTiffGreyBands(picture.Get(), whole, 800, 600, [](const GreyBand&) { return true; }) == 1 ? 0 : 4;
    });
    EXPECT_TRUE(layer::testing::EndedCheaply(cost));
  }
}

}  // namespace
