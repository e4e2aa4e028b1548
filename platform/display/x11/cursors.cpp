// Cursor handles of the layer are 0x10000 + the IDC number of a system cursor, or 0 for
// no cursor; each maps to the font cursor of the same shape.
#include "display/x11/cursors.h"

#include <X11/cursorfont.h>

namespace platform::x11 {
namespace {

constexpr uintptr_t kSystemCursorBase = 0x10000;
constexpr unsigned kNoCursor = 0;

int font_shape(uintptr_t idc) {
  switch (idc) {
    case 32512: return XC_left_ptr;            // IDC_ARROW
    case 32513: return XC_xterm;               // IDC_IBEAM
    case 32514: return XC_watch;               // IDC_WAIT
    case 32515: return XC_crosshair;           // IDC_CROSS
    case 32644: return XC_sb_h_double_arrow;   // IDC_SIZEWE
    case 32645: return XC_sb_v_double_arrow;   // IDC_SIZENS
    default: return -1;
  }
}

}  // namespace

Cursors::~Cursors() {
  for (auto& [key, cursor] : m_made) XFreeCursor(m_connection.dpy(), cursor);
}

Cursor Cursors::get(HCURSOR cursor) {
  auto handle = reinterpret_cast<uintptr_t>(cursor);
  if (!handle) return blank();
  if (handle < kSystemCursorBase) return None;
  int shape = font_shape(handle - kSystemCursorBase);
  if (shape < 0) return None;
  auto key = static_cast<unsigned>(handle);
  auto it = m_made.find(key);
  if (it != m_made.end()) return it->second;
  Cursor made = XCreateFontCursor(m_connection.dpy(), static_cast<unsigned>(shape));
  m_made[key] = made;
  return made;
}

// An empty 1 x 1 bitmap as both shape and mask shows nothing.
Cursor Cursors::blank() {
  auto it = m_made.find(kNoCursor);
  if (it != m_made.end()) return it->second;
  static const char bits[1] = {0};
  Pixmap empty = XCreateBitmapFromData(m_connection.dpy(), m_connection.root(), bits, 1, 1);
  XColor black{};
  Cursor made = XCreatePixmapCursor(m_connection.dpy(), empty, empty, &black, &black, 0, 0);
  XFreePixmap(m_connection.dpy(), empty);
  m_made[kNoCursor] = made;
  return made;
}

}  // namespace platform::x11
