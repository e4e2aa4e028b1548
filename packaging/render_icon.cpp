// render_icon SIZE FILE: the icon "XR" as a SIZE x SIZE PNG with its transparency, for the
// desktop's icon theme. Other sizes than the icon's own are averaged over the area each
// new pixel covers, with the colours weighted by their opacity.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "resources/resources.h"

namespace {

struct Sum {
  double alpha = 0, red = 0, green = 0, blue = 0, area = 0;
};

// How much of the source pixel i lies in the span [from, to).
double overlap(double from, double to, int i) { return std::max(0.0, std::min(to, i + 1.0) - std::max(from, double(i))); }

void add(Sum& sum, uint32_t argb, double weight) {
  double alpha = (argb >> 24) / 255.0;
  sum.alpha += weight * alpha;
  sum.red += weight * alpha * ((argb >> 16) & 0xFF);
  sum.green += weight * alpha * ((argb >> 8) & 0xFF);
  sum.blue += weight * alpha * (argb & 0xFF);
  sum.area += weight;
}

uint8_t byte(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// One output pixel: the part of the icon from (x0, y0) to (x1, y1), in icon pixels.
Sum covered(const ICONIMAGEA& icon, double x0, double y0, double x1, double y1) {
  Sum sum;
  const int top = static_cast<int>(y0), bottom = std::min(static_cast<int>(std::ceil(y1)), icon.height);
  const int left = static_cast<int>(x0), right = std::min(static_cast<int>(std::ceil(x1)), icon.width);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      double weight = overlap(x0, x1, x) * overlap(y0, y1, y);
      if (weight > 0) add(sum, icon.pixels[static_cast<size_t>(y) * icon.width + x], weight);
    }
  return sum;
}

// Straight (not premultiplied) RGBA rows, as PNG keeps them.
std::vector<uint8_t> render(const ICONIMAGEA& icon, int size) {
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
  const double sx = double(icon.width) / size, sy = double(icon.height) / size;
  uint8_t* out = rgba.data();
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Sum s = covered(icon, x * sx, y * sy, (x + 1) * sx, (y + 1) * sy);
      bool seen = s.alpha > 0;
      *out++ = seen ? byte(s.red / s.alpha) : 0;
      *out++ = seen ? byte(s.green / s.alpha) : 0;
      *out++ = seen ? byte(s.blue / s.alpha) : 0;
      *out++ = byte(255.0 * s.alpha / s.area);
    }
  return rgba;
}

bool write(const std::vector<uint8_t>& rgba, int size, const char* path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  bool ok = png_image_write_to_file(&image, path, 0, rgba.data(), size * 4, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size < 1 || size > 1024) {
    std::fputs("usage: render_icon SIZE FILE (SIZE 1 to 1024)\n", stderr);
    return 1;
  }
  if (!write(render(XrIcon, size), size, argv[2])) {
    std::fprintf(stderr, "render_icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
