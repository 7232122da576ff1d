// Speed of the picture control: decoding bilevel TIFF files side by side
// with libtiff decoding the same file into the same 1-bit rows (of a file
// opened before, and with the file's open and close), over a set of
// pictures: a line drawing, plain rows, a scanned page with text and a
// halftone photograph, a mostly white page, and files that libtiff's tiffcp
// wrote anew in other strip sizes and widths (libtiff's fax2tiff cannot
// write compression 2, so none of the set comes from it). Besides: a TIFF whose strip
// table ends long before its rows, a type 6 DRF of 2000 x 1500, the repaint
// of a window showing the large TIFF fitted, and a mouse move over 600
// hotspots.
#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <random>
#include <vector>

#include "bench/Pairing.h"
#include "imaging/ByteOrder.h"
#include "imaging/testing/DrfEncoder.h"
#include "imaging/testing/LibTiffTools.h"
#include "imaging/testing/TiffWriter.h"
#include "interfaces/QridIMG.h"
#include "testing/TempFolder.h"
#include "win32/Gdi.h"
#include "win32/UserMessages.h"
#include "win32/UserWindows.h"

using namespace imaging::testing;

namespace {

// An exploded view: white paper, outlines and hatching, some filled parts.
Bilevel MakeLineDrawing(int width, int height) {
  Bilevel image(width, height);
  std::mt19937 random(42);
  for (int shape = 0; shape < 4000; ++shape) {
    int x = random() % width, y = random() % height;
    int w = 20 + random() % 400, h = 20 + random() % 300;
    bool filled = random() % 10 == 0;
    for (int row = y; row < std::min(height, y + h); ++row)
      for (int col = x; col < std::min(width, x + w); ++col)
        if (filled || row < y + 2 || row >= y + h - 2 || col < x + 2 || col >= x + w - 2 || (col - row) % 17 == 0)
          image.At(col, row) = 1;
  }
  return image;
}

// 8 x 65535 pixels with one strip of one row: a 112-byte file whose strip
// table ends after the first row (ImageLength raised in the written file).
std::string StripTableEndsEarly() {
  Bilevel row(8, 1);
  row.At(3, 0) = 1;
  TiffOptions options;
  options.rowsPerStrip = 1;
  std::string file = WriteTiff(row, options);
  auto* bytes = reinterpret_cast<std::uint8_t*>(file.data());
  const std::uint32_t directory = imaging::GetU32(bytes + 4, false);
  for (unsigned i = 0, count = imaging::GetU16(bytes + directory, false); i < count; ++i) {
    std::uint8_t* entry = bytes + directory + 2 + 12 * i;
    if (imaging::GetU16(entry, false) == 257) imaging::SetU32(entry + 8, 65535, false);
  }
  return file;
}

// A scanned page at 600 dpi: columns of text lines (letters of strokes
// and bowls with gaps between words), rules, and a halftone photograph
// (an 8 x 8 ordered dither of a shaded scene with grain), the worst case
// of the run-length code: runs of a few pixels all over.
Bilevel MakeScannedPage(int width, int height) {
  Bilevel image(width, height);
  std::mt19937 random(11);
  auto fill = [&image](int x0, int y0, int x1, int y1) {
    for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) image.At(x, y) = 1;
  };
  const int margin = width / 12, photoTop = height / 3, photoBottom = photoTop + height / 4;
  for (int line = margin; line + 50 < height - margin; line += 70) {
    if (line + 60 > photoTop && line < photoBottom) continue;
    for (int x = margin; x + 40 < width - margin;) {
      const int letters = 2 + static_cast<int>(random() % 9);
      for (int k = 0; k < letters && x + 40 < width - margin; ++k, x += 32) {
        fill(x, line + 10, x + 5, line + 50);                   // stem
        if (random() % 2) fill(x, line + 25, x + 24, line + 30);  // bar
        if (random() % 3) fill(x + 19, line + 25, x + 24, line + 50);
        if (random() % 4 == 0) fill(x, line, x + 5, line + 10);  // ascender
      }
      x += 30;  // the gap between words
    }
  }
  fill(margin, photoTop - 20, width - margin, photoTop - 16);
  static const int kBayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                   {12, 44, 4, 36, 14, 46, 6, 38},  {60, 28, 52, 20, 62, 30, 54, 22},
                                   {3, 35, 11, 43, 1, 33, 9, 41},   {51, 19, 59, 27, 49, 17, 57, 25},
                                   {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};
  for (int y = photoTop; y < photoBottom; ++y)
    for (int x = margin; x < width - margin; ++x) {
      const double shade = 0.5 + 0.35 * std::sin(x / 300.0) * std::cos(y / 220.0) + (random() % 9 - 4) / 64.0;
      image.At(x, y) = shade * 64 > kBayer[y % 8][x % 8] ? 1 : 0;
    }
  return image;
}

