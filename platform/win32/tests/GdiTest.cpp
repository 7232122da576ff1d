/*
 * Tests the layer's GDI calls. It covers selecting and deleting objects, clips and viewport
 * origins, the raster operations of BitBlt and StretchBlt, and monochrome bitmaps. It also covers
 * device-independent bitmaps of several depths and directions, palettes, window and paint
 * contexts, a window's waiting update region, and objects once deleted. Most tests draw into a
 * MemoryCanvas, which reads white when fresh, and check pixels through GetPixel. The window tests
 * read the window's own canvas through layer::WindowOf, where white is 0xFFFFFFFF and black
 * 0xFF000000.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "MessageLog.h"
#include "testing/MemoryCanvas.h"
#include "win32/Gdi.h"
#include "win32/GdiObjects.h"

namespace {

using Canvas = layer::testing::MemoryCanvas;

// A device-independent bitmap built in memory: header, colour table, rows.
struct Dib {
  // A BITMAPINFOHEADER followed by the colour table; Info() points into it.
  std::vector<BYTE> header;
  // The pixel rows, each padded to a whole DWORD.
  std::vector<BYTE> bits;
  // A negative height makes the picture top-down. Each row takes WIDTHBYTES(width * bitCount)
  // bytes: 3 pixels at 24 bits are 72 bits, or 9 bytes, padded to 12, and 11 pixels at 1 bit take
  // 4 bytes.
  Dib(int width, int height, int bitCount, std::vector<RGBQUAD> colours) {
    header.resize(sizeof(BITMAPINFOHEADER) + colours.size() * sizeof(RGBQUAD));
    // biClrUsed is the size of the given table; biSizeImage may stay 0 for BI_RGB.
    BITMAPINFOHEADER h{sizeof(BITMAPINFOHEADER), width, height, 1, static_cast<WORD>(bitCount), BI_RGB, 0, 0, 0,
                       static_cast<DWORD>(colours.size()), 0};
    std::memcpy(header.data(), &h, sizeof h);
    if (!colours.empty()) std::memcpy(header.data() + sizeof h, colours.data(), colours.size() * sizeof(RGBQUAD));
    bits.assign(static_cast<std::size_t>(WIDTHBYTES(width * bitCount) * std::abs(height)), 0);
  }
  // Points into header, so a pointer taken before header is resized is stale; the palette test
  // calls it again after resizing.
  BITMAPINFO* Info() { return reinterpret_cast<BITMAPINFO*>(header.data()); }
  // The row at memory index stored: in a bottom-up picture (positive height) row 0 is the bottom
  // line, in a top-down one it is the top.
  BYTE* StoredRow(int stored) { return bits.data() + static_cast<std::size_t>(WIDTHBYTES(Info()->bmiHeader.biWidth * Info()->bmiHeader.biBitCount)) * stored; }
};

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);

}  // namespace

TEST(Gdi, ObjectsAreSelectedAndDeletedAsOnThePlatform) {
  Canvas canvas(4, 4);
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
  // SelectObject gives back what was selected before.
  HGDIOBJ oldPen = SelectObject(canvas.dc, pen);
  EXPECT_EQ(oldPen, GetStockObject(BLACK_PEN));  // a fresh context has the black pen
  EXPECT_EQ(SelectObject(canvas.dc, oldPen), pen);
  EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
  LOGPEN log;
  ASSERT_EQ(GetObject(pen, sizeof log, &log), static_cast<int>(sizeof log));
  EXPECT_EQ(log.lopnWidth.x, 2);
  EXPECT_TRUE(DeleteObject(pen));
  // A pen already deleted cannot be deleted again.
  EXPECT_FALSE(DeleteObject(pen));
  // Deleting a stock object reports success, yet the object remains and still answers
  // GetObjectType.
  EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));  // stock objects stay
  EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), static_cast<DWORD>(OBJ_BRUSH));

  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  SelectObject(canvas.dc, brush);
  // The brush is still selected while deleted; the test expects PATCOPY to paint with it
  // afterwards.
  DeleteObject(brush);  // still selected: the context keeps drawing with it
  EXPECT_TRUE(PatBlt(canvas.dc, 0, 0, 1, 1, PATCOPY));
  EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(1, 2, 3));
  // A handle the layer never gave out selects nothing and gives nullptr.
  EXPECT_EQ(SelectObject(canvas.dc, reinterpret_cast<HGDIOBJ>(0x1234)), nullptr);
}

TEST(Gdi, FillsAndInversionsRespectTheClip) {
  Canvas canvas(10, 10);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // The clip runs from 2 up to, but not including, 6 on both axes.
  IntersectClipRect(canvas.dc, 2, 2, 6, 6);
  RECT box;
  EXPECT_EQ(GetClipBox(canvas.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.right, 6);
  RECT all{0, 0, 10, 10};
  FillRect(canvas.dc, &all, red);
  EXPECT_EQ(GetPixel(canvas.dc, 2, 2), RGB(255, 0, 0));
  // Outside the clip GetPixel gives CLR_INVALID even though the pixel exists. Once
  // SelectClipRgn(nullptr) drops the clip, (1,1) and (6,6) read white: FillRect did not reach
  // them.
  EXPECT_EQ(GetPixel(canvas.dc, 1, 1), CLR_INVALID);  // outside the clip
  SelectClipRgn(canvas.dc, nullptr);
  EXPECT_EQ(GetPixel(canvas.dc, 1, 1), kWhite);
  EXPECT_EQ(GetPixel(canvas.dc, 6, 6), kWhite);
  RECT visible{5, 5, 8, 8}, hidden{20, 20, 30, 30};
  // Without a clip, a rectangle partly on the 10 x 10 canvas is visible; one wholly off it is not.
  EXPECT_TRUE(RectVisible(canvas.dc, &visible));
  EXPECT_FALSE(RectVisible(canvas.dc, &hidden));

  SetViewportOrgEx(canvas.dc, 3, 0, nullptr);  // logical 0 is device 3
  RECT one{0, 0, 1, 1};
  // Inverts white at device (3,0) to black; GetPixel reads it there after the origin is reset, so
  // it takes device coordinates.
  InvertRect(canvas.dc, &one);
  SetViewportOrgEx(canvas.dc, 0, 0, nullptr);
  EXPECT_EQ(GetPixel(canvas.dc, 3, 0), kBlack);
  DeleteObject(red);
}

TEST(Gdi, BitBlockOperationsMixSourceAndDestination) {
  struct Case {
    DWORD rop;
    COLORREF expected;
  } cases[] = {{SRCCOPY, RGB(0xF0, 0x0F, 0x33)},
               {SRCINVERT, RGB(0xF0 ^ 0x3C, 0x0F ^ 0x3C, 0x33 ^ 0x3C)},
               {SRCAND, RGB(0xF0 & 0x3C, 0x0F & 0x3C, 0x33 & 0x3C)},
               {SRCPAINT, RGB(0xF0 | 0x3C, 0x0F | 0x3C, 0x33 | 0x3C)},
               {DSTINVERT, RGB(0xFF - 0x3C, 0xFF - 0x3C, 0xFF - 0x3C)},
               {NOTSRCCOPY, RGB(0x0F, 0xF0, 0xCC)},
               {BLACKNESS, kBlack},
               {WHITENESS, kWhite}};
  Canvas source(2, 2);
  HBRUSH colour = CreateSolidBrush(RGB(0xF0, 0x0F, 0x33));
  RECT all{0, 0, 2, 2};
  FillRect(source.dc, &all, colour);
  for (const Case& c : cases) {
    // A fresh target for each case, so every operation meets the same grey.
    Canvas target(2, 2);
    HBRUSH grey = CreateSolidBrush(RGB(0x3C, 0x3C, 0x3C));
    FillRect(target.dc, &all, grey);
    // Mixes one pixel, source (0,0) onto target (1,1), so the check at (0,0) shows that nothing
    // beyond the block changed.
    EXPECT_TRUE(BitBlt(target.dc, 1, 1, 1, 1, source.dc, 0, 0, c.rop));
    EXPECT_EQ(GetPixel(target.dc, 1, 1), c.expected) << std::hex << c.rop;
    EXPECT_EQ(GetPixel(target.dc, 0, 0), RGB(0x3C, 0x3C, 0x3C)) << "outside the block";
    DeleteObject(grey);
  }
  DeleteObject(colour);
}

TEST(Gdi, CopyingTwiceWithSourceInvertLeavesTheTargetAsBefore) {
  Canvas target(20, 20), mark(8, 8);
  for (int i = 0; i < 20; ++i) SetPixel(target.dc, i, i, RGB(i * 10, 255 - i * 10, 77));
  auto before = target.Pixels();
  // The mark is black with a white 4 x 4 inside. XOR with black leaves a pixel and XOR with white
  // inverts it, so two blits give x ^ m ^ m = x for every pixel.
  PatBlt(mark.dc, 0, 0, 8, 8, BLACKNESS);
  RECT inner{2, 2, 6, 6};
  FillRect(mark.dc, &inner, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  BitBlt(target.dc, 5, 5, 8, 8, mark.dc, 0, 0, SRCINVERT);
  EXPECT_NE(target.Pixels(), before);
  BitBlt(target.dc, 5, 5, 8, 8, mark.dc, 0, 0, SRCINVERT);
  EXPECT_EQ(target.Pixels(), before);
}

TEST(Gdi, ShrinkingKeepsBlackLinesInBlackOnWhiteMode) {
  Canvas source(40, 40);
  // At x 17; shrinking 40 to 10 takes 4 source columns into one, so target column 4 stands for
  // columns 16 to 19.
  for (int y = 0; y < 40; ++y) SetPixel(source.dc, 17, y, kBlack);  // a one-pixel line
  struct Case {
    int mode;
    bool lineKept;
  } cases[] = {{BLACKONWHITE, true}, {COLORONCOLOR, false}, {HALFTONE, true}};
  for (const Case& c : cases) {
    Canvas target(10, 10);
    SetStretchBltMode(target.dc, c.mode);
    StretchBlt(target.dc, 0, 0, 10, 10, source.dc, 0, 0, 40, 40, SRCCOPY);
    COLORREF pixel = GetPixel(target.dc, 4, 5);
    EXPECT_EQ(pixel != kWhite, c.lineKept) << c.mode;
  }
  // A negative width mirrors.
  Canvas mirrored(40, 40);
  // A destination at x 39 with width -40 mirrors, so source column 17 lands at 39 - 17 = 22.
  StretchBlt(mirrored.dc, 39, 0, -40, 40, source.dc, 0, 0, 40, 40, SRCCOPY);
  EXPECT_EQ(GetPixel(mirrored.dc, 22, 3), kBlack);
  EXPECT_EQ(GetPixel(mirrored.dc, 17, 3), kWhite);
}

TEST(Gdi, MonochromeBitmapsTakeTheContextsColours) {
  HDC mono = CreateCompatibleDC(nullptr);
  HBITMAP bits = CreateCompatibleBitmap(mono, 2, 1);  // a fresh memory context makes monochrome bitmaps
  BITMAP info;
  GetObject(bits, sizeof info, &info);
  EXPECT_EQ(info.bmBitsPixel, 1);
  SelectObject(mono, bits);
  struct Case {
    COLORREF asked, stored;
  } cases[] = {{RGB(200, 200, 200), kWhite}, {RGB(50, 60, 70), kBlack}, {RGB(255, 255, 0), kWhite}};
  // Yellow (255,255,0) is nearer white, while (50,60,70) is nearer black.
  for (const Case& c : cases) {
    HBRUSH brush = CreateSolidBrush(c.asked);
    RECT one{0, 0, 1, 1};
    FillRect(mono, &one, brush);
    EXPECT_EQ(GetPixel(mono, 0, 0), c.stored) << std::hex << c.asked;  // the nearer of black and white
    DeleteObject(brush);
  }
  // Pixel 0 is black, pixel 1 white.
  PatBlt(mono, 0, 0, 2, 1, BLACKNESS);
  SetPixel(mono, 1, 0, kWhite);
  Canvas target(2, 1);
  SetTextColor(target.dc, RGB(255, 0, 0));
  SetBkColor(target.dc, RGB(0, 0, 255));
  // A one-bit source gets its colours at the blit, so the target's text and background colours are
  // set first.
  BitBlt(target.dc, 0, 0, 2, 1, mono, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(target.dc, 0, 0), RGB(255, 0, 0));  // black bits take the text colour
  EXPECT_EQ(GetPixel(target.dc, 1, 0), RGB(0, 0, 255));  // white bits the background colour
  DeleteDC(mono);
  DeleteObject(bits);
}

TEST(Gdi, DeviceIndependentBitmapsOfEveryDepthReachTheRightPixels) {
  // Each picture is 3 x 2, bottom-up: the top row is stored last. The top-left
  // pixel is red, the bottom-right one green, the rest blue.
  std::vector<RGBQUAD> table = {{255, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}};  // blue, red, green
  // At 8 bits each pixel is a table index byte, and at 4 bits two pixels share a byte, high nibble
  // first, so 0x10 is red then blue. At 24 bits each pixel is blue, green, red with no table.
  // Every stored row is padded to 4 bytes: 3 bytes become 4, 9 become 12.
  struct Case {
    int bitCount;
    std::vector<BYTE> top, bottom;  // stored rows
    bool usesTable;
  } cases[] = {
      {8, {1, 0, 0, 0}, {0, 0, 2, 0}, true},
      {4, {0x10, 0x00, 0, 0}, {0x00, 0x20, 0, 0}, true},
      {24, {0, 0, 255, 255, 0, 0, 255, 0, 0, 0, 0, 0}, {255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    Dib dib(3, 2, c.bitCount, c.usesTable ? table : std::vector<RGBQUAD>{});
    // In a bottom-up picture of 2 lines, row 1 is the top line.
    std::memcpy(dib.StoredRow(1), c.top.data(), c.top.size());
    std::memcpy(dib.StoredRow(0), c.bottom.data(), c.bottom.size());
    Canvas target(3, 2);
    // SetDIBitsToDevice gives the number of lines it set, here both.
    EXPECT_EQ(SetDIBitsToDevice(target.dc, 0, 0, 3, 2, 0, 0, 0, 2, dib.bits.data(), dib.Info(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(GetPixel(target.dc, 0, 0), RGB(255, 0, 0)) << c.bitCount;
    EXPECT_EQ(GetPixel(target.dc, 2, 1), RGB(0, 255, 0)) << c.bitCount;
    EXPECT_EQ(GetPixel(target.dc, 1, 0), RGB(0, 0, 255)) << c.bitCount;

    // Read back as 24 bits: the same colours, bottom row first.
    HBITMAP copy = CreateDIBitmap(target.dc, &dib.Info()->bmiHeader, CBM_INIT, dib.bits.data(), dib.Info(), DIB_RGB_COLORS);
    ASSERT_NE(copy, nullptr);
    // Filled bottom-up as blue, green, red: byte 2 of a pixel is red and byte 1 green, and the
    // bottom-right pixel starts at byte 3 * 2.
    Dib out(3, 2, 24, {});
    EXPECT_EQ(GetDIBits(target.dc, copy, 0, 2, out.bits.data(), out.Info(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(out.StoredRow(1)[2], 255) << "red of the top-left pixel";
    EXPECT_EQ(out.StoredRow(0)[3 * 2 + 1], 255) << "green of the bottom-right pixel";
    DeleteObject(copy);
  }
}

TEST(Gdi, OneBitPicturesStretchWithTheirColourTable) {
  // 64 x 64, white with a black cross through (20, 40).
  Dib dib(64, -64, 1, {{0, 0, 0, 0}, {255, 255, 255, 0}});  // top-down
  std::fill(dib.bits.begin(), dib.bits.end(), 0xFF);
  // Column 20 lies in byte 20 / 8 = 2, under the bit 0x80 >> 4 = 0x08.
  for (int y = 0; y < 64; ++y) dib.StoredRow(y)[20 / 8] &= static_cast<BYTE>(~(0x80 >> (20 % 8)));
  std::memset(dib.StoredRow(40), 0, 8);
  Canvas target(16, 16);
  SetStretchBltMode(target.dc, BLACKONWHITE);
  EXPECT_EQ(StretchDIBits(target.dc, 0, 0, 16, 16, 0, 0, 64, 64, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY), 64);
  EXPECT_EQ(GetPixel(target.dc, 5, 2), kBlack);   // the vertical line, 4 times smaller
  EXPECT_EQ(GetPixel(target.dc, 12, 10), kBlack);  // the horizontal one
  EXPECT_EQ(GetPixel(target.dc, 12, 2), kWhite);

  // A part of a bottom-up picture is counted from its bottom line.
  Dib bottomUp(4, 4, 8, {{0, 0, 0, 0}, {0, 0, 255, 0}});
  bottomUp.StoredRow(0)[0] = 1;  // bottom-left pixel red
  Canvas corner(1, 1);
  // In a bottom-up picture the source y 0 is the bottom line, so the one pixel taken is the red
  // bottom-left one.
  StretchDIBits(corner.dc, 0, 0, 1, 1, 0, 0, 1, 1, bottomUp.bits.data(), bottomUp.Info(), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(GetPixel(corner.dc, 0, 0), RGB(255, 0, 0));

  // A band of lines, given alone, lands where those lines belong.
  Dib band(1, 4, 8, {{0, 0, 0, 0}, {0, 0, 255, 0}});
  band.StoredRow(0)[0] = 1;  // the band's first line (line 2 of the picture) red
  Canvas column(1, 4);
  EXPECT_EQ(SetDIBitsToDevice(column.dc, 0, 0, 1, 4, 0, 0, 2, 2, band.bits.data(), band.Info(), DIB_RGB_COLORS), 2);
  EXPECT_EQ(GetPixel(column.dc, 0, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(column.dc, 0, 0), kBlack);
  EXPECT_EQ(GetPixel(column.dc, 0, 2), kWhite);  // lines 0 and 1 were not given
  EXPECT_EQ(GetPixel(column.dc, 0, 3), kWhite);

  Dib broken(4, 4, 7, {});
  // 7 bits per pixel is no DIB depth, and StretchDIBits gives 0 lines.
  EXPECT_EQ(StretchDIBits(corner.dc, 0, 0, 1, 1, 0, 0, 1, 1, broken.bits.data(), broken.Info(), DIB_RGB_COLORS, SRCCOPY), 0);
}

TEST(Gdi, PalettesAndTheTwentyStaticColours) {
  HPALETTE stock = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  // Asking for 0 entries with nullptr gives the count, 20.
  EXPECT_EQ(GetPaletteEntries(stock, 0, 0, nullptr), 20u);
  PALETTEENTRY statics[20];
  ASSERT_EQ(GetPaletteEntries(stock, 0, 20, statics), 20u);
  // The first static colour is black, the last white, and entry 7 has green 192.
  EXPECT_EQ(statics[0].peRed, 0);
  EXPECT_EQ(statics[19].peRed, 255);
  EXPECT_EQ(statics[7].peGreen, 192);

  // LOGPALETTE holds one entry itself, so room for two more makes three.
  std::vector<BYTE> memory(sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY));
  auto* log = reinterpret_cast<LOGPALETTE*>(memory.data());
  log->palVersion = 0x300;
  log->palNumEntries = 3;
  log->palPalEntry[0] = {10, 20, 30, 0};
  // Entries after the first are written through a plain pointer, since palPalEntry is declared
  // with one element.
  reinterpret_cast<PALETTEENTRY*>(log->palPalEntry)[1] = {200, 0, 0, 0};
  reinterpret_cast<PALETTEENTRY*>(log->palPalEntry)[2] = {0, 0, 200, 0};
  HPALETTE palette = CreatePalette(log);
  ASSERT_NE(palette, nullptr);
  // The nearest to (190,10,10) is entry 1, (200,0,0).
  EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(190, 10, 10)), 1u);

  Canvas canvas(2, 1);
  // SelectPalette gives the palette before, here the default one.
  EXPECT_EQ(SelectPalette(canvas.dc, palette, FALSE), stock);
  RealizePalette(canvas.dc);
  // PALETTEINDEX(2) takes entry 2 of the palette selected and realized, (0,0,200).
  HBRUSH indexed = CreateSolidBrush(PALETTEINDEX(2));
  SelectObject(canvas.dc, indexed);
  PatBlt(canvas.dc, 0, 0, 1, 1, PATCOPY);
  EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(0, 0, 200));

  // Colour tables of palette indexes go through the selected palette too.
  Dib dib(1, 1, 8, {});
  // The table becomes two WORD palette indexes in place of RGBQUADs; Info() is taken again after
  // the resize.
  dib.header.resize(sizeof(BITMAPINFOHEADER) + 2 * sizeof(WORD));
  dib.Info()->bmiHeader.biClrUsed = 2;
  WORD indexes[2] = {0, 1};
  std::memcpy(dib.header.data() + sizeof(BITMAPINFOHEADER), indexes, sizeof indexes);
  dib.bits[0] = 1;
  // With DIB_PAL_COLORS, pixel value 1 reads table word 1, which is palette entry 1, (200,0,0).
  SetDIBitsToDevice(canvas.dc, 1, 0, 1, 1, 0, 0, 0, 1, dib.bits.data(), dib.Info(), DIB_PAL_COLORS);
  EXPECT_EQ(GetPixel(canvas.dc, 1, 0), RGB(200, 0, 0));

  // A palette of no entries is refused.
  log->palNumEntries = 0;
  EXPECT_EQ(CreatePalette(log), nullptr);
  // The brush and palette are taken out of the context before they are deleted.
  SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(indexed);
  SelectPalette(canvas.dc, stock, FALSE);
  DeleteObject(palette);
}

TEST(Gdi, WindowContextsDrawIntoTheCanvasAtTheClientArea) {
  layer::testing::MessageLog log;
  HWND parent = log.Create(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 100, 100});
  // A 40 x 40 child with a one-pixel border has a 38 x 38 client area.
  HWND child = log.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, parent, {10, 10, 50, 50});
  HDC dc = GetDC(child);
  RECT corner{0, 0, 1, 1};
  FillRect(dc, &corner, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  auto window = layer::WindowOf(child);
  // The canvas covers the whole window, border included, so client (0,0) is canvas (1,1).
  EXPECT_EQ(window->canvas.Row(1)[1], 0xFF000000u);  // past the one-pixel border
  RECT clip;
  GetClipBox(dc, &clip);
  // 40 - 2 border pixels = 38.
  EXPECT_EQ(clip.right, 38);
  ReleaseDC(child, dc);

  // A window context starts at the window's own corner, border included.
  HDC whole = GetWindowDC(child);
  FillRect(whole, &corner, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(window->canvas.Row(0)[0], 0xFF000000u);
  ReleaseDC(child, whole);

  // A paint context reaches the invalid area only.
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  RECT part{5, 5, 10, 10};
  // The first paint has already been dispatched, so only this part waits; FALSE asks for no erase.
  InvalidateRect(child, &part, FALSE);
  PAINTSTRUCT paint;
  HDC paintDc = BeginPaint(child, &paint);
  RECT all{0, 0, 38, 38};
  EXPECT_TRUE(RectVisible(paintDc, &part));
  RECT outside{20, 20, 30, 30};
  EXPECT_FALSE(RectVisible(paintDc, &outside));
  FillRect(paintDc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EndPaint(child, &paint);
  // Canvas (6,6) is client (5,5), inside the part; canvas (21,21) is client (20,20), outside it,
  // and stays white.
  EXPECT_EQ(window->canvas.Row(6)[6], 0xFF000000u);
  EXPECT_EQ(window->canvas.Row(21)[21], 0xFFFFFFFFu);
}

// A window destroyed before it paints, as in its own handler: the paint
// begins with no context, and ending it releases none, however the caller's
// structure was filled before (here with another window's context).
TEST(Gdi, APaintThatCannotBeginEndsWithoutReleasingAnyContext) {
  layer::testing::MessageLog log;
  HWND other = log.Create(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 100, 100});
  HWND gone = log.Create(WS_POPUP | WS_VISIBLE, nullptr, {200, 0, 300, 100});
  // The window is gone before any paint.
  DestroyWindow(gone);
  HDC kept = GetDC(other);
  PAINTSTRUCT paint{};
  // Filled with another window's live context and a non-empty rectangle, so the test sees
  // BeginPaint clear both.
  paint.hdc = kept;
  paint.rcPaint = RECT{1, 2, 3, 4};
  EXPECT_EQ(BeginPaint(gone, &paint), nullptr);
  EXPECT_EQ(paint.hdc, nullptr);
  EXPECT_TRUE(IsRectEmpty(&paint.rcPaint));
  EndPaint(gone, &paint);
  // After EndPaint the other window's context is still a DC.
  EXPECT_EQ(GetObjectType(kept), static_cast<DWORD>(OBJ_DC)) << "another window's context was released";
  ReleaseDC(other, kept);
}

namespace {

// What a paint of the black-brushed window below saw.
struct SeenInPaint {
  // How many WM_PAINT messages the procedure handled.
  int paints = 0;
  RECT rcPaint{};
  // One entry for each rectangle in askedInPaint, in the same order.
  std::vector<bool> visible;  // RectVisible of each asked rectangle
} seen;
// Rectangles the procedure checks with RectVisible during a paint; the test sets them before the
// paint.
std::vector<RECT> askedInPaint;

// Handles only WM_PAINT and sends everything else to DefWindowProc; each paint overwrites what
// seen holds.
LRESULT CALLBACK PartsProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProc(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  ++seen.paints;
  seen.rcPaint = paint.rcPaint;
  seen.visible.clear();
  // Inside a paint RectVisible tests against the parts waiting, not their box, which tells the gap
  // from the parts.
  for (const RECT& rect : askedInPaint) seen.visible.push_back(RectVisible(dc, &rect) != FALSE);
  EndPaint(window, &paint);
  return 0;
}

}  // namespace

// Two areas far apart wait as two parts of one paint: its rectangle is their
// box, RectVisible tells the parts from what lies between them, the class
// brush erases the parts only, and validating one part leaves the other.
TEST(Gdi, AreasFarApartWaitAsTwoPartsOfOnePaint) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = PartsProcedure;
  // BeginPaint erases parts that were invalidated with erase TRUE using this brush.
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = "PaintPartsWindow";
  RegisterClass(&windowClass);
  HWND window = CreateWindowEx(0, "PaintPartsWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  HDC dc = GetDC(window);
  RECT all{0, 0, 100, 100};
  // The whole window is white, so erased parts read black and untouched ones stay white.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

  const RECT top{0, 0, 100, 10}, bottom{0, 90, 100, 100}, between{0, 40, 100, 50};
  askedInPaint = {top, bottom, between};
  InvalidateRect(window, &top, TRUE);
  InvalidateRect(window, &bottom, TRUE);
  RECT waiting;
  ASSERT_TRUE(GetUpdateRect(window, &waiting, FALSE));
  // Parts at y 0 to 10 and 90 to 100 give the box (0,0,100,100).
  EXPECT_TRUE(EqualRect(&waiting, &all));  // the box around both
  seen = {};
  // Both parts are painted by one WM_PAINT.
  UpdateWindow(window);
  EXPECT_EQ(seen.paints, 1);
  EXPECT_TRUE(EqualRect(&seen.rcPaint, &all));
  EXPECT_EQ(seen.visible, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 0));       // erased by the class brush
  EXPECT_EQ(GetPixel(dc, 5, 95), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 5, 45), RGB(255, 255, 255));  // between: as it was

  // Invalidated again without erase; validating the top leaves only the bottom, so the box shrinks
  // to it.
  InvalidateRect(window, &top, FALSE);
  InvalidateRect(window, &bottom, FALSE);
  ValidateRect(window, &top);
  ASSERT_TRUE(GetUpdateRect(window, &waiting, FALSE));
  EXPECT_TRUE(EqualRect(&waiting, &bottom));
  // nullptr validates everything, and GetUpdateRect then gives FALSE.
  ValidateRect(window, nullptr);
  EXPECT_FALSE(GetUpdateRect(window, &waiting, FALSE));
  ReleaseDC(window, dc);
  DestroyWindow(window);
}

TEST(Gdi, OneBitBitmapsReadBackAsOneBitRowsWithZeroPadding) {
  // 11 x 2, one-bit, every third pixel of the top row black, the bottom row white.
  const int width = 11;
  // Two rows of 11 one-bit pixels, 2 bytes each (16-bit padding), make 4 bytes.
  std::vector<BYTE> rows(4, 0xFF);  // device rows are padded to 16 bits
  // Clears the bits of x 0, 3, 6 and 9.
  for (int x = 0; x < width; x += 3) rows[x / 8] &= static_cast<BYTE>(~(0x80 >> (x % 8)));
  HBITMAP bitmap = CreateBitmap(width, 2, 1, 1, rows.data());
  HDC dc = CreateCompatibleDC(nullptr);
  // One bit per pixel, top-down, with two table entries for GetDIBits to fill; each row takes 4
  // bytes.
  Dib out(width, -2, 1, {{}, {}});
  // 0xAA in every byte, so any padding the call leaves unwritten shows up.
  std::fill(out.bits.begin(), out.bits.end(), 0xAA);  // what was there before must go
  ASSERT_EQ(GetDIBits(dc, bitmap, 0, 2, out.bits.data(), out.Info(), DIB_RGB_COLORS), 2);
  const RGBQUAD* colours = out.Info()->bmiColors;
  // The table that GetDIBits fills decides which bit means white; the test takes either order.
  const bool whiteIsOne = colours[1].rgbRed == 255;
  // With white as 1, x 0 to 7 are 0110 1101 = 0x6D. x 8 to 10 are 101 followed by five zero bits =
  // 0xA0; with white as 0, the values are 0x92 and 0x40.
  const BYTE top0 = whiteIsOne ? 0x6D : 0x92, top1 = whiteIsOne ? 0xA0 : 0x40;  // x 0, 3, 6, 9 black
  EXPECT_EQ(out.StoredRow(0)[0], top0);
  EXPECT_EQ(out.StoredRow(0)[1], top1) << "three pixels in the second byte, the rest zero";
  EXPECT_EQ(out.StoredRow(0)[2], 0);
  // The white bottom row is 0xFF, then three bits of 1 (x 8 to 10) and zero padding, 0xE0.
  EXPECT_EQ(out.StoredRow(1)[0], whiteIsOne ? 0xFF : 0x00);
  EXPECT_EQ(out.StoredRow(1)[1], whiteIsOne ? 0xE0 : 0x00);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

// Objects asked for by turns (a context, a font and a pen, as drawing text
// asks for them) are gone the moment they are deleted, for the thread that
// asked for them last too.
TEST(Gdi, DeletedObjectsAreGoneForTheThreadThatAskedForThemLast) {
  Canvas canvas(4, 4);
  HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  LOGFONTA logFont;
  LOGPEN logPen;
  for (int i = 0; i < 3; ++i) {
    SelectObject(canvas.dc, font);
    SelectObject(canvas.dc, pen);
    ASSERT_EQ(GetObject(font, sizeof logFont, &logFont), static_cast<int>(sizeof logFont));
    ASSERT_EQ(GetObject(pen, sizeof logPen, &logPen), static_cast<int>(sizeof logPen));
  }
  // Stock objects replace both, so neither is selected when deleted.
  SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
  SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
  EXPECT_TRUE(DeleteObject(pen));
  // Right after deletion GetObject gives 0 and GetObjectType 0, though the pen was the last object
  // asked for; the font, not yet deleted, still answers.
  EXPECT_EQ(GetObject(pen, sizeof logPen, &logPen), 0);
  EXPECT_EQ(GetObjectType(pen), 0u);
  EXPECT_EQ(GetObject(font, sizeof logFont, &logFont), static_cast<int>(sizeof logFont));
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_EQ(GetObject(font, sizeof logFont, &logFont), 0);
  // A second delete of the font fails.
  EXPECT_FALSE(DeleteObject(font));
}
