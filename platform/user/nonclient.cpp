// The frame the layer draws around windows: borders, the caption with icon, title and
// close box, the menu bar and the scroll bars; hit testing of those parts and what a
// press on them does.
#include "user/nonclient.h"

#include <algorithm>

#include "user/class_table.h"
#include "user/cursor.h"
#include "user/geometry.h"
#include "user/menu_bar.h"
#include "user/paint.h"
#include "user/scrollbar.h"
#include "user/window.h"

namespace platform::user {
namespace {

int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }

// The box is two pixels wider than it is high and sits two pixels inside the caption's top and
// right edges. With a caption 18 high, size is 14, so the box runs from c.right - 18 to c.right -
// 2 and from c.top + 2 to c.top + 16. Without a caption or WS_SYSMENU the result is empty, which
// painting tests by width and PtInRect never matches.
RECT close_box(const Window* w) {
  RECT c = caption_rect(w);
  if (height(c) <= 0 || !(w->style & WS_SYSMENU)) return RECT{0, 0, 0, 0};
  int size = height(c) - 4;
  return RECT{c.right - 2 - size - 2, c.top + 2, c.right - 2, c.top + 2 + size};
}

RECT icon_box(const Window* w) {
  RECT c = caption_rect(w);
  if (height(c) <= 0 || !(w->style & WS_SYSMENU)) return RECT{0, 0, 0, 0};
  return RECT{c.left + 2, c.top + 1, c.left + 2 + 16, c.top + 1 + 16};
}

void fill(HDC dc, RECT r, int colour) { FillRect(dc, &r, GetSysColorBrush(colour)); }

void paint_frame(HDC dc, const Window* w, int frame) {
  RECT r{0, 0, width(w->rect), height(w->rect)};
  // A one-pixel frame is just the outline; the strips below would leave nothing of it to fill.
  if (frame == 1) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    return;
  }
  fill(dc, RECT{r.left, r.top, r.right, r.top + frame}, COLOR_BTNFACE);
  fill(dc, RECT{r.left, r.bottom - frame, r.right, r.bottom}, COLOR_BTNFACE);
  fill(dc, RECT{r.left, r.top, r.left + frame, r.bottom}, COLOR_BTNFACE);
  fill(dc, RECT{r.right - frame, r.top, r.right, r.bottom}, COLOR_BTNFACE);
  // Drawn last, because the strips cover the outermost pixels too.
  FrameRect(dc, &r, GetSysColorBrush(COLOR_3DDKSHADOW));
}

void paint_close_box(HDC dc, const RECT& b) {
  fill(dc, b, COLOR_BTNFACE);
  FrameRect(dc, &b, GetSysColorBrush(COLOR_BTNSHADOW));
  HPEN old = static_cast<HPEN>(SelectObject(dc, GetStockObject(BLACK_PEN)));
  // Each diagonal is drawn twice, one pixel apart, to make it thicker. LineTo leaves out its end
  // point, hence the uneven offsets: in a box 16 wide and 14 high, both first strokes cover
  // columns 3 to 11.
  for (int d = 0; d < 2; ++d) {
    MoveToEx(dc, b.left + 3 + d, b.top + 3, nullptr);
    LineTo(dc, b.right - 4 + d, b.bottom - 3);
    MoveToEx(dc, b.right - 5 + d, b.top + 3, nullptr);
    LineTo(dc, b.left + 2 + d, b.bottom - 3);
  }
  SelectObject(dc, old);
}