// A page that is white but for a frame, a title block and a few lines of
// text: most rows are one white run.
Bilevel MakeMostlyWhitePage(int width, int height) {
  Bilevel image(width, height);
  for (int x = 100; x < width - 100; ++x)
    for (int t = 0; t < 4; ++t) image.At(x, 100 + t) = image.At(x, height - 104 + t) = 1;
  for (int y = 100; y < height - 100; ++y)
    for (int t = 0; t < 4; ++t) image.At(100 + t, y) = image.At(width - 104 + t, y) = 1;
  std::mt19937 random(13);
  for (int line = 0; line < 12; ++line) {
    const int top = height - 900 + line * 60;
    for (int x = width / 2; x + 30 < width - 150; x += 34)
      if (random() % 6)
        for (int y = top; y < top + 40; ++y) image.At(x, y) = image.At(x + 1, y) = image.At(x + 2, y) = 1;
  }
  return image;
}

// One picture of the set: made by our writer, or written anew by libtiff's
// own encoder (tiffcp) in strips of other sizes.
struct TiffInput {
  std::string name;  // the benchmarks' names
  std::string path;
  int width = 0, height = 0;
};

struct Files {
  layer::testing::TempFolder folder;
  std::vector<TiffInput> tiffs;
  std::string stripTableEndsEarly, drf;

  std::string Ours(const std::string& name, const Bilevel& image, int rowsPerStrip) {
    TiffOptions options;
    options.rowsPerStrip = rowsPerStrip;
    folder.Write(name + ".tif", WriteTiff(image, options));
    tiffs.push_back({name, folder / (name + ".tif"), image.width, image.height});
    return tiffs.back().path;
  }
  void LibTiffs(const std::string& name, const std::string& from, int width, int height, int rowsPerStrip) {
    const std::string path = folder / (name + ".tif");
    if (RecodeWithLibTiff(from, path, rowsPerStrip)) tiffs.push_back({name, path, width, height});
  }

  Files() {
    std::printf("TIFF set: libtiff's fax2tiff cannot write compression 2, so no file of the set comes from it\n");
    const std::string drawing = Ours("LineDrawing", MakeLineDrawing(10000, 7000), 64);
    Ours("PlainRows", MakeTestDrawing(10000, 7000, 5), 64);
    const std::string scanned = Ours("ScannedPage", MakeScannedPage(4960, 7016), 32);
    Ours("MostlyWhitePage", MakeMostlyWhitePage(4960, 7016), 128);
    const std::string narrow = folder / "narrow.tif";
    folder.Write("narrow.tif", WriteTiff(MakeScannedPage(2481, 3508)));
    LibTiffs("LineDrawingByTiffcpRowStrips", drawing, 10000, 7000, 1);
    LibTiffs("ScannedPageByTiffcpOneStrip", scanned, 4960, 7016, 100000);
    LibTiffs("Page2481WideByTiffcp17RowStrips", narrow, 2481, 3508, 17);

    folder.Write("early.tif", StripTableEndsEarly());
    stripTableEndsEarly = folder / "early.tif";

    DrfPicture picture(6, 2000, 1500);
    std::mt19937 random(7);
    for (int shape = 0; shape < 600; ++shape) {
      int x = random() % 2000, y = random() % 1500, w = 10 + random() % 200, h = 10 + random() % 150;
      std::uint8_t colour = static_cast<std::uint8_t>(1 + random() % 239);
      for (int row = y; row < std::min(1500, y + h); ++row)
        for (int col = x; col < std::min(2000, x + w); ++col) picture.At(col, row) = colour;
    }
    picture.colours.resize(240, {1, 2, 3});
    folder.Write("picture.drf", WriteDrfFile(picture));
    drf = folder / "picture.drf";
  }
};

