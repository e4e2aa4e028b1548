// The scroll bars of windows with WS_VSCROLL or WS_HSCROLL: range and position kept
// inside the range, hidden while the range is empty, drawn in the frame, and the mouse
// tracking that sends WM_VSCROLL/WM_HSCROLL with the platform's codes, repeating while an
// arrow or the track is held.
#include "user/scrollbar.h"

#include <algorithm>

#include "user/geometry.h"
#include "user/modal.h"
#include "user/nonclient.h"
#include "user/paint.h"
#include "user/window.h"

namespace platform::user {
namespace {

constexpr int kArrow = 16;
constexpr int kThumb = 16;
// A held arrow or track scrolls again after about the keyboard's delay, then at a steady
// rate, as the platform's scroll bars do.
constexpr UINT kRepeatDelay = 400;
constexpr UINT kRepeatInterval = 50;
// The tracking loop's own timer on the window; it never outlives the loop.
constexpr UINT_PTR kRepeatTimer = 0xFFFFFFF0u;

struct Parts {
  int start, end;            // the bar's extent along its axis
  int arrow;                 // length of each arrow box
  int track_start, track_end;
  int thumb;                 // thumb start, or -1 when there is no room for it
};

Parts layout(const RECT& r, const ScrollBar& bar, bool vertical) {
  Parts p{};
  p.start = vertical ? r.top : r.left;
  p.end = vertical ? r.bottom : r.right;
  int length = p.end - p.start;
  p.arrow = std::min(kArrow, length / 2);
  p.track_start = p.start + p.arrow;
  p.track_end = p.end - p.arrow;
  int room = p.track_end - p.track_start - kThumb;
  p.thumb = -1;
  if (room >= 0 && bar.max > bar.min)
    p.thumb = p.track_start + static_cast<int>(static_cast<long long>(bar.pos - bar.min) * room / (bar.max - bar.min));
  return p;
}

ScrollBar* bar_of(Window* w, int which) {
  if (which == SB_VERT) return &w->vscroll;
  if (which == SB_HORZ) return &w->hscroll;
  return nullptr;
}

void fill(HDC dc, const RECT& r, int colour) { FillRect(dc, &r, GetSysColorBrush(colour)); }

void raised_box(HDC dc, const RECT& r) {
  fill(dc, r, COLOR_BTNFACE);
  fill(dc, RECT{r.left, r.top, r.right, r.top + 1}, COLOR_BTNHIGHLIGHT);
  fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, COLOR_BTNHIGHLIGHT);
  fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, COLOR_3DDKSHADOW);
  fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, COLOR_3DDKSHADOW);
}

// A small solid triangle pointing up, down, left or right, centred in the box.
void arrow(HDC dc, const RECT& box, int direction) {
  int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  for (int i = 0; i < 4; ++i) {
    RECT line{};
    switch (direction) {
      case 0: line = RECT{cx - i, cy - 2 + i, cx + i + 1, cy - 1 + i}; break;
      case 1: line = RECT{cx - 3 + i, cy - 1 + i, cx + 4 - i, cy + i}; break;
      case 2: line = RECT{cx - 2 + i, cy - i, cx - 1 + i, cy + i + 1}; break;
      default: line = RECT{cx - 1 + i, cy - 3 + i, cx + i, cy + 4 - i}; break;
    }
    fill(dc, line, COLOR_BTNTEXT);
  }
}

RECT span(const RECT& r, bool vertical, int a, int b) {
  return vertical ? RECT{r.left, a, r.right, b} : RECT{a, r.top, b, r.bottom};
}

int axis(POINT p, bool vertical) { return vertical ? p.y : p.x; }

void send_scroll(Window* w, bool vertical, int code, int pos) {
  send(w, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)), 0);
}

// While the thumb is dragged, GetScrollInfo reports where it is in full.
void set_tracking(Window* w, bool vertical, bool tracking, int pos) {
  ScrollBar& bar = vertical ? w->vscroll : w->hscroll;
  bar.tracking = tracking;
  bar.track_pos = pos;
}