void paint_caption(HDC dc, Window* w) {
  RECT c = caption_rect(w);
  bool active = GetActiveWindow() == w->hwnd;
  fill(dc, c, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  fill(dc, RECT{c.left, c.bottom, c.right, c.bottom + 1}, COLOR_BTNFACE);
  // The title gets what the icon and close box leave: its left edge moves from 4 to 22 pixels in
  // when an icon is drawn, and its right edge stops two pixels before the close box.
  RECT text = c;
  text.left += 4;
  if (HICON icon = w->cls ? w->cls->icon : nullptr) {
    RECT ib = icon_box(w);
    if (width(ib) > 0) {
      draw_icon_small(dc, ib.left, ib.top, icon);
      text.left = ib.right + 4;
    }
  }
  RECT cb = close_box(w);
  if (width(cb) > 0) {
    paint_close_box(dc, cb);
    text.right = cb.left - 2;
  }
  HGDIOBJ old_font = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  DrawTextA(dc, w->text.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old_font);
}

void paint_scroll_corner(HDC dc, const Window* w) {
  RECT v = vscroll_rect(w), h = hscroll_rect(w);
  // The vertical bar gives the columns and the horizontal bar the rows of the square where they
  // meet, which neither bar paints.
  if (width(v) > 0 && width(h) > 0) fill(dc, RECT{v.left, h.top, v.right, h.bottom}, COLOR_BTNFACE);
}

// Corners are tested before plain edges. With W = 200 and f = 4, x from 196 up is the right strip.
// What is in no other strip counts as the right edge, so the inner parts must be ruled out first.
LRESULT frame_hit(const Window* w, POINT p) {
  int W = width(w->rect), H = height(w->rect), f = nonclient_metrics(w).frame;
  if (!(w->style & WS_THICKFRAME)) return HTBORDER;
  bool left = p.x < f, right = p.x >= W - f, top = p.y < f, bottom = p.y >= H - f;
  if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
  if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
  return left ? HTLEFT : HTRIGHT;
}

}  // namespace

void paint_nonclient(Window* w) {
  NonClient nc = nonclient_metrics(w);
  // The whole-window context has its origin at the window's corner, matching the coordinates of
  // the part rectangles.
  HDC dc = window_dc(w, true, nullptr);
  if (nc.frame) paint_frame(dc, w, nc.frame);
  if (nc.caption) paint_caption(dc, w);
  if (nc.menu) paint_menu_bar(w, dc, menu_bar_rect(w));
  if (nc.vscroll) paint_scroll_bar(dc, vscroll_rect(w), w->vscroll, true);
  if (nc.hscroll) paint_scroll_bar(dc, hscroll_rect(w), w->hscroll, false);
  paint_scroll_corner(dc, w);
  ReleaseDC(w->hwnd, dc);
}

LRESULT nonclient_hit_test(Window* w, POINT screen) {
  POINT o = window_origin_on_screen(w);
  POINT p{screen.x - o.x, screen.y - o.y};
  RECT whole{0, 0, width(w->rect), height(w->rect)};
  if (!PtInRect(&whole, p)) return HTNOWHERE;
  if (PtInRect(&w->client, p)) return HTCLIENT;
  RECT v = vscroll_rect(w), h = hscroll_rect(w), m = menu_bar_rect(w), c = caption_rect(w);
  if (PtInRect(&v, p)) return HTVSCROLL;
  if (PtInRect(&h, p)) return HTHSCROLL;
  if (PtInRect(&m, p)) return HTMENU;
  // Both boxes lie inside the caption, so they must be tested before it or they would report
  // HTCAPTION.
  RECT cb = close_box(w), ib = icon_box(w);
  if (PtInRect(&cb, p)) return HTCLOSE;
  if (PtInRect(&ib, p)) return HTSYSMENU;
  if (PtInRect(&c, p)) return HTCAPTION;
  if (nonclient_metrics(w).frame) return frame_hit(w, p);
  return HTNOWHERE;
}

void nonclient_button_down(Window* w, int hit, POINT screen) {
  switch (hit) {
    case HTVSCROLL: track_scroll_bar(w, true, screen); break;
    case HTHSCROLL: track_scroll_bar(w, false, screen); break;
    case HTMENU: send(w, WM_SYSCOMMAND, SC_MOUSEMENU, MAKELPARAM(screen.x, screen.y)); break;
    // Posted rather than sent, so the window procedure handles the close from the message loop,
    // after this call has returned.
    case HTCLOSE: PostMessageA(w->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    default: break;
  }
}

}  // namespace platform::user
