// The icon files the build draws for the desktop's icon theme: at the icon's own size the
// icon "XR" pixel for pixel, and larger wherever a new pixel lies inside one pixel of the
// icon its colour and opacity exactly, between its neighbours' elsewhere.
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resources/resources.h"

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;  // as the icon holds its pixels
  uint32_t at(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

bool read_png(const std::string& path, Picture* picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_BGRA;  // in memory, on this little-endian machine, 0xAARRGGBB
  picture->width = static_cast<int>(image.width);
  picture->height = static_cast<int>(image.height);
  picture->argb.assign(static_cast<size_t>(image.width) * image.height, 0);
  bool ok = png_image_finish_read(&image, nullptr, picture->argb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

std::string icon_file(int size) {
  return std::string(XR_ICON_DIR) + "/" + std::to_string(size) + "x" + std::to_string(size) + "/depeschenhaus.png";
}

uint32_t icon_pixel(int x, int y) { return XrIcon.pixels[static_cast<size_t>(y) * XrIcon.width + x]; }

// A clear pixel has no colour worth comparing.
bool same(uint32_t a, uint32_t b) { return (a >> 24) == 0 ? (b >> 24) == 0 : a == b; }

std::string hex(uint32_t v) {
  char s[16];
  std::snprintf(s, sizeof s, "%08X", v);
  return s;
}

TEST(IconFiles, AtTheIconsOwnSizeArePixelForPixelTheIcon) {
  Picture p;
  ASSERT_TRUE(read_png(icon_file(XrIcon.width), &p)) << icon_file(XrIcon.width);
  ASSERT_EQ(p.width, XrIcon.width);
  ASSERT_EQ(p.height, XrIcon.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      ASSERT_TRUE(same(p.at(x, y), icon_pixel(x, y))) << x << "," << y << ": " << hex(p.at(x, y)) << " for "
                                                      << hex(icon_pixel(x, y));
}

// The icon pixels a new pixel at `i` of `size` covers: first and last.
std::pair<int, int> covered(int i, int size, int icon_size) {
  return {i * icon_size / size, ((i + 1) * icon_size - 1) / size};
}

class LargerIconFiles : public ::testing::TestWithParam<int> {};

TEST_P(LargerIconFiles, KeepTheIconsPixelsAndBlendOnlyWhereThePixelsMeet) {
  const int size = GetParam();
  Picture p;
  ASSERT_TRUE(read_png(icon_file(size), &p)) << icon_file(size);
  ASSERT_EQ(p.width, size);
  ASSERT_EQ(p.height, size);
  int exact = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      auto [x0, x1] = covered(x, size, XrIcon.width);
      auto [y0, y1] = covered(y, size, XrIcon.height);
      if (x0 == x1 && y0 == y1) {
        ASSERT_TRUE(same(p.at(x, y), icon_pixel(x0, y0))) << x << "," << y << ": " << hex(p.at(x, y)) << " for "
                                                          << hex(icon_pixel(x0, y0));
        ++exact;
        continue;
      }
      uint32_t low = 255, high = 0;
      for (int sy = y0; sy <= y1; ++sy)
        for (int sx = x0; sx <= x1; ++sx) {
          low = std::min(low, icon_pixel(sx, sy) >> 24);
          high = std::max(high, icon_pixel(sx, sy) >> 24);
        }
      uint32_t alpha = p.at(x, y) >> 24;
      EXPECT_TRUE(alpha >= low && alpha <= high) << x << "," << y << ": opacity " << alpha;
    }
  EXPECT_GE(exact, size * size / 3);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargerIconFiles, ::testing::Values(48, 64),
                         [](const auto& info) { return "size" + std::to_string(info.param); });

}  // namespace