const Files& Fixtures() {
  static Files files;
  return files;
}

std::size_t OurSize(const TiffInput& tiff) { return 48 + WIDTHBYTES(tiff.width) * tiff.height; }
std::size_t LibTiffSize(const TiffInput& tiff) { return static_cast<std::size_t>(tiff.width + 7) / 8 * tiff.height; }

// Our 1-bit bitmap of the whole picture of an open file (rows bottom-up,
// 4-byte aligned).
bool DecodeOpened(QORIMG_PICTURE* picture, std::vector<BYTE>& target) {
  return picture && QORIMG_DecodeTIFF2DIB(picture, target.data());
}

QORIMG_PICTURE* OpenOurs(const std::string& path, HWND window) {
  return QORIMG_OpenImage(window, 0, nullptr, path.c_str(), "", 1, QORIMG_FILE_TIFF, 0);
}

// The same with the file's open and close.
bool DecodeOurs(const std::string& path, std::vector<BYTE>& target, HWND window) {
  QORIMG_PICTURE* picture = OpenOurs(path, window);
  const bool decoded = DecodeOpened(picture, target);
  QORIMG_UnloadPicture(window, picture);
  return decoded;
}

// libtiff's rows of the whole picture of an open file (top-down, 1-byte
// aligned).
bool DecodeStripsLibTiff(TIFF* tiff, std::vector<BYTE>& target) {
  const tsize_t stripSize = TIFFStripSize(tiff);
  BYTE* at = target.data();
  for (tstrip_t strip = 0; strip < TIFFNumberOfStrips(tiff); ++strip) {
    const tsize_t got = TIFFReadEncodedStrip(tiff, strip, at, stripSize);
    if (got < 0) return false;
    at += got;
  }
  return true;
}

// The same with the file's open and close.
bool DecodeLibTiff(const std::string& path, std::vector<BYTE>& target) {
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (!tiff) return false;
  const bool decoded = DecodeStripsLibTiff(tiff, target);
  TIFFClose(tiff);
  return decoded;
}

// Both decoders give the same pixels, the last byte of a row up to its width.
bool SameRows(const TiffInput& tiff) {
  std::vector<BYTE> ours(OurSize(tiff)), theirs(LibTiffSize(tiff));
  if (!DecodeOurs(tiff.path, ours, reinterpret_cast<HWND>(4)) || !DecodeLibTiff(tiff.path, theirs)) return false;
  const std::size_t bytes = static_cast<std::size_t>(tiff.width + 7) / 8;
  const BYTE lastMask = static_cast<BYTE>(0xFF << ((8 - tiff.width % 8) % 8));
  for (int y = 0; y < tiff.height; ++y) {
    const BYTE* a = ours.data() + 48 + WIDTHBYTES(tiff.width) * (tiff.height - 1 - y);
    const BYTE* b = theirs.data() + bytes * y;
    if (std::memcmp(a, b, bytes - 1) != 0 || ((a[bytes - 1] ^ b[bytes - 1]) & lastMask) != 0) return false;
  }
  return true;
}

const TiffInput* Find(const std::string& name) {
  for (const TiffInput& tiff : Fixtures().tiffs)
    if (tiff.name == name) return &tiff;
  return nullptr;
}

// The picture, its pixels the same on both sides; null (and the run
// skipped) otherwise.
const TiffInput* Checked(benchmark::State& state, const std::string& name) {
  QORIMG_ShowErrorMessages(0);
  TIFFSetWarningHandler(nullptr);
  const TiffInput* tiff = Find(name);
  if (!tiff) state.SkipWithError("the picture was not written (tiffcp of libtiff-tools missing?)");
  else if (!SameRows(*tiff)) state.SkipWithError("the decoders disagree");
  else return tiff;
  return nullptr;
}

void TimeOpenDecodeCloseOurs(benchmark::State& state, const std::string& name) {
  const TiffInput* tiff = Checked(state, name);
  if (!tiff) return;
  std::vector<BYTE> target(OurSize(*tiff));
  for (auto _ : state) {
    if (!DecodeOurs(tiff->path, target, reinterpret_cast<HWND>(1))) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(target.data());
  }
}

