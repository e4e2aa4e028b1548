// DrawTextA: prefixes and their underline, alignment, clipping, line breaks, word
// wrapping, tab expansion, vertical placement and DT_CALCRECT.
#include <gtest/gtest.h>

#include <string>

#include "gdi_canvas.h"

namespace {

using gditest::Canvas;
using gditest::metrics;
using gditest::text_width;

// Reference and tested pictures are both taken from canvases of this size, so their pixels
// correspond one to one.
constexpr int kW = 120;
constexpr int kH = 40;
// Equals the width of the rectangle that all() copies, so a change of kW carries over.
constexpr int kPictureWidth = kW;

// A canvas with the stock 13-pixel font, black text, transparent background.
struct TextCanvas : Canvas {
  // The expected values below rest on this font's 13-pixel cell: a second line starts 13 lower,
  // two lines measure 26. The transparent mode leaves just glyph pixels in the pictures to
  // compare.
  TextCanvas() : Canvas(kW, kH) {
    SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    SetBkMode(dc, TRANSPARENT);
  }
  // Takes the whole canvas, so a stray pixel outside the text rectangle also makes a comparison
  // fail.
  std::vector<uint32_t> all() const { return picture(RECT{0, 0, kW, kH}); }
};

// Builds the reference picture: TextOutA puts the top left of the text cell at (x, y), with no
// layout of its own.
std::vector<uint32_t> text_out(int x, int y, const std::string& text) {
  TextCanvas c;
  TextOutA(c.dc, x, y, text.data(), static_cast<int>(text.size()));
  return c.all();
}

// The rectangle comes by value, so DrawTextA cannot change the caller's copy. The count of -1
// makes the text end at its first NUL. The returned height is handed out just when a test asks for
// it.
std::vector<uint32_t> draw_text(const std::string& text, RECT r, UINT format, int* result = nullptr) {
  TextCanvas c;
  int h = DrawTextA(c.dc, text.c_str(), -1, &r, format);
  if (result) *result = h;
  return c.all();
}

TEST(GdiDrawText, PrefixUnderlinesTheNextCharacterAndIsNotDrawn) {
  TextCanvas c;
  RECT r{3, 2, 100, 30};
  DrawTextA(c.dc, "&Ok", -1, &r, DT_LEFT);
  TextCanvas plain;
  TextOutA(plain.dc, 3, 2, "Ok", 2);
  // Row 2 + tmAscent is the first one below the baseline; the underline lies one row further down,
  // leaving a gap.
  const int row = 2 + metrics(c.dc).tmAscent + 1;
  const int o_width = text_width(c.dc, "O");
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // The line spans the full advance of "O", not just its ink. Every other pixel must match the
      // text drawn without a prefix.
      bool underline = y == row && x >= 3 && x < 3 + o_width;
      ASSERT_EQ(c.at(x, y), underline ? RGB(0, 0, 0) : plain.at(x, y)) << x << "," << y;
    }
  }
}

TEST(GdiDrawText, DoubleAmpersandDrawsOneAndNoPrefixDrawsThemAll) {
  RECT r{3, 2, 110, 30};
  EXPECT_SAME_PICTURE(draw_text("A&&B", r, DT_LEFT), text_out(3, 2, "A&B"));
  EXPECT_SAME_PICTURE(draw_text("&A&&B", r, DT_NOPREFIX), text_out(3, 2, "&A&&B"));
  EXPECT_SAME_PICTURE(draw_text("AB&", r, DT_LEFT), text_out(3, 2, "AB")) << "a closing ampersand vanishes";
}

TEST(GdiDrawText, AlignmentWithinTheRectangle) {
  TextCanvas c;
  const int w = text_width(c.dc, "1234");
  RECT r{10, 5, 90, 30};
  EXPECT_SAME_PICTURE(draw_text("1234", r, DT_RIGHT), text_out(90 - w, 5, "1234"));
  // The spare width is halved with integer division: a text 31 wide would start at 10 + 49 / 2 =
  // 34.
  EXPECT_SAME_PICTURE(draw_text("1234", r, DT_CENTER), text_out(10 + (80 - w) / 2, 5, "1234"));
  EXPECT_SAME_PICTURE(draw_text("1234", r, DT_LEFT), text_out(10, 5, "1234"));
}

