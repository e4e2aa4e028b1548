// The edit control's mouse: a click places the caret (Shift+click extends the
// selection), dragging selects and scrolls while the pointer is beyond the text, a double
// click selects a word, the wheel scrolls a multi-line control by three lines a notch.
#include <algorithm>

#include "user/edit.h"

namespace platform::user::edit {
namespace {

constexpr UINT kDragRepeat = 100;  // milliseconds between scroll steps while dragging outside

POINT point_of(LPARAM lp) { return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

void extend_to(Edit& e, POINT p) {
  size_t pos = position_at(e, p);
  set_selection(e, e.anchor, pos, true);
}

}  // namespace

void on_button_down(Edit& e, LPARAM lp, WPARAM keys) {
  HWND h = e.hwnd;
  if (GetFocus() != h) SetFocus(h);
  Edit* alive = state_of(h);
  if (!alive) return;
  POINT p = point_of(lp);
  size_t pos = position_at(e, p);
  set_selection(e, (keys & MK_SHIFT) ? e.anchor : pos, pos, true);
  e.tracking = true;
  e.last_mouse = p;
  SetCapture(h);
  SetTimer(h, kDragTimer, kDragRepeat, nullptr);
}

void on_double_click(Edit& e, LPARAM lp) {
  const std::string& s = e.text.str();
  size_t pos = position_at(e, point_of(lp));
  auto word = [&](size_t k) { return is_word_char(static_cast<unsigned char>(s[k])); };
  size_t from = pos, to = pos;
  if (pos < s.size() && word(pos)) {
    while (from > 0 && word(from - 1)) --from;
    while (to < s.size() && word(to)) ++to;
  } else if (pos > 0 && word(pos - 1)) {
    while (from > 0 && word(from - 1)) --from;
  }
  set_selection(e, from, to, true);
  e.tracking = true;
  SetCapture(e.hwnd);
  SetTimer(e.hwnd, kDragTimer, kDragRepeat, nullptr);
}

void on_mouse_move(Edit& e, LPARAM lp) {
  if (!e.tracking) return;
  e.last_mouse = point_of(lp);
  extend_to(e, e.last_mouse);
}

void on_button_up(Edit& e) {
  if (!e.tracking) return;
  e.tracking = false;
  KillTimer(e.hwnd, kDragTimer);
  if (GetCapture() == e.hwnd) ReleaseCapture();
}

// Held beyond the text, the selection goes on growing as the text scrolls under it.
void on_drag_timer(Edit& e) {
  if (!e.tracking) return;
  RECT fr = format_rect(e);
  POINT p = e.last_mouse;
  if (e.multiline()) {
    if (p.y < fr.top) scroll_lines(e, -1);
    if (p.y >= fr.bottom) scroll_lines(e, 1);
  }
  if (!wraps(e)) {
    if (p.x < fr.left) scroll_pixels(e, -e.metrics.average * 2);
    if (p.x >= fr.right) scroll_pixels(e, e.metrics.average * 2);
  }
  POINT clamped{std::clamp<LONG>(p.x, fr.left - 1, fr.right), std::clamp<LONG>(p.y, fr.top - 1, fr.bottom)};
  size_t pos = position_at(e, clamped);
  if (p.y < fr.top) pos = std::min(pos, e.text.line(e.top).start);
  set_selection(e, e.anchor, pos, false);
}

void on_wheel(Edit& e, WPARAM wp) {
  if (!e.multiline()) return;
  int notches = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
  scroll_lines(e, -3L * notches);
}

}  // namespace platform::user::edit