int position_for_thumb(const Parts& p, const ScrollBar& bar, int thumb_start) {
  int room = p.track_end - p.track_start - kThumb;
  if (room <= 0) return bar.min;
  int offset = std::clamp(thumb_start - p.track_start, 0, room);
  return bar.min + static_cast<int>(static_cast<long long>(offset) * (bar.max - bar.min) / room);
}

// Waits for the release of the button (or Escape), dispatching everything else; mouse
// moves go to `on_move` at the point in the frame's coordinates, the loop's timer to
// `on_timer`.
template <typename OnMove, typename OnTimer>
void track(Window* w, OnMove on_move, OnTimer on_timer) {
  HWND hwnd = w->hwnd;
  SetCapture(hwnd);
  push_modal(hwnd);
  for (;;) {
    MSG m;
    if (!GetMessageA(&m, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    Window* cw = find(hwnd);
    if (!cw) break;
    if (m.hwnd == hwnd && (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP)) {
      POINT c{GET_X_LPARAM(m.lParam) + cw->client.left, GET_Y_LPARAM(m.lParam) + cw->client.top};
      if (m.message == WM_LBUTTONUP) break;
      on_move(c);
      continue;
    }
    if (m.hwnd == hwnd && m.message == WM_TIMER && m.wParam == kRepeatTimer) {
      on_timer();
      continue;
    }
    if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) break;
    TranslateMessage(&m);
    DispatchMessageA(&m);
    if (GetCapture() != hwnd) break;
  }
  if (find(hwnd)) KillTimer(hwnd, kRepeatTimer);
  pop_modal();
  if (GetCapture() == hwnd) ReleaseCapture();
}

int code_at(const Parts& p, int at) {
  return at < p.track_start ? SB_LINEUP
         : at >= p.track_end ? SB_LINEDOWN
         : (p.thumb >= 0 && at < p.thumb) ? SB_PAGEUP
                                          : SB_PAGEDOWN;
}

// Whether a frame point is over the part that `code` scrolls with, for the bar as it is
// now: a page part ends at the thumb, which moves towards the pointer as it pages.
bool over_part(Window* w, bool vertical, int code, POINT frame_point) {
  RECT r = vertical ? vscroll_rect(w) : hscroll_rect(w);
  if (!PtInRect(&r, frame_point)) return false;
  Parts p = layout(r, vertical ? w->vscroll : w->hscroll, vertical);
  int at = axis(frame_point, vertical);
  bool on_thumb = p.thumb >= 0 && at >= p.thumb && at < p.thumb + kThumb;
  return !on_thumb && code_at(p, at) == code;
}

// An arrow or a page part held down: the press has scrolled once; the part scrolls again
// while the button stays down and the pointer is over it.
void track_repeating(Window* w, bool vertical, int code, POINT frame_point) {
  HWND hwnd = w->hwnd;
  POINT pointer = frame_point;
  bool repeating = false;
  SetTimer(hwnd, kRepeatTimer, kRepeatDelay, nullptr);
  track(
      w, [&](POINT p) { pointer = p; },
      [&] {
        if (!repeating) SetTimer(hwnd, kRepeatTimer, kRepeatInterval, nullptr);
        repeating = true;
        Window* cw = find(hwnd);
        if (cw && over_part(cw, vertical, code, pointer)) send_scroll(cw, vertical, code, 0);
      });
}

}  // namespace

void paint_scroll_bar(HDC dc, const RECT& r, const ScrollBar& bar, bool vertical) {
  Parts p = layout(r, bar, vertical);
  fill(dc, r, COLOR_SCROLLBAR);
  RECT first = span(r, vertical, p.start, p.start + p.arrow);
  RECT last = span(r, vertical, p.end - p.arrow, p.end);
  raised_box(dc, first);
  raised_box(dc, last);
  arrow(dc, first, vertical ? 0 : 2);
  arrow(dc, last, vertical ? 1 : 3);
  if (p.thumb >= 0) raised_box(dc, span(r, vertical, p.thumb, p.thumb + kThumb));
}

