/*
 * Tests the text side of the GDI layer over Qt: font metrics and extents, faces served by
 * metric-compatible fonts, where TextOut puts its ink for each alignment, background and
 * ExtTextOut options, DrawText measuring and flags, PathCompactPath, drawing that repeats pixel
 * for pixel, and how bytes become characters. Most tests select an Arial font into a MemoryCanvas
 * through Use, draw or measure, and compare the font's metrics and extents with the rectangle that
 * the canvas's Inked returns for what was drawn.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "qt/RealisedFont.h"
#include "testing/MemoryCanvas.h"
#include "win32/Codepage.h"
#include "win32/Gdi.h"
#include "win32/PathCompact.h"
#include "win32/UserWindows.h"

namespace {

using Canvas = layer::testing::MemoryCanvas;

// Only height, weight and face are set; every other CreateFont argument is zero, so width,
// escapement, italics, underline and the rest take their defaults and the width follows from the
// height.
HFONT Arial(int height, int weight = FW_NORMAL) {
  return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
}

}  // namespace

// The cell holds ascent and descent and nothing more, and each "AB" adds the same advance, so four
// letters measure exactly twice two.
TEST(Text, MetricsAndExtentsComeFromTheFont) {
  Canvas canvas(200, 60);
  canvas.Use(Arial(-20));
  TEXTMETRIC metrics;
  ASSERT_TRUE(GetTextMetrics(canvas.dc, &metrics));
  EXPECT_EQ(metrics.tmHeight, metrics.tmAscent + metrics.tmDescent);
  EXPECT_GE(metrics.tmHeight, 20);  // a negative height is the character height, the cell is larger
  EXPECT_GT(metrics.tmAveCharWidth, 0);
  SIZE one, two;
  ASSERT_TRUE(GetTextExtentPoint32(canvas.dc, "AB", 2, &one));
  GetTextExtentPoint32(canvas.dc, "ABAB", 4, &two);
  EXPECT_EQ(two.cx, 2 * one.cx);  // advances add up
  EXPECT_EQ(one.cy, metrics.tmHeight);
  SIZE wide;
  GetTextExtentPoint32(canvas.dc, "WWW", 3, &wide);
  SIZE narrow;
  GetTextExtentPoint32(canvas.dc, "iii", 3, &narrow);
  EXPECT_GT(wide.cx, narrow.cx);  // a proportional face

  canvas.Use(Arial(20));  // a positive height is the cell height
  GetTextMetrics(canvas.dc, &metrics);
  EXPECT_NEAR(metrics.tmHeight, 20, 1);
  char face[40];
  GetTextFace(canvas.dc, sizeof face, face);
  EXPECT_STREQ(face, "Arial");
}

// Each face asked for must measure to the pixel, in width and in height, like its Liberation font,
// with a sample that mixes wide and narrow letters and digits, so that a face that resolved to
// another font would show.
TEST(Text, TheSystemsFacesComeFromTheMetricCompatibleFonts) {
  Canvas canvas(10, 10);
  struct Case {
    const char* face;
    const char* same;
  } cases[] = {{"Arial", "Liberation Sans"}, {"Helvetica", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"},
               {"Courier New", "Liberation Mono"}};
  const char* sample = "Ersatzteil 4711 WWii";
  for (const Case& c : cases) {
    SIZE asked, real;
    canvas.Use(CreateFont(-18, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, c.face));
    GetTextExtentPoint32(canvas.dc, sample, static_cast<int>(std::strlen(sample)), &asked);
    canvas.Use(CreateFont(-18, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, c.same));
    GetTextExtentPoint32(canvas.dc, sample, static_cast<int>(std::strlen(sample)), &real);
    EXPECT_EQ(asked.cx, real.cx) << c.face;
    EXPECT_EQ(asked.cy, real.cy) << c.face;
  }
}

// Each case places the same six bytes, the last above 127, at its own point; the ink must stay
// inside the cell that the alignment sets out from that point.
TEST(Text, TextOutDrawsInsideItsCellByAlignment) {
  struct Case {
    UINT align;
    int x, y;
  } cases[] = {{TA_LEFT | TA_TOP, 10, 10}, {TA_RIGHT | TA_TOP, 150, 10}, {TA_CENTER | TA_BASELINE, 100, 40}};
  for (const Case& c : cases) {
    Canvas canvas(200, 60);
    canvas.Use(Arial(-16));
    SetBkMode(canvas.dc, TRANSPARENT);
    SetTextAlign(canvas.dc, c.align);
    ASSERT_TRUE(TextOut(canvas.dc, c.x, c.y, "Teile\xE4", 6));
    SIZE size;
    GetTextExtentPoint32(canvas.dc, "Teile\xE4", 6, &size);
    TEXTMETRIC metrics;
    GetTextMetrics(canvas.dc, &metrics);
    // TA_CENTER shares its bit with TA_RIGHT, so it is tested first; for example, centred at x
    // 100, a text 60 wide starts at 70.
    int left = c.x - ((c.align & TA_CENTER) == TA_CENTER ? size.cx / 2 : (c.align & TA_RIGHT) ? size.cx : 0);
    // With TA_BASELINE, y is the baseline, so the cell's top lies one ascent above it.
    int top = (c.align & TA_BASELINE) == TA_BASELINE ? c.y - metrics.tmAscent : c.y;
    RECT inked = canvas.Inked();
    EXPECT_GE(inked.left, left) << c.align;
    // One pixel of slack on the right for a glyph that inks a little past its advance.
    EXPECT_LE(inked.right, left + size.cx + 1) << c.align;
    EXPECT_GE(inked.top, top) << c.align;
    EXPECT_LE(inked.bottom, top + size.cy) << c.align;
    // More than half the width inked shows that the text was drawn and not only left inside the
    // bounds.
    EXPECT_GT(inked.right - inked.left, size.cx / 2) << c.align;
  }
}

TEST(Text, BackgroundModesAndExtTextOutOptions) {
  Canvas canvas(200, 40);
  HFONT font = Arial(-14);
  canvas.Use(font);
  SetBkColor(canvas.dc, RGB(0, 255, 0));
  SetBkMode(canvas.dc, OPAQUE);
  TextOut(canvas.dc, 0, 0, "i", 1);
  EXPECT_EQ(GetPixel(canvas.dc, 0, 1), RGB(0, 255, 0));  // the cell is filled first

  RECT box{100, 0, 140, 30};
  SetBkColor(canvas.dc, RGB(255, 0, 0));
  // ETO_OPAQUE fills the whole box in red, even where no letter stands, and ETO_CLIPPED cuts the
  // eight W's at the box's right edge 140, so column 141 keeps the canvas's white at every height.
  ExtTextOut(canvas.dc, 110, 5, ETO_OPAQUE | ETO_CLIPPED, &box, "WWWWWWWW", 8, nullptr);
  EXPECT_EQ(GetPixel(canvas.dc, 101, 29), RGB(255, 0, 0));
  for (int y = 0; y < 40; ++y) EXPECT_EQ(GetPixel(canvas.dc, 141, y), RGB(255, 255, 255)) << "clipped at " << y;

  // Each entry is the advance to the next character, so the second "l" starts 30 pixels from the
  // first whatever its own width.
  INT spacing[] = {30, 30};
  SetBkMode(canvas.dc, TRANSPARENT);
  Canvas spaced(200, 40);
  // The font already selected into the first canvas is selected into a second one as well.
  SelectObject(spaced.dc, font);
  ExtTextOut(spaced.dc, 0, 0, 0, nullptr, "ll", 2, spacing);
  RECT inked = spaced.Inked();
  EXPECT_GE(inked.right, 30);  // the second letter sits 30 pixels on
}

// A wrapped text is measured as it is drawn: as wide as its widest line
// (narrower or wider than the rectangle), as high as its lines.
TEST(Text, WordBreakMeasuresTheWrappedLines) {
  Canvas canvas(300, 100);
  canvas.Use(Arial(-12));
  TEXTMETRIC metrics;
  GetTextMetrics(canvas.dc, &metrics);
  auto width = [&](const char* text) {
    SIZE size;
    GetTextExtentPoint32(canvas.dc, text, static_cast<int>(std::strlen(text)), &size);
    return static_cast<int>(size.cx);
  };
  struct Case {
    const char* name;
    const char* text;
    RECT given;
    int right;
    int lines;
  } cases[] = {
      {"two words a line", "AB AB AB AB AB AB", {0, 0, width("AB AB") + 2, 0}, width("AB AB"), 3},
      {"shorter than the rectangle", "AB", {0, 0, 300, 0}, width("AB"), 1},
      {"a word wider than the rectangle", "ABABABAB AB", {0, 0, width("AB") + 2, 0}, width("ABABABAB"), 2},
      {"lines of their own", "AB AB\nABAB", {0, 0, 300, 0}, width("AB AB"), 2},
      {"away from the origin", "AB AB AB", {40, 10, 40 + width("AB AB") + 2, 10}, 40 + width("AB AB"), 2},
  };
  for (const Case& c : cases) {
    RECT rect = c.given;
    // DT_CALCRECT with DT_WORDBREAK draws nothing: it keeps left and top, sets right to the widest
    // line and bottom to the lines' height, and returns that height; in the first case a rectangle
    // two words wide gives three lines for six words, and right shrinks to width("AB AB").
    int height = DrawText(canvas.dc, c.text, -1, &rect, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(rect.left, c.given.left) << c.name;
    EXPECT_EQ(rect.right, c.right) << c.name;
    EXPECT_EQ(rect.bottom - rect.top, c.lines * metrics.tmHeight) << c.name;
    EXPECT_EQ(height, c.lines * metrics.tmHeight) << c.name;
  }
}

TEST(Text, DrawTextWithTheFlagsTheScreensUse) {
  Canvas canvas(300, 100);
  canvas.Use(Arial(-12));
  SetBkMode(canvas.dc, TRANSPARENT);
  TEXTMETRIC metrics;
  GetTextMetrics(canvas.dc, &metrics);
  SIZE size;
  GetTextExtentPoint32(canvas.dc, "AB", 2, &size);

  RECT measure{0, 0, 0, 0};
  // One line measured alone: the returned height is the cell height, and right is the text's own
  // width.
  EXPECT_EQ(DrawText(canvas.dc, "AB", -1, &measure, DT_CALCRECT | DT_SINGLELINE), metrics.tmHeight);
  EXPECT_EQ(measure.right, size.cx);
  EXPECT_EQ(measure.bottom, metrics.tmHeight);

  RECT lines{0, 0, 300, 0};
  // "\r\n" and a bare "\n" each count as one break, so three lines come out.
  DrawText(canvas.dc, "one\r\ntwo\nthree", -1, &lines, DT_CALCRECT);
  EXPECT_EQ(lines.bottom, 3 * metrics.tmHeight);

  RECT wrap{0, 0, size.cx * 3, 0};
  DrawText(canvas.dc, "AB AB AB AB AB AB", -1, &wrap, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_GT(wrap.bottom, metrics.tmHeight);  // it needed more than one line

  // Centred in both directions (the label format of hotspots, 0x925).
  RECT cell{100, 20, 200, 80};
  // The cell runs from 100 to 200 and from 20 to 80, so the ink centres on x 150 and its top
  // starts at least (60 - tmHeight) / 2 below 20.
  DrawText(canvas.dc, "AB", 2, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
  RECT inked = canvas.Inked();
  int middle = (inked.left + inked.right) / 2;
  EXPECT_NEAR(middle, 150, 2);
  EXPECT_GE(inked.top, 20 + (60 - metrics.tmHeight) / 2);
  EXPECT_LE(inked.bottom, 20 + (60 + metrics.tmHeight) / 2 + 1);

  RECT narrow{0, 0, size.cx * 2, 20};
  RECT ellipsis = narrow;
  // Twelve letters in a width of four: with DT_END_ELLIPSIS the measured rectangle may not grow
  // past the one given.
  DrawText(canvas.dc, "ABABABABABAB", -1, &ellipsis, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_LE(ellipsis.right, narrow.right);

  RECT prefix{0, 0, 0, 0}, plain{0, 0, 0, 0};
  // Without DT_NOPREFIX, "&" marks the letter after it and takes no width.
  DrawText(canvas.dc, "&Datei", -1, &prefix, DT_CALCRECT | DT_SINGLELINE);
  DrawText(canvas.dc, "Datei", -1, &plain, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(prefix.right, plain.right);  // the mark is not drawn
}

namespace {

// The zeroed SIZE makes a failed measurement read as width 0.
int WidthOf(HDC dc, const std::string& text) {
  SIZE size{};
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

}  // namespace

TEST(Text, APathIsShortenedInTheMiddleSoThatItsNameStaysInSight) {
  Canvas canvas(10, 10);
  canvas.Use(Arial(-12));
  const std::string name = "Motor Uebersicht \xe4\xf6\xdf.pdf";
  const std::string unix = "/home/eva/Documents/Kataloge M\xfcller/rm46/" + name;
  const std::string drive = "C:\\Kataloge\\rm46\\druck\\" + name;
  const std::string wide = "/WWWWWWWW/" + name;
  const std::string nameOnly = ".../" + name;
  // The narrowest result that keeps the whole name: an ellipsis, a separator and the name.
  const int nameWidth = WidthOf(canvas.dc, nameOnly);
  struct Case {
    const char* label;
    std::string path;
    int width;
    BOOL fits;
    std::string expected;  // empty: checked by its form below
  } cases[] = {
      {"a path that fits stays as it is", unix, WidthOf(canvas.dc, unix), TRUE, unix},
      {"host folders give way to an ellipsis", unix, nameWidth + WidthOf(canvas.dc, "/home/e"), TRUE, ""},
      {"drive folders give way to an ellipsis", drive, WidthOf(canvas.dc, "C:\\...\\" + name) + 2, TRUE, ""},
      {"only the name and the ellipsis fit", unix, nameWidth, TRUE, nameOnly},
      {"a name too long keeps its beginning", unix, WidthOf(canvas.dc, "Motor..."), TRUE, "Motor..."},
      {"nothing fits", unix, 0, FALSE, "..."},
      {"a path ending in a separator gives way to the ellipsis", "ab/", WidthOf(canvas.dc, "..."), TRUE, "..."},
      {"a folder path ending in a separator gives way to the ellipsis", "/home/eva/Dokumente/",
       WidthOf(canvas.dc, "..."), TRUE, "..."},
      {"a path ending in a separator where not even the ellipsis fits", "ab/", WidthOf(canvas.dc, "...") - 1, FALSE,
       "..."},
      {"dots narrower than the letters they replace take no more room", wide, WidthOf(canvas.dc, wide) - 1, TRUE, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A buffer of the path's own size: the result must take no more room.
    std::vector<char> buffer(c.path.begin(), c.path.end());
    buffer.push_back('\0');
    // The path is shortened in place; the return tells whether the result fits the width, and
    // FALSE still leaves "..." behind, as the cases with width 0 and one pixel too few show.
    EXPECT_EQ(PathCompactPath(canvas.dc, buffer.data(), static_cast<UINT>(c.width)), c.fits);
    const std::string shortened(buffer.data());
    EXPECT_LE(shortened.size(), c.path.size());
    if (!c.expected.empty()) {
      EXPECT_EQ(shortened, c.expected);
    }
    if (c.fits) {
      EXPECT_LE(WidthOf(canvas.dc, shortened), c.width);
    }
    // Cases without a fixed result are checked by their form: an ellipsis somewhere, the whole
    // name at the end, the path's first character kept at the front.
    if (c.expected.empty()) {
      EXPECT_NE(shortened.find("..."), std::string::npos);
      EXPECT_TRUE(shortened.ends_with(name)) << shortened;
      EXPECT_EQ(shortened.front(), c.path.front()) << "the path's beginning stays";
    }
  }
}

// A list draws the same texts again and again: a text drawn again looks as
// it did the first time, and spacing or another font is drawn as such.
TEST(Text, ATextDrawnAgainLooksTheSameAndSpacingAndFontsStayTheirOwn) {
  HFONT font = Arial(-14);
  // Every drawing of the sample uses the same font, mode, colour and origin, and differs only in
  // the spacing array, which may be null.
  auto draw = [font](Canvas& canvas, const INT* spacing) {
    SelectObject(canvas.dc, font);
    SetBkMode(canvas.dc, TRANSPARENT);
    SetTextColor(canvas.dc, RGB(0, 0, 128));
    ExtTextOut(canvas.dc, 7, 5, 0, nullptr, "Sechskantschraube M10", 21, spacing);
  };
  Canvas first(240, 30), again(240, 30);
  draw(first, nullptr);
  draw(again, nullptr);
  // Two drawings of the same text compare pixel for pixel.
  EXPECT_EQ(first.Pixels(), again.Pixels());

  // A font of the same kind that drew wider and other texts before draws it alike.
  HFONT other = Arial(-14);
  Canvas before(400, 30), after(240, 30);
  SelectObject(before.dc, other);
  SetBkMode(before.dc, TRANSPARENT);
  // Wide letters and descenders drawn first with the second font must leave no trace in what that
  // font draws next.
  TextOut(before.dc, 0, 0, "WMWMWMWMWMWMWMWMWMWMWMWMWMWMWM_gjpqy", 36);
  SelectObject(after.dc, other);
  SetBkMode(after.dc, TRANSPARENT);
  SetTextColor(after.dc, RGB(0, 0, 128));
  ExtTextOut(after.dc, 7, 5, 0, nullptr, "Sechskantschraube M10", 21, nullptr);
  EXPECT_EQ(after.Pixels(), first.Pixels());
  // The stock font is selected into both canvases before the second font is deleted, so no canvas
  // still holds it.
  SelectObject(before.dc, GetStockObject(SYSTEM_FONT));
  SelectObject(after.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(other);

  // Twenty-one advances of 11 pixels, wider than the font's own, so the ink must reach further
  // right.
  std::vector<INT> wide(21, 11);
  Canvas spaced(240, 30);
  draw(spaced, wide.data());
  EXPECT_GT(spaced.Inked().right, first.Inked().right);
  DeleteObject(font);

  // Each call makes a new canvas and a new font, so a size's ink height can be compared with one
  // made after a font of another size.
  auto inkedHeight = [](int height) {
    Canvas canvas(240, 60);
    canvas.Use(Arial(height));
    SetBkMode(canvas.dc, TRANSPARENT);
    TextOut(canvas.dc, 0, 0, "Ag", 2);
    const RECT inked = canvas.Inked();
    return inked.bottom - inked.top;
  };
  const int small = inkedHeight(-14);
  EXPECT_GT(inkedHeight(-28), small + 8);  // a new font of another size, made where the old one was
  EXPECT_EQ(inkedHeight(-14), small);
}

namespace {

// Every byte becomes the character of Windows-1252 that the UTF-8 route
// gives; a NUL ends the text, in what is drawn and in what is measured.
TEST(Text, BytesBecomeTheirCharactersUpToTheFirstNul) {
  // Byte 0 is left out because a NUL ends the text; every other byte, taken alone, must give the
  // same character that going through Cp1252ToUtf8 and then UTF-8 gives.
  for (int byte = 1; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    ASSERT_EQ(layer::ToQt(&c, 1), QString::fromUtf8(layer::Cp1252ToUtf8(std::string_view(&c, 1)).c_str()))
        << "byte " << byte;
  }
  // The NUL is the sixth of the eight bytes, so only the five before it become characters.
  EXPECT_EQ(layer::ToQt("Gr\xf6\xdf" "e\0 12", 8), QString::fromUtf8("Gr\xc3\xb6\xc3\x9f" "e"));
  // A length of zero, and a negative one, give an empty text rather than reading up to a NUL.
  EXPECT_TRUE(layer::ToQt("abc", 0).isEmpty());
  EXPECT_TRUE(layer::ToQt("abc", -1).isEmpty());

  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = Arial(-20);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE cut{}, whole{}, euro{}, signs{};
  // The same eight bytes measured on a bare memory DC come out as wide as their first five, so
  // what is measured ends at the NUL as what is drawn does.
  ASSERT_TRUE(GetTextExtentPoint32(dc, "Gr\xf6\xdf" "e\0 12", 8, &cut));
  ASSERT_TRUE(GetTextExtentPoint32(dc, "Gr\xf6\xdf" "e", 5, &whole));
  EXPECT_EQ(cut.cx, whole.cx);
  ASSERT_TRUE(GetTextExtentPoint32(dc, "\x80", 1, &euro));  // the euro sign, not a control
  ASSERT_TRUE(GetTextExtentPoint32(dc, "\x80\x80", 2, &signs));
  EXPECT_GT(euro.cx, 0);
  // Two signs measure exactly twice one, as advances add up.
  EXPECT_EQ(signs.cx, 2 * euro.cx);
  // The DC's first font goes back in before the Arial font and the DC are deleted.
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
}

}  // namespace