TEST(GdiDrawText, ClipsToTheRectangleUnlessNoClip) {
  // The rectangle is 20 wide and 7 high, too small for six Ws in a 13-pixel cell, so the text runs
  // over both the right and the bottom edge.
  RECT r{10, 5, 30, 12};
  TextCanvas clipped;
  DrawTextA(clipped.dc, "WWWWWW", -1, &r, DT_LEFT);
  RECT ink = clipped.ink_bounds();
  EXPECT_GE(ink.left, 10);
  // An exact match shows that the text reached the edge and was cut there, rather than ending
  // earlier.
  EXPECT_EQ(ink.right, 30);
  EXPECT_LE(ink.bottom, 12);
  EXPECT_SAME_PICTURE(draw_text("WWWWWW", r, DT_LEFT | DT_NOCLIP), text_out(10, 5, "WWWWWW"));
}

struct CalcRow {
  const char* name;
  std::string text;
  UINT format;
  // Multiplied by the 13-pixel cell to give both the return value and the height of the rectangle.
  int lines;
  std::string widest;  // the line that sets the width
};

TEST(GdiDrawText, CalcRectMeasuresLinesWithoutDrawing) {
  // An empty line in the middle counts, a break at the very end adds none, and the space at which
  // a line wraps is left out of its width. A word too wide for the limit gets a line to itself and
  // is not split.
  const CalcRow rows[] = {
      {"one line", "abc", DT_LEFT, 1, "abc"},
      {"LF", "abc\nde", DT_LEFT, 2, "abc"},
      {"CR LF", "ab\r\ndefg", DT_LEFT, 2, "defg"},
      {"CR", "ab\rdefg", DT_LEFT, 2, "defg"},
      {"LF LF", "ab\n\ncd", DT_LEFT, 3, "ab"},
      {"closing break", "abc\r\n", DT_LEFT, 1, "abc"},
      {"single line keeps breaks as glyphs", "ab\ncd", DT_SINGLELINE, 1, "ab\ncd"},
      {"prefix", "&File", DT_LEFT, 1, "File"},
      {"word break", "one two three", DT_WORDBREAK, 2, "one two"},
      {"word break of a word too wide", "x extraordinarily y", DT_WORDBREAK, 3, "extraordinarily"},
  };
  TextCanvas c;
  // Wide enough for "one two" but too narrow for "one two three", which forces the wrap before the
  // last word.
  const int limit = text_width(c.dc, "one two th");
  for (const CalcRow& row : rows) {
    SCOPED_TRACE(row.name);
    // The canvas is shared by all rows, so ink left by one would spoil the check at the end of the
    // next.
    c.clear();
    // Only one pixel high, so the expected bottom must come from the measured lines and not from
    // the input.
    RECT r{5, 7, 5 + limit, 8};
    int h = DrawTextA(c.dc, row.text.c_str(), static_cast<int>(row.text.size()), &r, row.format | DT_CALCRECT);
    EXPECT_EQ(h, row.lines * 13);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 7);
    EXPECT_EQ(r.bottom, 7 + row.lines * 13);
    // The right edge moves to fit the widest line, inwards for a short text and outwards for a
    // word wider than the limit.
    EXPECT_EQ(r.right, 5 + text_width(c.dc, row.widest));
    EXPECT_EQ(c.ink_bounds().right, 0) << "nothing drawn";
  }
}

TEST(GdiDrawText, LinesFollowOneAnother) {
  int h = 0;
  std::vector<uint32_t> two = draw_text("ab\r\ncd", RECT{4, 2, 100, 40}, DT_LEFT, &h);
  // Two lines of 13; the second therefore starts at 2 + 13 = 15.
  EXPECT_EQ(h, 26);
  TextCanvas c;
  TextOutA(c.dc, 4, 2, "ab", 2);
  TextOutA(c.dc, 4, 15, "cd", 2);
  EXPECT_SAME_PICTURE(two, c.all());
  // A space leaves no pixels on a transparent background, so this pins where the words stand; the
  // width without the space is checked by the DT_CALCRECT rows.
  EXPECT_SAME_PICTURE(draw_text("one two three", RECT{4, 2, 4 + text_width(c.dc, "one two th"), 40}, DT_WORDBREAK),
            [] {
              TextCanvas e;
              TextOutA(e.dc, 4, 2, "one two", 7);
              TextOutA(e.dc, 4, 15, "three", 5);
              return e.all();
            }());
}