void TimeOpenDecodeCloseLibTiff(benchmark::State& state, const std::string& name) {
  const TiffInput* tiff = Checked(state, name);
  if (!tiff) return;
  std::vector<BYTE> target(LibTiffSize(*tiff));
  for (auto _ : state) {
    if (!DecodeLibTiff(tiff->path, target)) state.SkipWithError("libtiff decode failed");
    benchmark::DoNotOptimize(target.data());
  }
}

// The decode alone, of a file opened before.
void TimeDecodeOurs(benchmark::State& state, const std::string& name) {
  const TiffInput* tiff = Checked(state, name);
  if (!tiff) return;
  std::vector<BYTE> target(OurSize(*tiff));
  const HWND window = reinterpret_cast<HWND>(6);
  QORIMG_PICTURE* picture = OpenOurs(tiff->path, window);
  for (auto _ : state) {
    if (!DecodeOpened(picture, target)) {
      state.SkipWithError("decode failed");
      break;
    }
    benchmark::DoNotOptimize(target.data());
  }
  QORIMG_UnloadPicture(window, picture);
}

void TimeDecodeLibTiff(benchmark::State& state, const std::string& name) {
  const TiffInput* tiff = Checked(state, name);
  if (!tiff) return;
  std::vector<BYTE> target(LibTiffSize(*tiff));
  TIFF* opened = TIFFOpen(tiff->path.c_str(), "r");
  for (auto _ : state) {
    if (!opened || !DecodeStripsLibTiff(opened, target)) {
      state.SkipWithError("libtiff decode failed");
      break;
    }
    benchmark::DoNotOptimize(target.data());
  }
  if (opened) TIFFClose(opened);
}

// Each picture of the set, paired beside libtiff: the decode of an open file
// and the open, decode and close. The set is named here, ahead of the files.
const bool kTiffsPaired = [] {
  const char* names[] = {"LineDrawing",     "PlainRows",   "ScannedPage", "MostlyWhitePage",
                         "LineDrawingByTiffcpRowStrips", "ScannedPageByTiffcpOneStrip",
                         "Page2481WideByTiffcp17RowStrips"};
  using Body = void (*)(benchmark::State&, const std::string&);
  const std::pair<const char*, std::pair<Body, Body>> kinds[] = {
      {"TiffDecode", {TimeDecodeOurs, TimeDecodeLibTiff}},
      {"TiffOpenDecodeClose", {TimeOpenDecodeCloseOurs, TimeOpenDecodeCloseLibTiff}}};
  for (const auto& [kind, bodies] : kinds)
    for (const std::string name : names) {
      const std::string ours = std::string(kind) + "Ours/" + name, peer = std::string(kind) + "LibTiff/" + name;
      benchmark::RegisterBenchmark(ours.c_str(), bodies.first, name)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(peer.c_str(), bodies.second, name)->Unit(benchmark::kMillisecond);
      bench::Pair(std::string("TIFF ") + (kind == std::string("TiffDecode") ? "decode, " : "open+decode+close, ") + name,
                  ours, peer);
    }
  return true;
}();

// The rows that no strip holds come out white at no cost of their own.
void BM_TiffStripTableEndsEarly(benchmark::State& state) {
  QORIMG_ShowErrorMessages(0);
  std::vector<BYTE> target(48 + WIDTHBYTES(8) * 65535);
  HWND window = reinterpret_cast<HWND>(5);
  for (auto _ : state) {
    if (!DecodeOurs(Fixtures().stripTableEndsEarly, target, window)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(target.data());
  }
}

void BM_DrfType6Decode(benchmark::State& state) {
  QORIMG_ShowErrorMessages(0);
  std::vector<BYTE> target(40 + 4 * 240 + 2000 * 1500);
  HWND window = reinterpret_cast<HWND>(2);
  QORIMG_PICTURE* picture = QORIMG_OpenImage(window, 0, nullptr, "", Fixtures().drf.c_str(), 0, QORIMG_FILE_DRF, 0);
  if (!picture) state.SkipWithError("open failed");
  for (auto _ : state) {
    if (!QORIMG_DecodeDRF2DIB(picture, target.data())) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(target.data());
  }
  QORIMG_UnloadPicture(window, picture);
}

void BM_DrfType6OpenAndDecode(benchmark::State& state) {
  QORIMG_ShowErrorMessages(0);
  std::vector<BYTE> target(40 + 4 * 240 + 2000 * 1500);
  HWND window = reinterpret_cast<HWND>(3);
  for (auto _ : state) {
    QORIMG_PICTURE* picture = QORIMG_OpenImage(window, 0, nullptr, "", Fixtures().drf.c_str(), 0, QORIMG_FILE_DRF, 0);
    if (!picture || !QORIMG_DecodeDRF2DIB(picture, target.data())) state.SkipWithError("decode failed");
    QORIMG_UnloadPicture(window, picture);
    benchmark::DoNotOptimize(target.data());
  }
}

// One decode of the line drawing, the file already loaded: what a repaint
// of the fitted picture is measured against.
void BM_TiffLineDrawingDecodeOnce(benchmark::State& state) { TimeDecodeOurs(state, "LineDrawing"); }

LRESULT CALLBACK PictureProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* picture = reinterpret_cast<QORIMG_PICTURE*>(GetWindowLongPtr(window, GWLP_USERDATA));
  if (picture && QORIMG_OnMessage(window, message, wParam, lParam, picture)) return 0;
  return DefWindowProc(window, message, wParam, lParam);
}

