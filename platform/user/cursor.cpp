// Cursors and icons: the system cursors by their IDC_ numbers, icons from a module's
// resources, SetCursor handing the shape to the display, and drawing icons.
#include "user/cursor.h"

#include <vector>

#include "display/display.h"
#include "gdi/dc.h"
#include "user/resources.h"

namespace platform::user {
namespace {

// Cursor and icon handles are plain tagged numbers: the system cursors 0x10000 + their
// number, loaded icons 0x20000 + their place in the table below.
constexpr uintptr_t kCursorBase = 0x10000;
constexpr uintptr_t kIconBase = 0x20000;

std::vector<const ICONIMAGEA*>& icons() {
  static std::vector<const ICONIMAGEA*> table;
  return table;
}

HCURSOR g_cursor = nullptr;

bool known_cursor(uintptr_t id) {
  switch (id) {
    case 32512: case 32513: case 32514: case 32515: case 32644: case 32645: return true;
    default: return false;
  }
}

}  // namespace

HCURSOR system_cursor(LPCSTR id) {
  auto n = reinterpret_cast<uintptr_t>(id);
  if (!IS_INTRESOURCE(id) || !known_cursor(n)) return nullptr;
  return reinterpret_cast<HCURSOR>(kCursorBase + n);
}

const ICONIMAGEA* icon_image(HICON icon) {
  auto n = reinterpret_cast<uintptr_t>(icon);
  if (n < kIconBase || n >= kIconBase + icons().size()) return nullptr;
  return icons()[n - kIconBase];
}

HCURSOR current_cursor() { return g_cursor; }

void draw_icon_small(HDC dc, int x, int y, HICON icon) {
  const ICONIMAGEA* img = icon_image(icon);
  if (!img || img->width <= 0 || img->height <= 0) return;
  uint32_t small[16 * 16];
  for (int sy = 0; sy < 16; ++sy)
    for (int sx = 0; sx < 16; ++sx)
      small[sy * 16 + sx] = img->pixels[(sy * img->height / 16) * img->width + sx * img->width / 16];
  gdi::draw_argb(dc, x, y, small, 16, 16);
}

}  // namespace platform::user

using namespace platform::user;

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
  if (instance) return nullptr;  // the message centre uses only the system cursors
  return system_cursor(name);
}

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
  HCURSOR old = g_cursor;
  g_cursor = cursor;
  if (cursor != old) platform::display().set_cursor(cursor);
  return old;
}

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
  const RESOURCEENTRYA* e = find_resource(instance, RESOURCE_ICON, name);
  if (!e || !e->data) return nullptr;
  auto* img = static_cast<const ICONIMAGEA*>(e->data);
  auto& table = icons();
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i] == img) return reinterpret_cast<HICON>(kIconBase + i);
  table.push_back(img);
  return reinterpret_cast<HICON>(kIconBase + table.size() - 1);
}

BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon) {
  const ICONIMAGEA* img = icon_image(icon);
  if (!img) return FALSE;
  platform::gdi::draw_argb(dc, x, y, img->pixels, img->width, img->height);
  return TRUE;
}