TEST(GdiDrawText, SingleLineVerticalPlacement) {
  int h = 0;
  RECT r{2, 4, 100, 34};  // 30 high; "T" reaches left of its cell, so no clipping here
  EXPECT_SAME_PICTURE(draw_text("Mid", r, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP, &h), text_out(2, 4 + (30 - 13) / 2, "Mid"));
  // The result is the distance from the rectangle's top to the bottom of the text, not the text
  // height: 8 + 13 = 21.
  EXPECT_EQ(h, (30 - 13) / 2 + 13);
  EXPECT_SAME_PICTURE(draw_text("Low", r, DT_SINGLELINE | DT_BOTTOM | DT_NOCLIP, &h), text_out(2, 34 - 13, "Low"));
  // With the text on the bottom edge that distance is the full height of the rectangle, 34 - 4.
  EXPECT_EQ(h, 30);
  EXPECT_SAME_PICTURE(draw_text("Top", r, DT_VCENTER | DT_NOCLIP, &h), text_out(2, 4, "Top")) << "multi-line text stays on top";
  // Without DT_SINGLELINE the vertical flag has no effect, so the result is one plain line height.
  EXPECT_EQ(h, 13);
}

TEST(GdiDrawText, ExpandTabsToEightAverageWidths) {
  TextCanvas c;
  const int ave = metrics(c.dc).tmAveCharWidth;
  std::vector<uint32_t> expected = [&] {
    TextCanvas e;
    TextOutA(e.dc, 6, 2, "a", 1);
    // The stop is counted from the left edge of the rectangle, 6, and not from the edge of the
    // canvas.
    TextOutA(e.dc, 6 + 8 * ave, 2, "b", 1);
    return e.all();
  }();
  EXPECT_SAME_PICTURE(draw_text("a\tb", RECT{6, 2, 118, 30}, DT_EXPANDTABS), expected);
  EXPECT_SAME_PICTURE(draw_text("a\tb", RECT{6, 2, 118, 30}, DT_LEFT), text_out(6, 2, "a\tb")) << "a tab glyph otherwise";
}

TEST(GdiDrawText, CountAndArguments) {
  TextCanvas c;
  RECT r{0, 0, 100, 30};
  EXPECT_SAME_PICTURE(draw_text("abc", r, DT_LEFT), [&] {
    TextCanvas e;
    // DrawTextA takes a pointer it may write through, so the call gets a copy and r stays as it
    // was.
    RECT rr = r;
    DrawTextA(e.dc, "abcdef", 3, &rr, DT_LEFT);
    return e.all();
  }());
  // Empty text, null text, a null rectangle and a null context all report a height of 0.
  EXPECT_EQ(DrawTextA(c.dc, "", -1, &r, DT_LEFT), 0);
  EXPECT_EQ(DrawTextA(c.dc, nullptr, 3, &r, DT_LEFT), 0);
  EXPECT_EQ(DrawTextA(c.dc, "abc", 3, nullptr, DT_LEFT), 0);
  EXPECT_EQ(DrawTextA(nullptr, "abc", 3, &r, DT_LEFT), 0);
}

TEST(GdiDrawText, OpaqueBackgroundBehindEachLine) {
  TextCanvas c;
  SetBkMode(c.dc, OPAQUE);
  SetBkColor(c.dc, RGB(0, 255, 0));
  RECT r{2, 2, 100, 40};
  DrawTextA(c.dc, "ab", -1, &r, DT_LEFT);
  // The green background counts as ink here, so the bounds are those of the text cell, although
  // the rectangle is much larger.
  RECT ink = c.ink_bounds();
  EXPECT_EQ(ink.left, 2);
  EXPECT_EQ(ink.top, 2);
  EXPECT_EQ(ink.right, 2 + text_width(c.dc, "ab"));
  EXPECT_EQ(ink.bottom, 2 + 13);
}

}  // namespace
