// PNG output of part of a surface: the file's signature and header give the size of the
// part that lies on the surface; an empty part or an unwritable path fails.
#include <gtest/gtest.h>

#include <string>

#include "gdi/png.h"
#include "support/fixtures.h"

namespace {

uint32_t big_endian(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

struct PngRow {
  RECT area;
  bool ok;
  uint32_t width, height;
};

TEST(GdiPng, WritesTheAreaOnTheSurface) {
  const PngRow rows[] = {
      {{0, 0, 10, 6}, true, 10, 6},
      {{2, 1, 5, 4}, true, 3, 3},
      {{-4, -4, 100, 3}, true, 10, 3},  // cut to the surface
      {{10, 0, 20, 6}, false, 0, 0},    // off the surface
      {{3, 3, 3, 5}, false, 0, 0},      // empty
  };
  xrtest::TempDir dir;
  platform::Surface s;
  s.resize(10, 6);
  for (const PngRow& row : rows) {
    std::string path = dir.file("shot.png");
    std::remove(path.c_str());
    ASSERT_EQ(platform::write_png(s, row.area, path), row.ok) << row.area.left << "," << row.area.top;
    if (!row.ok) continue;
    std::string bytes = xrtest::read_file(path);
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    EXPECT_EQ(big_endian(bytes, 16), row.width);
    EXPECT_EQ(big_endian(bytes, 20), row.height);
  }
  EXPECT_FALSE(platform::write_png(s, RECT{0, 0, 10, 6}, dir.file("no/such/folder/shot.png")));
}

}  // namespace
