// Fills, frames, rectangles and lines: exact pixels at the edges, pens and brushes,
// NULL_PEN and NULL_BRUSH, the target's origin and clip.
#include <gtest/gtest.h>

#include "gdi_canvas.h"

namespace {

// Pure colours, so that letters() can compare for equality.
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);

// Every pixel of the canvas, as the letter of its colour: '.' white, 'R' red, 'B' blue.
std::string letters(const gditest::Canvas& c) {
  std::string s;
  for (int y = 0; y < c.surface.height; ++y) {
    for (int x = 0; x < c.surface.width; ++x) {
      COLORREF p = c.at(x, y);
      // Any other colour shows as '?', so a blended or black pixel cannot pass for an expected
      // one.
      s += p == kWhite ? '.' : p == kRed ? 'R' : p == kBlue ? 'B' : '?';
    }
    s += '\n';
  }
  return s;
}

TEST(GdiShapes, FillRectCoversLeftToRightMinusOne) {
  gditest::Canvas c(6, 5);
  HBRUSH red = CreateSolidBrush(kRed);
  // Right and bottom are exclusive: columns 1 to 3 and rows 1 to 2, six pixels.
  RECT r{1, 1, 4, 3};
  EXPECT_EQ(FillRect(c.dc, &r, red), 1);
  EXPECT_EQ(letters(c),
            "......\n"
            ".RRR..\n"
            ".RRR..\n"
            "......\n"
            "......\n");
  DeleteObject(red);
}

TEST(GdiShapes, FrameRectDrawsOnePixelInsideTheEdges) {
  gditest::Canvas c(6, 5);
  HBRUSH blue = CreateSolidBrush(kBlue);
  // The frame lies inside the rectangle, in columns 0 and 4 and rows 0 and 3; column 5 and row 4
  // stay white.
  RECT r{0, 0, 5, 4};
  EXPECT_EQ(FrameRect(c.dc, &r, blue), 1);
  EXPECT_EQ(letters(c),
            "BBBBB.\n"
            "B...B.\n"
            "B...B.\n"
            "BBBBB.\n"
            "......\n");
  DeleteObject(blue);
}

struct RectangleRow {
  const char* name;
  bool null_pen;
  bool null_brush;
  const char* expected;
};

TEST(GdiShapes, RectangleOutlineWithPenInsideWithBrush) {
  // All rows draw a rectangle of 5 by 4 pixels. The pen takes the outer ring and the brush what is
  // left inside. Without a pen the brush starts at the top left corner but stops one column and
  // one row short, giving 4 by 3.
  const RectangleRow rows[] = {
      {"pen and brush", false, false,
       "RRRRR.\n"
       "RBBBR.\n"
       "RBBBR.\n"
       "RRRRR.\n"
       "......\n"},
      {"null pen: fill one pixel narrower and lower", true, false,
       "BBBB..\n"
       "BBBB..\n"
       "BBBB..\n"
       "......\n"
       "......\n"},
      {"null brush: outline only", false, true,
       "RRRRR.\n"
       "R...R.\n"
       "R...R.\n"
       "RRRRR.\n"
       "......\n"},
      {"neither", true, true,
       "......\n"
       "......\n"
       "......\n"
       "......\n"
       "......\n"},
  };
  for (const RectangleRow& row : rows) {
    SCOPED_TRACE(row.name);
    gditest::Canvas c(6, 5);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HBRUSH brush = CreateSolidBrush(kBlue);
    SelectObject(c.dc, row.null_pen ? GetStockObject(NULL_PEN) : pen);
    SelectObject(c.dc, row.null_brush ? GetStockObject(NULL_BRUSH) : brush);
    EXPECT_TRUE(Rectangle(c.dc, 5, 4, 0, 0));  // corners given in either order
    EXPECT_EQ(letters(c), row.expected);
    // The stock objects go back in first, since DeleteObject refuses a pen or brush that is still
    // selected.
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(brush);
  }
}

