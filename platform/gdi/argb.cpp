// Straight-alpha pixel images (icons) drawn through a device context.
#include "gdi/gdi_objects.h"

namespace platform::gdi {

void draw_argb(HDC dc, int x, int y, const uint32_t* argb, int w, int h) {
  DeviceContext* d = find_dc(dc);
  if (!d || !d->target.surface || !argb || w <= 0 || h <= 0) return;
  paint_argb(*d->target.surface, shift(x, d->target.origin.x), shift(y, d->target.origin.y), argb, w, h,
             d->target.clip);
}

}  // namespace platform::gdi
