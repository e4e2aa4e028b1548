// System colours and their brushes: the classic scheme, brushes that survive
// DeleteObject, and FillRect with a colour index in place of a brush.
#include <gtest/gtest.h>

#include "gdi_canvas.h"

namespace {

struct ColourRow {
  int index;
  COLORREF colour;
};

const ColourRow kScheme[] = {
    {COLOR_WINDOW, RGB(255, 255, 255)},       {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
    {COLOR_HIGHLIGHT, RGB(0, 0, 128)},        {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
    {COLOR_BTNFACE, RGB(192, 192, 192)},      {COLOR_MENU, RGB(192, 192, 192)},
    {COLOR_SCROLLBAR, RGB(192, 192, 192)},    {COLOR_INACTIVECAPTIONTEXT, RGB(192, 192, 192)},
    {COLOR_BTNSHADOW, RGB(128, 128, 128)},    {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
    {COLOR_3DDKSHADOW, RGB(0, 0, 0)},         {COLOR_3DLIGHT, RGB(223, 223, 223)},
    {COLOR_GRAYTEXT, RGB(128, 128, 128)},     {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
    {COLOR_INACTIVECAPTION, RGB(128, 128, 128)}, {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
    {COLOR_MENUTEXT, RGB(0, 0, 0)},           {COLOR_BTNTEXT, RGB(0, 0, 0)},
    {COLOR_APPWORKSPACE, RGB(128, 128, 128)}, {COLOR_BACKGROUND, RGB(0, 128, 128)},
    {COLOR_WINDOWFRAME, RGB(0, 0, 0)},        {COLOR_INFOBK, RGB(255, 255, 225)},
    {COLOR_INFOTEXT, RGB(0, 0, 0)},
};

// Checks each colour by three routes: its value, its system brush, and its index passed to
// FillRect as a brush.
TEST(GdiColours, ClassicSchemeThroughColourBrushAndIndexBrush) {
  for (const ColourRow& row : kScheme) {
    SCOPED_TRACE(row.index);
    EXPECT_EQ(GetSysColor(row.index), row.colour);
    gditest::Canvas canvas(4, 2);
    // Right and bottom edges are exclusive, so the halves cover columns 0 to 1 and 2 to 3 without
    // overlapping.
    RECT left{0, 0, 2, 2}, right{2, 0, 4, 2};
    // A colour no row uses, so a fill that painted nothing cannot pass, not even for the white
    // rows.
    canvas.clear(RGB(1, 2, 3));
    ASSERT_NE(FillRect(canvas.dc, &left, GetSysColorBrush(row.index)), 0);
    // The index is passed plus one, because index 0, COLOR_SCROLLBAR, would otherwise be a null
    // handle.
    ASSERT_NE(FillRect(canvas.dc, &right, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(row.index + 1))), 0);
    EXPECT_EQ(canvas.at(1, 1), row.colour);
    EXPECT_EQ(canvas.at(3, 1), row.colour);
  }
}

TEST(GdiColours, OutOfRangeIndexHasNoColourAndNoBrush) {
  EXPECT_EQ(GetSysColor(-1), 0u);
  // Zero is also the value of black, so the null brush below is what tells an absent colour from a
  // black one.
  EXPECT_EQ(GetSysColor(COLOR_INFOBK + 1), 0u);
  EXPECT_EQ(GetSysColorBrush(COLOR_INFOBK + 1), nullptr);
}

TEST(GdiColours, SystemBrushIsStockAndSurvivesDeleteObject) {
  HBRUSH brush = GetSysColorBrush(COLOR_HIGHLIGHT);
  EXPECT_EQ(GetSysColorBrush(COLOR_HIGHLIGHT), brush);
  // The call reports success yet must leave the brush usable: the fill below still paints with it,
  // and asking again yields the same handle.
  EXPECT_TRUE(DeleteObject(brush));
  gditest::Canvas canvas(3, 3);
  RECT all{0, 0, 3, 3};
  ASSERT_NE(FillRect(canvas.dc, &all, brush), 0);
  EXPECT_EQ(canvas.at(2, 2), RGB(0, 0, 128));
  EXPECT_EQ(GetSysColorBrush(COLOR_HIGHLIGHT), brush);
}

}  // namespace
