// PNG output with libpng's simplified writing interface, which reports errors as results
// instead of long jumps (in the fonts module, font_library.h).
#include "gdi/png.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gdi/font_library.h"

namespace platform::gdi {

// Clips the area to the surface, unpacks its pixels into a packed RGB buffer and has libpng write
// that buffer to the path in one call.
bool write_png_with_libpng(const Surface& s, const RECT& area, const std::string& path) {
  const LONG left = std::max<LONG>(area.left, 0), top = std::max<LONG>(area.top, 0);
  const LONG right = std::min<LONG>(area.right, s.width), bottom = std::min<LONG>(area.bottom, s.height);
  // Must precede the loops, which index pixels unchecked. Columns 90 to 120 on a surface 100 wide
  // leave 10; an area wholly outside leaves none and fails.
  if (right <= left || bottom <= top || s.pixels.size() < static_cast<size_t>(s.width) * s.height) return false;
  const int w = right - left, h = bottom - top;
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  uint8_t* out = rgb.data();
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      uint32_t p = s.pixels[static_cast<size_t>(y) * s.width + x];
      *out++ = static_cast<uint8_t>(p >> 16);
      *out++ = static_cast<uint8_t>(p >> 8);
      *out++ = static_cast<uint8_t>(p);
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGB;
  // The stride is w * 3 because rows have no padding; a zero result from libpng becomes false.
  bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), w * 3, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

}  // namespace platform::gdi
