// The edit control's view: the text area, the first line or column shown, the scroll
// bars, the caret's place, and painting - the text in the control's font, the selection
// in the system's selection colours while the control has the focus (always with
// ES_NOHIDESEL), grey text when disabled, the face colour when read-only.
#include <algorithm>

#include "user/control_drawing.h"
#include "user/edit.h"

namespace platform::user::edit {
namespace {

// format_rect takes this margin off the left and right only; the top and bottom of the text area
// are those of the client area.
constexpr int kMargin = 1;  // pixels left and right of the text

// The largest first line that still fills the view: 100 lines with 10 visible give 90. When all
// lines fit it is 0, tested first because the unsigned subtraction would wrap.
size_t last_top(const Edit& e) {
  size_t n = e.text.line_count(), page = static_cast<size_t>(visible_lines(e));
  return n > page ? n - page : 0;
}

// At least 1, so a control narrower than its margins still gives callers a positive width.
int text_width(const Edit& e) {
  RECT r = format_rect(e);
  return std::max<int>(1, r.right - r.left);
}

// The vertical bar counts lines and the horizontal one pixels, so the handlers below can use a
// thumb position directly as e.top or e.x_offset.
void update_scroll_bars(Edit& e) {
  HWND h = e.hwnd;
  if (e.style & WS_VSCROLL) {
    SetScrollRange(h, SB_VERT, 0, static_cast<int>(last_top(e)), TRUE);
    SetScrollPos(h, SB_VERT, static_cast<int>(e.top), TRUE);
  }
  if (e.style & WS_HSCROLL) {
    SetScrollRange(h, SB_HORZ, 0, std::max(0, e.text.widest() - text_width(e)), TRUE);
    SetScrollPos(h, SB_HORZ, e.x_offset, TRUE);
  }
}

// Only the upper bound is checked here. Callers must stop negative values before the conversion to
// size_t, where they would become huge and jump to the end.
void set_top(Edit& e, size_t top) {
  top = std::min(top, last_top(e));
  if (top == e.top) return;
  e.top = top;
  InvalidateRect(e.hwnd, nullptr, FALSE);
  if (e.style & WS_VSCROLL) SetScrollPos(e.hwnd, SB_VERT, static_cast<int>(e.top), TRUE);
}

// Zero is the only limit applied here: scroll_to_caret may go past the widest line to leave room
// beside the caret, while scroll_pixels sets its own right limit.
void set_x_offset(Edit& e, int x) {
  x = std::max(0, x);
  if (x == e.x_offset) return;
  e.x_offset = x;
  InvalidateRect(e.hwnd, nullptr, FALSE);
  if (e.style & WS_HSCROLL) SetScrollPos(e.hwnd, SB_HORZ, e.x_offset, TRUE);
}

COLORREF colour(int index) { return GetSysColor(index); }

// Draws `s` from pen position `x` (0 is the line's left) at screen x `left`, its tabs
// expanded; only pieces that reach into [clip_left, clip_right) are drawn.
void draw_run(HDC dc, const Edit& e, std::string_view s, int x, int left, int y, int clip_left, int clip_right) {
  // The start of the text not yet drawn, and piece_x its pen position; both restart after each
  // tab, since a tab itself draws nothing.
  size_t piece = 0;
  int piece_x = x;
  auto flush = [&](size_t end, int end_x) {
    // A piece that only partly reaches into the clip range is still drawn whole.
    if (end > piece && left + end_x > clip_left && left + piece_x < clip_right)
      TextOutA(dc, left + piece_x, y, s.data() + piece, static_cast<int>(end - piece));
  };
  for (size_t k = 0; k < s.size(); ++k) {
    auto c = static_cast<unsigned char>(s[k]);
    if (c == '\t') {
      flush(k, x);
      // A tab goes to the next multiple of the tab width: with a width of 32 and x at 40, it adds
      // 32 - 8 = 24 and lands on 64. As x counts from the line's left, scrolling sideways does not
      // shift the stops.
      x += e.metrics.tab - x % e.metrics.tab;
      piece = k + 1;
      piece_x = x;
    } else {
      x += e.metrics.advance[c];
    }
  }
  flush(s.size(), x);
}

// Draws the line as three runs, before, inside and after the selection, each starting at the pen
// position where the last one ended so that tabs keep their stops.
void paint_line(HDC dc, const Edit& e, size_t i, int y, const RECT& fr, bool show_selection) {
  const Line& l = e.text.line(i);
  std::string_view s = e.text.line_text(i);
  int left = fr.left - e.x_offset;
  // With no selection to show, both ends stay at the line's start and the third run draws the
  // whole line.
  size_t a = l.start, b = l.start;
  if (show_selection) {
    // A selection wholly before or after this line clamps both ends to the same position, so b > a
    // fails below and nothing is highlighted.
    a = std::clamp(e.sel_start(), l.start, l.end());
    b = std::clamp(e.sel_end(), l.start, l.end());
  }
  int xa = e.metrics.width_of(s.substr(0, a - l.start), 0);
  int xb = xa + e.metrics.width_of(s.substr(a - l.start, b - a), xa);
  COLORREF normal = GetTextColor(dc);
  draw_run(dc, e, s.substr(0, a - l.start), 0, left, y, fr.left, fr.right);
  if (b > a) {
    RECT hl{left + xa, y, left + xb, y + e.metrics.line_height};
    fill_colour(dc, hl, COLOR_HIGHLIGHT);
    SetTextColor(dc, colour(COLOR_HIGHLIGHTTEXT));
    draw_run(dc, e, s.substr(a - l.start, b - a), xa, left, y, fr.left, fr.right);
    SetTextColor(dc, normal);
  }
  draw_run(dc, e, s.substr(b - l.start), xb, left, y, fr.left, fr.right);
}

}  // namespace

// In a client area narrower than both margins the right edge is held at the left one, giving an
// empty rectangle rather than an inverted one.
RECT format_rect(const Edit& e) {
  RECT r{};
  GetClientRect(e.hwnd, &r);
  r.left += kMargin;
  r.right = std::max(r.left, r.right - kMargin);
  return r;
}

// Counts whole lines only: 100 pixels at 16 a line give 6. The minimum of 1 keeps page and
// last_top arithmetic meaningful in a very low control.
int visible_lines(const Edit& e) {
  RECT r = format_rect(e);
  return std::max(1, static_cast<int>(r.bottom - r.top) / e.metrics.line_height);
}

POINT client_point_of(const Edit& e, size_t pos) {
  RECT fr = format_rect(e);
  size_t i = e.text.line_of(pos);
  long row = static_cast<long>(i) - static_cast<long>(e.top);
  return POINT{fr.left - e.x_offset + x_of(e, pos), fr.top + static_cast<LONG>(row * e.metrics.line_height)};
}

size_t position_at(const Edit& e, POINT p) {
  RECT fr = format_rect(e);
  long dy = p.y - fr.top;
  // Rounds down also for negative distances: at 16 pixels a line, -1 gives row -1 and -17 gives
  // row -2. Plain division would turn -1 into row 0, and a drag just above the text would not
  // reach the line before.
  long row = dy >= 0 ? dy / e.metrics.line_height : (dy - e.metrics.line_height + 1) / e.metrics.line_height;
  // Points above the first or below the last line count as on that line. The clamp needs at least
  // one line, which the text's layout yields even for empty text.
  long i = std::clamp<long>(static_cast<long>(e.top) + row, 0, static_cast<long>(e.text.line_count()) - 1);
  return position_in_line(e, static_cast<size_t>(i), p.x - fr.left + e.x_offset);
}

// The caret comes into view: a line at the top or bottom edge, a third of the width
// sideways, as the platform's control jumps.
void scroll_to_caret(Edit& e) {
  if (e.multiline()) {
    size_t i = e.text.line_of(e.caret);
    size_t page = static_cast<size_t>(visible_lines(e));
    if (i < e.top)
      set_top(e, i);
    else if (i >= e.top + page)
      set_top(e, i - page + 1);
  }
  if (!wraps(e)) {
    // For a width of 300 and offset 0, a caret at x 300 moves the offset to 100, so typing goes on
    // for a while before the next jump.
    int x = x_of(e, e.caret), width = text_width(e);
    if (x < e.x_offset)
      set_x_offset(e, std::max(0, x - width / 3));
    else if (x >= e.x_offset + width)
      set_x_offset(e, x - width + width / 3);
  }
  place_caret(e);
}

// The sum is made in signed arithmetic and stopped at 0 here, while set_top stops it at the other
// end; callers may therefore ask for more lines than there are.
void scroll_lines(Edit& e, long lines) {
  long top = static_cast<long>(e.top) + lines;
  set_top(e, static_cast<size_t>(std::max(0L, top)));
  place_caret(e);
}

// Scrolled by hand, the text stops where its widest line ends.
void scroll_pixels(Edit& e, int dx) {
  int x = e.x_offset + dx;
  // The limit never falls below the present offset, so scrolling right does not jump back when
  // scroll_to_caret has already gone past it. A widest line of 500 in a width of 300 stops at 201.
  if (dx > 0) x = std::min(x, std::max(e.x_offset, e.text.widest() - text_width(e) + 1));
  set_x_offset(e, x);
  place_caret(e);
}

void view_changed(Edit& e) {
  // Shorter text or a taller control can leave the old top beyond the last allowed one; it is
  // corrected before the scroll bars read it.
  e.top = std::min(e.top, last_top(e));
  if (wraps(e)) e.x_offset = 0;
  update_scroll_bars(e);
  InvalidateRect(e.hwnd, nullptr, FALSE);
  place_caret(e);
}

void place_caret(Edit& e) {
  if (!e.focused) return;
  POINT p = client_point_of(e, e.caret);
  SetCaretPos(p.x, p.y);
}

void paint(Edit& e) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(e.hwnd, &ps);
  RECT client{};
  GetClientRect(e.hwnd, &client);
  bool enabled = IsWindowEnabled(e.hwnd) != FALSE;
  fill_colour(dc, client, (e.readonly() || !enabled) ? COLOR_BTNFACE : COLOR_WINDOW);
  HGDIOBJ old = SelectObject(dc, font_or_system(e.font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  RECT fr = format_rect(e);
  bool show_selection = e.has_selection() && (e.focused || (e.style & ES_NOHIDESEL));
  const int lh = e.metrics.line_height;
  size_t first = e.multiline() ? e.top : 0;
  for (size_t i = first; i < e.text.line_count(); ++i) {
    int y = fr.top + static_cast<int>(i - first) * lh;
    // Stops at the client's bottom rather than after visible_lines, so that a line partly cut off
    // at the bottom is painted too.
    if (y >= client.bottom) break;
    if (y + lh <= ps.rcPaint.top || y >= ps.rcPaint.bottom) continue;
    paint_line(dc, e, i, y, fr, show_selection);
  }
  // The old font goes back before EndPaint gives up the device context, so that the control's font
  // is not left selected in it.
  SelectObject(dc, old);
  EndPaint(e.hwnd, &ps);
}

void on_vscroll(Edit& e, WPARAM wp) {
  // A page is one line less than the view, so one line stays in sight: 10 visible lines scroll by
  // 9.
  long page = std::max(1, visible_lines(e) - 1);
  switch (LOWORD(wp)) {
    case SB_LINEUP: scroll_lines(e, -1); break;
    case SB_LINEDOWN: scroll_lines(e, 1); break;
    case SB_PAGEUP: scroll_lines(e, -page); break;
    case SB_PAGEDOWN: scroll_lines(e, page); break;
    case SB_TOP: scroll_lines(e, -static_cast<long>(e.top)); break;
    case SB_BOTTOM: scroll_lines(e, static_cast<long>(e.text.line_count())); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The position is asked for because the message carries only 16 bits of it, too few for a
      // long text.
      SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
      GetScrollInfo(e.hwnd, SB_VERT, &si);
      scroll_lines(e, static_cast<long>(si.nTrackPos) - static_cast<long>(e.top));
      break;
    }
    // Other codes, such as SB_ENDSCROLL, scroll nothing and so send no EN_VSCROLL.
    default: return;
  }
  notify(e, EN_VSCROLL);
}

void on_hscroll(Edit& e, WPARAM wp) {
  int width = text_width(e);
  switch (LOWORD(wp)) {
    case SB_LINELEFT: scroll_pixels(e, -e.metrics.average); break;
    case SB_LINERIGHT: scroll_pixels(e, e.metrics.average); break;
    case SB_PAGELEFT: scroll_pixels(e, -width); break;
    case SB_PAGERIGHT: scroll_pixels(e, width); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
      GetScrollInfo(e.hwnd, SB_HORZ, &si);
      // The thumb's position becomes a distance, so dragging obeys the same right limit as the
      // arrows.
      scroll_pixels(e, si.nTrackPos - e.x_offset);
      break;
    }
    default: return;
  }
  notify(e, EN_HSCROLL);
}

}  // namespace platform::user::edit