// A child window of 1600 x 1200 that hands its messages to the picture.
struct PictureWindow {
  HWND frame = nullptr, window = nullptr;
  QORIMG_PICTURE* picture = nullptr;
  explicit PictureWindow(const std::string& tiff) {
    QORIMG_ShowErrorMessages(0);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = PictureProcedure;
    windowClass.lpszClassName = "PictureBenchWindow";
    RegisterClass(&windowClass);
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.lpszClassName = "PictureBenchFrame";
    RegisterClass(&windowClass);
    frame = CreateWindowEx(0, "PictureBenchFrame", "", WS_POPUP | WS_VISIBLE, 0, 0, 1600, 1200, nullptr, nullptr,
                           nullptr, nullptr);
    window = CreateWindowEx(0, "PictureBenchWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 1600, 1200, frame, nullptr,
                            nullptr, nullptr);
    picture = QORIMG_LoadPicture(window, 0, nullptr, tiff.c_str(), "", QORIMG_DISPLAY_FITTED, QORIMG_FILE_TIFF, 0);
    SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(picture));
    layer::PumpUntilIdle();
  }
  ~PictureWindow() {
    QORIMG_UnloadPicture(window, picture);
    DestroyWindow(frame);
  }
};

void BM_RepaintFittedLineDrawing(benchmark::State& state) {
  PictureWindow shown(Find("LineDrawing")->path);
  if (!shown.picture) state.SkipWithError("load failed");
  for (auto _ : state) {
    InvalidateRect(shown.window, nullptr, FALSE);
    UpdateWindow(shown.window);
  }
}

// 600 hotspots in a grid of 30 x 20 cells; the mouse goes from one to the
// next, so that each move takes one frame away and draws another.
void BM_MouseMoveOver600Hotspots(benchmark::State& state) {
  static layer::testing::TempFolder folder;
  TiffOptions options;
  for (int i = 0; i < 600; ++i) {
    const int x = (i % 30) * 53, y = (i / 30) * 60;
    options.hotspots.push_back({static_cast<std::uint16_t>(x + 2), static_cast<std::uint16_t>(y + 2), 48, 55,
                                std::to_string(i), ""});
  }
  folder.Write("blank.tif", WriteTiff(Bilevel(1600, 1200), options));
  PictureWindow shown(folder / "blank.tif");
  if (!shown.picture || QORIMG_GetHotspotCount(shown.picture) != 600) state.SkipWithError("load failed");
  LONG spot = 0;
  for (auto _ : state) {
    spot = (spot + 37) % 600;
    const LPARAM at = MAKELPARAM((spot % 30) * 53 + 25, (spot / 30) * 60 + 30);
    QORIMG_OnMessage(shown.window, WM_MOUSEMOVE, 0, at, shown.picture);
  }
  if (QORIMG_GetHotspotNr(shown.picture, nullptr, nullptr) != spot) state.SkipWithError("hover missed");
}

}  // namespace

BENCHMARK(BM_TiffStripTableEndsEarly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrfType6Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrfType6OpenAndDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TiffLineDrawingDecodeOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintFittedLineDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MouseMoveOver600Hotspots)->Unit(benchmark::kMicrosecond);
