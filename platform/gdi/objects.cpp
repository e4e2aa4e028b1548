// The drawing-object handle table and the calls on objects: stock objects, brushes,
// pens, selecting into a context, deleting and describing objects.
#include <array>
#include <cstring>

#include "core/handle_table.h"
#include "gdi/gdi_objects.h"

namespace platform::gdi {
namespace {

using ObjectTable = HandleTable<GdiObject, HandleKind::gdi_object>;

// Built on first use, so calls made during static initialisation elsewhere still find a
// constructed table.
ObjectTable& objects() {
  static ObjectTable table;
  return table;
}

// The records GetObjectA fills for brushes and pens, in the platform's layout.
struct LogBrush {
  UINT style;
  COLORREF colour;
  // Pointer-sized, so on a 64-bit build the record takes 4 + 4 + 8 = 16 bytes.
  ULONG_PTR hatch;
};
struct LogPen {
  UINT style;
  // The pen's width travels in x; GetObjectA sets y to 0.
  POINT width;
  COLORREF colour;
};
constexpr UINT kBrushSolid = 0;
constexpr UINT kBrushHollow = 1;

// Makes a new object on each call; GetStockObject keeps the handle so that callers share one. Null
// means an unassigned number or a font that could not be opened.
std::unique_ptr<GdiObject> make_stock(int id) {
  auto brush = [](COLORREF c, bool hollow = false) {
    return std::make_unique<GdiObject>(GdiObject{Brush{c, hollow}, true, 0});
  };
  auto pen = [](int style, COLORREF c) { return std::make_unique<GdiObject>(GdiObject{Pen{style, 1, c}, true, 0}); };
  switch (id) {
    case WHITE_BRUSH: return brush(RGB(255, 255, 255));
    case LTGRAY_BRUSH: return brush(RGB(192, 192, 192));
    case GRAY_BRUSH: return brush(RGB(128, 128, 128));
    case DKGRAY_BRUSH: return brush(RGB(64, 64, 64));
    case BLACK_BRUSH: return brush(RGB(0, 0, 0));
    case NULL_BRUSH: return brush(0, true);
    case WHITE_PEN: return pen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN: return pen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN: return pen(PS_NULL, 0);
    default: {
      std::unique_ptr<GdiObject> font = make_stock_font(id);
      if (font) font->stock = true;
      return font;
    }
  }
}

// A null buffer asks for the size needed. A short buffer gets the leading bytes only: with a size
// of 4, a pen's style alone is copied and 4 is returned.
template <typename T>
int copy_out(const T& record, int size, LPVOID buffer) {
  if (!buffer) return static_cast<int>(sizeof(T));
  if (size <= 0) return 0;
  size_t n = std::min(static_cast<size_t>(size), sizeof(T));
  std::memcpy(buffer, &record, n);
  return static_cast<int>(n);
}

}  // namespace

HGDIOBJ add_object(GdiObject object) {
  return to_handle<HGDIOBJ>(objects().add(std::make_unique<GdiObject>(std::move(object))));
}

GdiObject* find_object(HGDIOBJ handle) { return objects().get(handle_value(handle)); }

// The object's kind picks the slot, so selecting a pen never disturbs the font or brush. The
// selection counts kept here are what DeleteObject checks.
HGDIOBJ select_into(DeviceContext& dc, HGDIOBJ object) {
  GdiObject* o = find_object(object);
  if (!o) return nullptr;
  HGDIOBJ* slot = std::holds_alternative<Font>(o->data)    ? &dc.font
                  : std::holds_alternative<Brush>(o->data) ? &dc.brush
                                                           : &dc.pen;
  HGDIOBJ previous = *slot;
  // Selecting the same object again must not change its count, and this return comes before both
  // adjustments.
  if (previous == object) return previous;
  // An empty slot has no object to release, so the count is lowered only when the old handle is
  // found.
  if (GdiObject* p = find_object(previous)) --p->selections;
  ++o->selections;
  *slot = object;
  // The context takes its own share of the face, and text calls can then measure without a table
  // lookup.
  if (const Font* f = std::get_if<Font>(&o->data)) {
    dc.face = f->face;
    dc.underline = f->logfont.lfUnderline != 0;
    dc.strikeout = f->logfont.lfStrikeOut != 0;
  }
  return previous;
}

bool brush_colour(HBRUSH brush, COLORREF* colour) {
  uintptr_t value = reinterpret_cast<uintptr_t>(brush);
  // Small values are system colour indexes plus one: 1 means index 0. They are tested before the
  // table, so a value in this range is never looked up as a handle.
  if (value >= 1 && value <= COLOR_INFOBK + 1) {
    *colour = GetSysColor(static_cast<int>(value - 1));
    return true;
  }
  const Brush* b = find<Brush>(brush);
  // False covers both a hollow brush and an unknown handle, and leaves the colour unset. FillRect
  // and FrameRect tell the two apart with find<Brush>.
  if (!b || b->hollow) return false;
  *colour = b->colour;
  return true;
}

}  // namespace platform::gdi