void track_scroll_bar(Window* w, bool vertical, POINT screen) {
  RECT r = vertical ? vscroll_rect(w) : hscroll_rect(w);
  ScrollBar bar = vertical ? w->vscroll : w->hscroll;
  Parts p = layout(r, bar, vertical);
  POINT o = window_origin_on_screen(w);
  int at = axis(POINT{screen.x - o.x, screen.y - o.y}, vertical);
  HWND hwnd = w->hwnd;
  if (p.thumb >= 0 && at >= p.thumb && at < p.thumb + kThumb) {
    int grab = at - p.thumb;
    int last = bar.pos;
    set_tracking(w, vertical, true, last);
    track(
        w,
        [&](POINT point) {
          Window* cw = find(hwnd);
          if (!cw) return;
          int pos = position_for_thumb(p, vertical ? cw->vscroll : cw->hscroll, axis(point, vertical) - grab);
          if (pos == last) return;
          last = pos;
          set_tracking(cw, vertical, true, pos);
          send_scroll(cw, vertical, SB_THUMBTRACK, pos);
        },
        [] {});
    if (Window* cw = find(hwnd)) send_scroll(cw, vertical, SB_THUMBPOSITION, last);
    if (Window* cw = find(hwnd)) set_tracking(cw, vertical, false, 0);
  } else {
    int code = code_at(p, at);
    send_scroll(w, vertical, code, 0);
    if (Window* cw = find(hwnd)) track_repeating(cw, vertical, code, POINT{screen.x - o.x, screen.y - o.y});
  }
  if (Window* cw = find(hwnd)) send_scroll(cw, vertical, SB_ENDSCROLL, 0);
}

}  // namespace platform::user

using namespace platform::user;

int WINAPI SetScrollRange(HWND hwnd, int which, int minPos, int maxPos, BOOL redraw) {
  Window* w = find(hwnd);
  ScrollBar* bar = w ? bar_of(w, which) : nullptr;
  if (!bar) return FALSE;
  bool was_shown = bar->shown();
  bar->min = minPos;
  bar->max = maxPos;
  bar->pos = std::clamp(bar->pos, bar->min, std::max(bar->min, bar->max));
  if (was_shown != bar->shown())
    recalc_client(w);
  else if (redraw)
    invalidate_nonclient(w);
  return TRUE;
}

BOOL WINAPI GetScrollRange(HWND hwnd, int which, int* minPos, int* maxPos) {
  Window* w = find(hwnd);
  ScrollBar* bar = w ? bar_of(w, which) : nullptr;
  if (!bar) return FALSE;
  if (minPos) *minPos = bar->min;
  if (maxPos) *maxPos = bar->max;
  return TRUE;
}

int WINAPI SetScrollPos(HWND hwnd, int which, int pos, BOOL redraw) {
  Window* w = find(hwnd);
  ScrollBar* bar = w ? bar_of(w, which) : nullptr;
  if (!bar) return 0;
  int old = bar->pos;
  bar->pos = std::clamp(pos, bar->min, std::max(bar->min, bar->max));
  if (redraw && bar->pos != old) invalidate_nonclient(w);
  return old;
}

int WINAPI GetScrollPos(HWND hwnd, int which) {
  Window* w = find(hwnd);
  ScrollBar* bar = w ? bar_of(w, which) : nullptr;
  return bar ? bar->pos : 0;
}

BOOL WINAPI GetScrollInfo(HWND hwnd, int which, LPSCROLLINFO info) {
  Window* w = find(hwnd);
  ScrollBar* bar = w ? bar_of(w, which) : nullptr;
  if (!bar || !info) return FALSE;
  if (info->fMask & SIF_RANGE) {
    info->nMin = bar->min;
    info->nMax = bar->max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = 0;
  if (info->fMask & SIF_POS) info->nPos = bar->pos;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = bar->tracking ? bar->track_pos : bar->pos;
  return TRUE;
}
