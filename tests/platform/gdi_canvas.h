// A device context on a small in-memory surface for the drawing tests, with helpers that
// find where ink landed.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gdi/dc.h"

namespace gditest {

class Canvas {
 public:
  explicit Canvas(int width, int height, POINT origin = {0, 0}, const RECT* clip = nullptr) {
    surface.resize(width, height);
    platform::gdi::DcTarget target;
    target.surface = &surface;
    target.origin = origin;
    target.clip = clip ? *clip : RECT{0, 0, width, height};
    dc = platform::gdi::create_dc(target);
  }
  ~Canvas() { platform::gdi::release_dc(dc); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  COLORREF at(int x, int y) const { return platform::to_colorref(surface.pixel(x, y)); }
  void clear(COLORREF colour = RGB(255, 255, 255)) {
    surface.pixels.assign(surface.pixels.size(), platform::to_pixel(colour));
  }
  // The smallest rectangle holding every pixel that differs from `background`; empty
  // when there is none.
  RECT ink_bounds(COLORREF background = RGB(255, 255, 255)) const {
    RECT r{surface.width, surface.height, 0, 0};
    for (int y = 0; y < surface.height; ++y)
      for (int x = 0; x < surface.width; ++x)
        if (at(x, y) != background) {
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x + 1);
          r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    return r.right > r.left ? r : RECT{0, 0, 0, 0};
  }
  int count(COLORREF colour) const {
    int n = 0;
    for (uint32_t p : surface.pixels) n += platform::to_colorref(p) == colour;
    return n;
  }
  // The pixels of a rectangle, to compare two drawings with same_picture().
  std::vector<uint32_t> picture(const RECT& r) const {
    std::vector<uint32_t> p;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) p.push_back(surface.pixel(x, y));
    return p;
  }

  platform::Surface surface;
  HDC dc = nullptr;
};

// Two pictures of rows `width` pixels long agree; otherwise where they first differ.
inline ::testing::AssertionResult same_picture(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                                               int width) {
  if (a == b) return ::testing::AssertionSuccess();
  if (a.size() != b.size()) return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
  size_t i = 0;
  while (a[i] == b[i]) ++i;
  return ::testing::AssertionFailure() << "first difference at x " << i % width << ", y " << i / width << ": "
                                       << std::hex << a[i] << " and " << b[i];
}

// The file using it names its pictures' row length kPictureWidth.
#define EXPECT_SAME_PICTURE(a, b) EXPECT_TRUE(::gditest::same_picture((a), (b), kPictureWidth))

// A font of `face` with the given lfHeight; the caller deletes it.
inline HFONT make_font(const char* face, LONG height, LONG weight = FW_NORMAL, bool italic = false) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfItalic = italic ? 1 : 0;
  lf.lfCharSet = ANSI_CHARSET;
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  return CreateFontIndirectA(&lf);
}

inline int text_width(HDC dc, const std::string& text) {
  SIZE size{};
  GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

inline TEXTMETRICA metrics(HDC dc) {
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  return tm;
}

}  // namespace gditest
