// Text measurement and output: additive extents, tab stops, the packed extent, the text
// cell and its background, the code page, and the context's colour state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdi_canvas.h"

namespace {

// Equals the width of the rectangles that the tests here pass to picture() for a comparison.
constexpr int kPictureWidth = 120;

using gditest::Canvas;
using gditest::make_font;
using gditest::metrics;
using gditest::text_width;

const COLORREF kWhite = RGB(255, 255, 255);

// The width is the low word of the packed result, so it is right just for texts under 65536
// pixels. With the default arguments the stops are the built-in ones.
int tabbed_width(HDC dc, const std::string& text, int count = 0, const INT* stops = nullptr) {
  return LOWORD(GetTabbedTextExtentA(dc, text.data(), static_cast<int>(text.size()), count, stops));
}

// The viewer measures a long line piece by piece, so the extent of a + b must be the
// extent of a plus that of b, also across pairs that fonts kern.
TEST(GdiText, ExtentOfAJoinedTextIsTheSumOfItsPieces) {
  // Pairs such as "AV" and "To" are ones that fonts kern, and two bytes lie above 127. There is no
  // tab in them, because the width of a tab depends on where it starts and would not add up.
  const std::string texts[] = {"AVATAR To WAVE", "Yo, T.J. \"fly\" \xC4rger \x80 ff fi", "LT Ty P. V. W."};
  Canvas c(4, 4);
  std::vector<HFONT> fonts = {make_font("DejaVu Sans", 13), make_font("DejaVu Serif", 20, FW_NORMAL, true),
                              make_font("DejaVu Sans", 31, FW_BOLD)};
  for (HFONT font : fonts) {
    SelectObject(c.dc, font);
    for (const std::string& t : texts) {
      // Both ends are included, so an empty piece on either side must measure 0.
      for (size_t cut = 0; cut <= t.size(); ++cut) {
        std::string a = t.substr(0, cut), b = t.substr(cut);
        ASSERT_EQ(text_width(c.dc, t), text_width(c.dc, a) + text_width(c.dc, b)) << t << " at " << cut;
        ASSERT_EQ(tabbed_width(c.dc, t), tabbed_width(c.dc, a) + tabbed_width(c.dc, b)) << t << " at " << cut;
      }
    }
  }
  // The last font of the loop is still selected and could not be deleted otherwise.
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  for (HFONT font : fonts) DeleteObject(font);
}

TEST(GdiText, PlainExtentMeasuresATabAsAGlyph) {
  Canvas c(4, 4);
  SelectObject(c.dc, GetStockObject(ANSI_VAR_FONT));
  EXPECT_GT(text_width(c.dc, "\t"), 0);
  EXPECT_EQ(text_width(c.dc, "\t"), text_width(c.dc, "\x01")) << "both are the missing-glyph shape";
  SIZE size{};
  EXPECT_TRUE(GetTextExtentPoint32A(c.dc, "", 0, &size));
  EXPECT_EQ(size.cx, 0);
  // An empty text has no width but keeps the height of the cell.
  EXPECT_EQ(size.cy, 13);
  EXPECT_FALSE(GetTextExtentPoint32A(c.dc, "abc", -1, &size));
  EXPECT_FALSE(GetTextExtentPoint32A(c.dc, nullptr, 3, &size));
  EXPECT_FALSE(GetTextExtentPoint32A(nullptr, "abc", 3, &size));
}

struct TabRow {
  const char* name;
  std::string text;
  // Left empty, it passes a count of 0 and asks for the default stops.
  std::vector<INT> stops;
  int expected;  // in units of the fields below, worked out per row
};

TEST(GdiText, TabsStopWhereThePlatformPutsThem) {
  Canvas c(4, 4);
  SelectObject(c.dc, GetStockObject(ANSI_VAR_FONT));
  const int ave = metrics(c.dc).tmAveCharWidth;
  const int wide = text_width(c.dc, "WWW");  // passes the stop at 30 but not at 50
  // The rows with "WWW" rest on this range, so a font of other widths fails here and not with a
  // puzzling number below.
  ASSERT_GT(wide, 30);
  ASSERT_LT(wide, 50);
  // A single position repeats: "WWW" ends between 30 and 50, so its tab goes to 60. Of several
  // positions each is used once, and after the last one the distance between the last two carries
  // on: 10, 25, 50, then 75 and 100.
  const TabRow rows[] = {
      {"default: eight average widths", "\t", {}, 8 * ave},
      {"default: from a short text", "ab\t", {}, 8 * ave},
      {"default: two tabs", "\t\t", {}, 16 * ave},
      {"default: text after the tab", "\tab", {}, 8 * ave + text_width(c.dc, "ab")},
      {"one position: every that many pixels", "\t\t", {30}, 60},
      {"one position: from past a stop", "WWW\t", {30}, 60},
      {"several: at each", "\t\t\t", {10, 25, 50}, 50},
      {"several: text passing one", "WWW\t", {10, 25, 50}, 50},
      {"several: past the last, its distance on", "\t\t\t\t\t", {10, 25, 50}, 100},
  };
  for (const TabRow& row : rows) {
    EXPECT_EQ(tabbed_width(c.dc, row.text, static_cast<int>(row.stops.size()), row.stops.data()), row.expected)
        << row.name;
  }
}

TEST(GdiText, TabbedExtentPacksWidthAndHeightCuttingTheWidthTo16Bits) {
  Canvas c(4, 4);
  SelectObject(c.dc, GetStockObject(ANSI_VAR_FONT));
  const std::string line(10000, 'W');
  const int width = 10000 * text_width(c.dc, "W");
  // Makes sure that the width overflows the low word; otherwise the cut would not be tested.
  ASSERT_GT(width, 0xFFFF);
  DWORD packed = GetTabbedTextExtentA(c.dc, line.data(), static_cast<int>(line.size()), 0, nullptr);
  // The upper bits are dropped, not held at the maximum: a W 11 wide would give 110000 and leave
  // 44464. They must not spill into the height either.
  EXPECT_EQ(LOWORD(packed), width & 0xFFFF);
  EXPECT_EQ(HIWORD(packed), 13);
  EXPECT_EQ(GetTabbedTextExtentA(c.dc, "x", -1, 0, nullptr), 0u);
}

// Draws `text` with TextOutA on a fresh canvas and returns the canvas's pixels.
std::vector<uint32_t> drawn(int x, const std::string& text, COLORREF ink = RGB(0, 0, 0)) {
  // Canvas size, font and the y of 3 have to match the tests that compare their own canvas with
  // this picture.
  Canvas c(120, 20);
  SelectObject(c.dc, GetStockObject(ANSI_VAR_FONT));
  SetBkMode(c.dc, TRANSPARENT);
  SetTextColor(c.dc, ink);
  TextOutA(c.dc, x, 3, text.data(), static_cast<int>(text.size()));
  return c.picture(RECT{0, 0, 120, 20});
}

TEST(GdiText, TabbedOutputExpandsTabsFromTheTabOrigin) {
  Canvas c(120, 20);
  SelectObject(c.dc, GetStockObject(ANSI_VAR_FONT));
  SetBkMode(c.dc, TRANSPARENT);
  const int ave = metrics(c.dc).tmAveCharWidth;
  // The tab origin equals the start of the text, so the first stop lies 8 average widths to the
  // right of it. The returned width is counted from x, not from the edge of the canvas.
  LONG packed = TabbedTextOutA(c.dc, 5, 3, "\tX", 2, 0, nullptr, 5);
  EXPECT_EQ(LOWORD(packed), 8 * ave + text_width(c.dc, "X"));
  EXPECT_EQ(HIWORD(packed), 13);
  EXPECT_SAME_PICTURE(c.picture(RECT{0, 0, 120, 20}), drawn(5 + 8 * ave, "X"));

  c.clear();
  INT stop = 40;  // with origin 0 the first stop right of 5 is 40
  // The stop is counted from the tab origin and not from the text's x, so X lands at 40 rather
  // than 45.
  TabbedTextOutA(c.dc, 5, 3, "\tX", 2, 1, &stop, 0);
  EXPECT_SAME_PICTURE(c.picture(RECT{0, 0, 120, 20}), drawn(40, "X"));
}

TEST(GdiText, OpaqueModeFillsExactlyTheTextCell) {
  Canvas c(60, 24);
  SelectObject(c.dc, GetStockObject(ANSI_VAR_FONT));
  // The setters return the previous value, which here shows the defaults of a new context: white
  // behind black text.
  EXPECT_EQ(SetBkColor(c.dc, RGB(255, 0, 0)), kWhite);
  EXPECT_EQ(SetTextColor(c.dc, RGB(0, 0, 255)), RGB(0, 0, 0));
  ASSERT_TRUE(TextOutA(c.dc, 4, 5, "Hig", 3));
  const RECT cell{4, 5, 4 + text_width(c.dc, "Hig"), 5 + 13};
  EXPECT_EQ(c.ink_bounds().left, cell.left);
  EXPECT_EQ(c.ink_bounds().top, cell.top);
  EXPECT_EQ(c.ink_bounds().right, cell.right);
  EXPECT_EQ(c.ink_bounds().bottom, cell.bottom);
  // Two opposite corners of the cell, which the glyphs leave in the background colour.
  EXPECT_EQ(c.at(cell.left, cell.top), RGB(255, 0, 0));
  EXPECT_EQ(c.at(cell.right - 1, cell.bottom - 1), RGB(255, 0, 0));
  int white_in_cell = 0;
  for (int y = cell.top; y < cell.bottom; ++y)
    for (int x = cell.left; x < cell.right; ++x) white_in_cell += c.at(x, y) == kWhite;
  // The canvas started white, so a white pixel inside the cell would be one that neither
  // background nor glyph covered.
  EXPECT_EQ(white_in_cell, 0);
  EXPECT_GT(c.count(RGB(0, 0, 255)), 0) << "fully covered glyph pixels in the text colour";
}

TEST(GdiText, TransparentModeDrawsGlyphsOnTheBaselineOnly) {
  Canvas c(60, 24);
  SelectObject(c.dc, GetStockObject(ANSI_VAR_FONT));
  // Set so that any background painted by mistake would show as red.
  SetBkColor(c.dc, RGB(255, 0, 0));
  EXPECT_EQ(SetBkMode(c.dc, TRANSPARENT), OPAQUE);
  // An unknown mode is refused with 0 and leaves the mode as it was: no red appears in the text
  // drawn next.
  EXPECT_EQ(SetBkMode(c.dc, 7), 0);
  TextOutA(c.dc, 4, 5, "H", 1);
  const TEXTMETRICA tm = metrics(c.dc);
  RECT ink = c.ink_bounds();
  EXPECT_EQ(c.count(RGB(255, 0, 0)), 0);
  // Bottom is exclusive, so the last row of the H is the one just above top plus ascent.
  EXPECT_EQ(ink.bottom, 5 + tm.tmAscent) << "H stands on the baseline";
  EXPECT_GT(ink.top, 5);
  EXPECT_GE(ink.left, 4);
  EXPECT_LE(ink.right, 4 + text_width(c.dc, "H"));
}

TEST(GdiText, BytesMapThroughTheWindowsCodePage) {
  // A byte without a character draws the missing-glyph shape; this picture is the yardstick for
  // the others.
  const std::vector<uint32_t> notdef = drawn(2, "\x01");
  EXPECT_SAME_PICTURE(drawn(2, "\x81"), notdef) << "undefined in the code page";
  EXPECT_SAME_PICTURE(drawn(2, "\x8D"), notdef);
  EXPECT_SAME_PICTURE(drawn(2, "\t"), notdef) << "a control character";
  EXPECT_NE(drawn(2, "\x80"), notdef) << "the euro sign";
  EXPECT_NE(drawn(2, "\x80"), drawn(2, "\xA4")) << "the euro sign is not the currency sign";
  EXPECT_NE(drawn(2, "\xE4"), drawn(2, "a"));
  // Byte 9F is a Y with diaeresis in Windows-1252, so it must differ from the bare letter.
  EXPECT_NE(drawn(2, "\x9F"), drawn(2, "Y"));
}

TEST(GdiText, DrawingClipsToTheTargetAndFollowsItsOrigin) {
  RECT clip{10, 0, 30, 20};
  // Text at logical (0, 0) starts at surface (8, 2), two columns left of the clip, so its first
  // two columns are cut as well as everything from column 30 on.
  Canvas c(60, 20, POINT{8, 2}, &clip);
  SelectObject(c.dc, GetStockObject(ANSI_VAR_FONT));
  SetBkColor(c.dc, RGB(0, 255, 0));
  TextOutA(c.dc, 0, 0, "WWWWWWWW", 8);
  RECT ink = c.ink_bounds();
  EXPECT_EQ(ink.left, 10);
  EXPECT_EQ(ink.right, 30);
  EXPECT_EQ(ink.top, 2) << "the opaque cell begins at the origin";
  EXPECT_EQ(ink.bottom, 2 + 13);
}

TEST(GdiText, AContextWithoutSurfaceMeasuresLikeOneWithASurface) {
  Canvas c(4, 4);
  // A target left at its defaults has no surface: the context can measure but has nowhere to draw.
  HDC screen = platform::gdi::create_dc(platform::gdi::DcTarget{});
  SelectObject(c.dc, GetStockObject(ANSI_VAR_FONT));
  SelectObject(screen, GetStockObject(ANSI_VAR_FONT));
  const std::string line = "The quick brown fox\tjumps";
  EXPECT_EQ(GetTabbedTextExtentA(screen, line.data(), static_cast<int>(line.size()), 0, nullptr),
            GetTabbedTextExtentA(c.dc, line.data(), static_cast<int>(line.size()), 0, nullptr));
  // Drawing returns the same packed extent as measuring. Start and tab origin are both 0, so the
  // tab falls on the same stop in both calls.
  EXPECT_EQ(TabbedTextOutA(screen, 0, 0, line.data(), static_cast<int>(line.size()), 0, nullptr, 0),
            static_cast<LONG>(GetTabbedTextExtentA(c.dc, line.data(), static_cast<int>(line.size()), 0, nullptr)));
  platform::gdi::release_dc(screen);
}

TEST(GdiText, UnderlinedFontUnderlinesTheWholeRun) {
  Canvas c(80, 20);
  LOGFONTA lf{};
  // Starts from the stock font's own description, so the new font differs from it in the underline
  // alone.
  GetObjectA(GetStockObject(ANSI_VAR_FONT), sizeof lf, &lf);
  lf.lfUnderline = 1;
  HFONT font = CreateFontIndirectA(&lf);
  SelectObject(c.dc, font);
  SetBkMode(c.dc, TRANSPARENT);
  TextOutA(c.dc, 3, 2, "ab cd", 5);
  // The same row that DrawTextA uses for its prefix underline: one row is left free below the
  // baseline.
  const int row = 2 + metrics(c.dc).tmAscent + 1;
  EXPECT_NE(metrics(c.dc).tmUnderlined, 0);
  // The run includes the space, which has no ink of its own, so the line must be drawn across the
  // whole width and not glyph by glyph.
  for (int x = 3; x < 3 + text_width(c.dc, "ab cd"); ++x) EXPECT_EQ(c.at(x, row), RGB(0, 0, 0)) << x;
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

}  // namespace
