// The painter primitives: exact pixels in a small surface, clipping, and the dirty
// rectangle that tells the display what to present.
#include <gtest/gtest.h>

#include "gdi/surface.h"

using platform::Surface;

TEST(Surface, FillIsClippedToClipAndSurface) {
  Surface s;
  s.resize(4, 3);
  s.take_dirty();
  platform::paint_fill(s, RECT{-5, 1, 10, 2}, RECT{1, 0, 3, 3}, 0x0000FF);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(s.pixel(x, 1), (x == 1 || x == 2) ? 0x0000FFu : 0xFFFFFFu) << x;
  EXPECT_EQ(s.pixel(1, 0), 0xFFFFFFu);
  RECT d = s.take_dirty();
  EXPECT_EQ(d.left, 1);
  EXPECT_EQ(d.right, 3);
  EXPECT_EQ(d.top, 1);
  EXPECT_EQ(d.bottom, 2);
}

TEST(Surface, MaskBlendsCoverage) {
  Surface s;
  s.resize(3, 1);
  const uint8_t mask[3] = {0, 255, 128};
  platform::paint_mask(s, 0, 0, mask, 3, 1, 3, RECT{0, 0, 3, 1}, 0x000000);
  EXPECT_EQ(s.pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(s.pixel(1, 0), 0x000000u);
  EXPECT_EQ(s.pixel(2, 0), 0x7F7F7Fu);
}

TEST(Surface, ColourConversionSwapsRedAndBlue) {
  EXPECT_EQ(platform::to_pixel(RGB(0, 0, 255)), 0x0000FFu);
  EXPECT_EQ(platform::to_pixel(RGB(255, 0, 0)), 0xFF0000u);
  EXPECT_EQ(platform::to_colorref(0x0000FF), RGB(0, 0, 255));
}
