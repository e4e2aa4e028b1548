// The drawing objects behind HBRUSH, HPEN and HFONT, kept in one handle table, and the
// device context's state; shared by the files of the drawing half of the layer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <variant>

#include "gdi/dc.h"
#include "gdi/font_face.h"

namespace platform::gdi {

struct Brush {
  COLORREF colour = 0;
  bool hollow = false;  // NULL_BRUSH: fills nothing
};

struct Pen {
  int style = PS_SOLID;
  int width = 1;
  COLORREF colour = 0;
};

struct Font {
  LOGFONTA logfont{};  // as it was made, for GetObjectA
  std::shared_ptr<FontFace> face;
};

struct GdiObject {
  std::variant<Brush, Pen, Font> data;
  bool stock = false;  // stock and system-colour objects are never freed
  int selections = 0;  // device contexts it is selected into
};

HGDIOBJ add_object(GdiObject object);
GdiObject* find_object(HGDIOBJ handle);
template <typename T>
T* find(HGDIOBJ handle) {
  GdiObject* o = find_object(handle);
  return o ? std::get_if<T>(&o->data) : nullptr;
}

struct DeviceContext {
  DcTarget target;
  COLORREF text_colour = RGB(0, 0, 0);
  COLORREF bk_colour = RGB(255, 255, 255);
  int bk_mode = OPAQUE;
  HGDIOBJ font = nullptr;
  HGDIOBJ brush = nullptr;
  HGDIOBJ pen = nullptr;
  POINT position{0, 0};
  // Of the selected font, so that measuring needs no lookup: its face and the
  // underline and strike-out the font was asked for.
  std::shared_ptr<FontFace> face;
  bool underline = false;
  bool strikeout = false;
};

DeviceContext* find_dc(HDC dc);
// Puts `object` into the context's slot of its kind and returns what was there; none for
// an unknown object.
HGDIOBJ select_into(DeviceContext& dc, HGDIOBJ object);

// The system colour a brush value of (HBRUSH)(COLOR_x + 1) stands for, or the colour of a
// solid brush; none for NULL_BRUSH and for unknown handles.
bool brush_colour(HBRUSH brush, COLORREF* colour);

// Surface coordinates of a logical point or rectangle of the context, held inside the
// range where later arithmetic cannot overflow.
inline LONG shift(LONG v, LONG by) {
  long long r = static_cast<long long>(v) + by;
  return static_cast<LONG>(std::clamp<long long>(r, INT32_MIN / 2, INT32_MAX / 2));
}
// Logical coordinates from a caller, held to the same range.
inline LONG bounded(long long v) { return static_cast<LONG>(std::clamp<long long>(v, INT32_MIN / 4, INT32_MAX / 4)); }
inline RECT bounded(const RECT& r) { return RECT{bounded(r.left), bounded(r.top), bounded(r.right), bounded(r.bottom)}; }
inline RECT to_surface(const DeviceContext& dc, const RECT& r) {
  const POINT o = dc.target.origin;
  return RECT{shift(r.left, o.x), shift(r.top, o.y), shift(r.right, o.x), shift(r.bottom, o.y)};
}

// A stock font (ANSI_VAR_FONT, SYSTEM_FONT, ...) made anew; none for other numbers or
// when no font can be opened.
std::unique_ptr<GdiObject> make_stock_font(int id);

}  // namespace platform::gdi