using namespace platform;
using namespace platform::gdi;

extern "C" {

HGDIOBJ WINAPI GetStockObject(int object) {
  // One handle per stock number, filled on demand; the extra element makes DEFAULT_GUI_FONT itself
  // a valid index.
  static std::array<HGDIOBJ, DEFAULT_GUI_FONT + 1> stock{};
  if (object < 0 || object > DEFAULT_GUI_FONT) return nullptr;
  // A slot that is empty or whose handle no longer resolves is made again, so a font that failed
  // to open is retried on the next call.
  if (!stock[object] || !find_object(stock[object])) {
    std::unique_ptr<GdiObject> made = make_stock(object);
    stock[object] = made ? to_handle<HGDIOBJ>(objects().add(std::move(made))) : nullptr;
  }
  return stock[object];
}

// Only the low 24 bits, the blue, green and red bytes, are kept: 0x020000FF becomes 0x000000FF.
HBRUSH WINAPI CreateSolidBrush(COLORREF colour) {
  return static_cast<HBRUSH>(add_object(GdiObject{Brush{colour & 0xFFFFFF, false}, false, 0}));
}

// Styled and wider pens are kept and reported but drawn solid and one pixel wide, which
// is all the message centre and the controls use.
HPEN WINAPI CreatePen(int style, int width, COLORREF colour) {
  // A width of 0 or less is stored as 1, and GetObjectA reports that stored value.
  return static_cast<HPEN>(add_object(GdiObject{Pen{style, width < 1 ? 1 : width, colour & 0xFFFFFF}, false, 0}));
}

// Refused, as the platform documents, for unknown handles and for objects still selected
// into a context; stock objects are never freed and report success.
BOOL WINAPI DeleteObject(HGDIOBJ object) {
  GdiObject* o = find_object(object);
  if (!o) return FALSE;
  // Tested before the selection count, so deleting a stock object succeeds without effect even
  // while it is selected.
  if (o->stock) return TRUE;
  if (o->selections > 0) return FALSE;
  // For a font this drops only the object's share of the face. The face cache may still hold it,
  // so making the same font again can reuse its glyphs.
  objects().remove(handle_value(object));
  return TRUE;
}

HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContext* d = find_dc(dc);
  return d ? select_into(*d, object) : nullptr;
}

int WINAPI GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
  GdiObject* o = find_object(object);
  if (!o) return 0;
  if (const Font* f = std::get_if<Font>(&o->data)) return copy_out(f->logfont, size, buffer);
  if (const Brush* b = std::get_if<Brush>(&o->data))
    return copy_out(LogBrush{b->hollow ? kBrushHollow : kBrushSolid, b->colour, 0}, size, buffer);
  // Fonts and brushes have returned above, so the variant can only hold a pen here.
  const Pen& p = std::get<Pen>(o->data);
  return copy_out(LogPen{static_cast<UINT>(p.style), POINT{p.width, 0}, p.colour}, size, buffer);
}

}  // extern "C"
