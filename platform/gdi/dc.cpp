// Device contexts: their handle table, creation for the window system, and the text
// colour and background state.
#include "core/handle_table.h"
#include "gdi/gdi_objects.h"

namespace platform::gdi {
namespace {

using DcTable = HandleTable<DeviceContext, HandleKind::device_context>;

// The table is built on the first call, so it doesn't depend on the initialisation order of other
// files.
DcTable& contexts() {
  static DcTable table;
  return table;
}

}  // namespace

DeviceContext* find_dc(HDC dc) { return contexts().get(handle_value(dc)); }

// The target is copied, but its surface is only pointed to: it has to outlive the drawing done
// through this context.
HDC create_dc(const DcTarget& target) {
  auto dc = std::make_unique<DeviceContext>();
  dc->target = target;
  select_into(*dc, GetStockObject(SYSTEM_FONT));
  select_into(*dc, GetStockObject(WHITE_BRUSH));
  select_into(*dc, GetStockObject(BLACK_PEN));
  return to_handle<HDC>(contexts().add(std::move(dc)));
}

// Takes the context out of the table first, so the handle no longer resolves and a second release
// does nothing. Each object still selected then loses one selection; a handle that find_object
// can't resolve is passed over.
void release_dc(HDC dc) {
  std::unique_ptr<DeviceContext> d = contexts().remove(handle_value(dc));
  if (!d) return;
  for (HGDIOBJ selected : {d->font, d->brush, d->pen})
    if (GdiObject* o = find_object(selected)) --o->selections;
}

bool is_dc(HDC dc) { return find_dc(dc) != nullptr; }

// Null means either a bad handle or a context created without a window.
HWND dc_window(HDC dc) {
  DeviceContext* d = find_dc(dc);
  return d ? d->target.window : nullptr;
}

}  // namespace platform::gdi

using platform::gdi::DeviceContext;
using platform::gdi::find_dc;

extern "C" {

// The mask keeps the three colour bytes, so 0x02123456 is stored as 0x123456 and a stored colour
// can't be mistaken for CLR_INVALID, which is 0xFFFFFFFF.
COLORREF WINAPI SetTextColor(HDC dc, COLORREF colour) {
  DeviceContext* d = find_dc(dc);
  if (!d) return CLR_INVALID;
  COLORREF previous = d->text_colour;
  d->text_colour = colour & 0xFFFFFF;
  return previous;
}

COLORREF WINAPI GetTextColor(HDC dc) {
  DeviceContext* d = find_dc(dc);
  return d ? d->text_colour : CLR_INVALID;
}

COLORREF WINAPI SetBkColor(HDC dc, COLORREF colour) {
  DeviceContext* d = find_dc(dc);
  if (!d) return CLR_INVALID;
  COLORREF previous = d->bk_colour;
  d->bk_colour = colour & 0xFFFFFF;
  return previous;
}

// Returns the previous mode; 0 for a bad context or a mode other than the two.
int WINAPI SetBkMode(HDC dc, int mode) {
  DeviceContext* d = find_dc(dc);
  if (!d || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int previous = d->bk_mode;
  d->bk_mode = mode;
  return previous;
}

}  // extern "C"
