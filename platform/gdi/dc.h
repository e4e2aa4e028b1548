// How the window system hands a drawing target to GDI: a device context draws into one
// surface, with its logical origin and its clip rectangle given in surface coordinates.
#pragma once

#include "gdi/surface.h"
#include "platform/win32.h"

namespace platform::gdi {

struct DcTarget {
  Surface* surface = nullptr;  // none: a screen context that measures but draws nothing
  POINT origin{0, 0};          // surface position of logical (0, 0)
  RECT clip{0, 0, 0, 0};       // surface coordinates
  HWND window = nullptr;       // the window the context belongs to, for WindowFromDC
};

// A fresh context with the platform's defaults: the system font, black text on an opaque
// white background, the white brush, the black pen.
HDC create_dc(const DcTarget& target);
void release_dc(HDC dc);       // also forgets the objects selected into it
bool is_dc(HDC dc);
// Blends straight-alpha 0xAARRGGBB pixels at logical (x, y), clipped as all drawing is.
void draw_argb(HDC dc, int x, int y, const uint32_t* argb, int w, int h);
HWND dc_window(HDC dc);

}  // namespace platform::gdi