TEST(GdiShapes, DefaultContextHasWhiteBrushAndBlackPen) {
  gditest::Canvas c(4, 4);
  // On a red canvas the white fill inside the rectangle can be told from untouched background.
  c.clear(kRed);
  Rectangle(c.dc, 0, 0, 4, 4);
  EXPECT_EQ(c.at(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(c.at(3, 3), RGB(0, 0, 0));
  EXPECT_EQ(c.at(1, 2), kWhite);
}

TEST(GdiShapes, LinesStopBeforeTheirEndPoint) {
  gditest::Canvas c(6, 5);
  HPEN red = CreatePen(PS_SOLID, 1, kRed);
  SelectObject(c.dc, red);
  // Starts at a value the call must overwrite; a new context has its position at (0, 0).
  POINT previous{-1, -1};
  EXPECT_TRUE(MoveToEx(c.dc, 0, 0, &previous));
  EXPECT_EQ(previous.x, 0);
  // Each line starts from the end of the last one and paints that point, which the last one left
  // out: columns 0 to 3 of row 0 here, then (4, 0) to (4, 2), then (4, 3) to (2, 3).
  EXPECT_TRUE(LineTo(c.dc, 4, 0));  // right, then down, then back left
  EXPECT_TRUE(LineTo(c.dc, 4, 3));
  EXPECT_TRUE(LineTo(c.dc, 1, 3));
  MoveToEx(c.dc, 0, 4, nullptr);
  // Paints (0, 4), (1, 3) and (2, 2) and stops before (3, 1). The red pixel at (1, 3) therefore
  // comes from this line and not from the one that ended there.
  LineTo(c.dc, 3, 1);  // a diagonal up to the right
  EXPECT_EQ(letters(c),
            "RRRRR.\n"
            "....R.\n"
            "..R.R.\n"
            ".RRRR.\n"
            "R.....\n");
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  DeleteObject(red);
}

TEST(GdiShapes, NullPenMovesWithoutDrawing) {
  gditest::Canvas c(4, 2);
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  MoveToEx(c.dc, 0, 0, nullptr);
  LineTo(c.dc, 3, 0);
  POINT at{};
  MoveToEx(c.dc, 0, 0, &at);
  // The position moved to the end point although nothing was painted; all 8 pixels of the 4 by 2
  // canvas stay white.
  EXPECT_EQ(at.x, 3);
  EXPECT_EQ(c.count(kWhite), 8);
}

TEST(GdiShapes, LogicalOriginAndClipOfTheTarget) {
  // The clip is given in surface coordinates and does not move with the origin: columns 2 to 4,
  // rows 1 to 3.
  RECT clip{2, 1, 5, 4};
  gditest::Canvas c(6, 5, POINT{1, 1}, &clip);
  HBRUSH red = CreateSolidBrush(kRed);
  RECT everything{-10, -10, 100, 100};
  FillRect(c.dc, &everything, red);
  // Lands on surface columns 1 and 2 of row 1. The clip starts at column 2, so a single pixel
  // turns white.
  RECT small{0, 0, 2, 1};  // logical (0, 0) is surface (1, 1)
  FillRect(c.dc, &small, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(letters(c),
            "......\n"
            "...RR.\n"
            "..RRR.\n"
            "..RRR.\n"
            "......\n");
  DeleteObject(red);
}

TEST(GdiShapes, HugeCoordinatesAreHarmless) {
  gditest::Canvas c(4, 4);
  // The width of this rectangle does not fit in 32 bits, so the edges have to be cut to the canvas
  // without computing it in an int.
  RECT huge{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  EXPECT_EQ(FillRect(c.dc, &huge, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
  EXPECT_EQ(c.count(RGB(0, 0, 0)), 16);
  EXPECT_TRUE(Rectangle(c.dc, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
  MoveToEx(c.dc, INT32_MIN, INT32_MIN, nullptr);
  // The end is 7 short in y, so the slope is not exactly one and the line is no plain diagonal.
  EXPECT_TRUE(LineTo(c.dc, INT32_MAX, INT32_MAX - 7));
}

TEST(GdiShapes, BadArgumentsFail) {
  gditest::Canvas c(2, 2);
  RECT r{0, 0, 2, 2};
  EXPECT_EQ(FillRect(nullptr, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
  EXPECT_EQ(FillRect(c.dc, nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
  // A value that is no brush fails, whereas NULL_BRUSH in the next check is a valid brush that
  // paints nothing and succeeds.
  EXPECT_EQ(FillRect(c.dc, &r, reinterpret_cast<HBRUSH>(uintptr_t{0x12345})), 0);
  EXPECT_EQ(FillRect(c.dc, &r, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 1);
  EXPECT_FALSE(Rectangle(nullptr, 0, 0, 1, 1));
  EXPECT_FALSE(LineTo(nullptr, 1, 1));
  // All four pixels are still white, so none of the calls above painted before failing.
  EXPECT_EQ(c.count(RGB(255, 255, 255)), 4);
}

}  // namespace
