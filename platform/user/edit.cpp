// The "Edit" control: single-line or multi-line (ES_MULTILINE) text with CR LF line ends,
// word wrap unless it scrolls sideways, the user's text limit (30000 characters until
// EM_SETLIMITTEXT, as the platform's control starts) with EN_MAXTEXT, one level of undo,
// the clipboard, and the platform's messages and notifications.
//
// Sections: state | notifications | editing | clipboard | messages | window procedure
#include <algorithm>
#include <cstring>
#include <memory>

#include "user/class_table.h"
#include "user/edit.h"
#include "user/system_class.h"
#include "user/window.h"

namespace platform::user::edit {
namespace {

// ---------------------------------------------------------------- state

constexpr size_t kDefaultLimit = 30000;
constexpr size_t kSingleLineMaximum = 0x7FFFFFFE;
constexpr size_t kMultiLineMaximum = 0xFFFFFFFF;

// Runs on WM_NCCREATE, before the control has a state. The Edit is owned through slot 0 of the
// window's extra bytes until free_state takes it back on WM_NCDESTROY. FALSE makes the creation of
// the window fail.
LRESULT create_state(HWND hwnd, LPARAM lp) {
  Window* w = find(hwnd);
  auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
  if (!w || !cs || w->extra.size() < sizeof(LONG_PTR)) return FALSE;
  auto e = std::make_unique<Edit>();
  e->hwnd = hwnd;
  // The code here tests this copy of the style, not the window's own, so a style bit changed later
  // has to be written to both, as EM_SETREADONLY does.
  e->style = static_cast<DWORD>(cs->style);
  e->limit = kDefaultLimit;
  SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(e.release()));
  return TRUE;
}

// The slot is cleared before the Edit is deleted at the end of the scope. From then on state_of
// gives null, alive is false, and edit_proc hands later messages to DefWindowProcA.
void free_state(HWND hwnd) {
  std::unique_ptr<Edit> e(state_of(hwnd));
  SetWindowLongPtrA(hwnd, 0, 0);
}

// The wrap width comes from the format rectangle and the lines from the character widths, so after
// a font change measure_font has to run before this.
void layout(Edit& e) {
  e.text.configure(&e.metrics, e.multiline(), wrap_width(e));
  e.text.relayout();
}

// Asks by handle because a notification can lead the parent to destroy the control, which frees
// the Edit. Callers copy the HWND out before they notify and touch the Edit again only if this is
// true.
bool alive(HWND h) { return state_of(h) != nullptr; }

// ---------------------------------------------------------------- editing

// A single-line control without ES_AUTOHSCROLL takes no more than fits its width, a
// multi-line one that neither scrolls nor has a scroll bar no more lines than it shows.
bool fits(const Edit& e, std::string_view with) {
  const std::string& s = e.text.str();
  if (e.multiline()) {
    if (e.style & (ES_AUTOVSCROLL | WS_VSCROLL)) return true;
    // Builds the text as it would be after the change and lays it out from scratch in a Text of
    // its own, so that a refused insertion leaves the control's lines untouched.
    std::string after = s.substr(0, e.sel_start());
    after.append(with);
    after.append(s, e.sel_end());
    Text trial;
    trial.configure(&e.metrics, true, wrap_width(e));
    trial.assign(after);
    return trial.line_count() <= static_cast<size_t>(visible_lines(e));
  }
  if (e.style & (ES_AUTOHSCROLL | WS_HSCROLL)) return true;
  // Each piece is measured from where the one before it ends, since a tab's width depends on its
  // x. With stops every 48 pixels, a tab at x 30 takes 18 pixels but one at 0 takes 48.
  int width = e.metrics.width_of(std::string_view(s).substr(0, e.sel_start()), 0);
  width += e.metrics.width_of(with, width);
  width += e.metrics.width_of(std::string_view(s).substr(e.sel_end()), width);
  RECT fr = format_rect(e);
  return width <= fr.right - fr.left;
}

// How much of `with` may go in for the user: the limit counts the text as it would be.
std::string_view within_limits(const Edit& e, std::string_view with, bool* cut_short) {
  // The selection is about to go, so it does not count. With a limit of 10, 8 characters and 3 of
  // them selected, 5 are kept and 5 may come in. A text already over the limit, as WM_SETTEXT can
  // set, leaves a room of 0 and not an underflowed size.
  size_t kept = e.text.size() - (e.sel_end() - e.sel_start());
  size_t room = e.limit > kept ? e.limit - kept : 0;
  *cut_short = false;
  if (with.size() > room) {
    with = with.substr(0, room);
    if (!with.empty() && with.back() == '\r') with.remove_suffix(1);  // no half line end
    *cut_short = true;
  }
  // Gives up one character at a time from the end until the rest fits. It stops at empty, so a
  // plain deletion is never refused. When the LF of a line end goes, its CR goes with it.
  while (!with.empty() && !fits(e, with)) {
    with.remove_suffix(1);
    if (!with.empty() && with.back() == '\r') with.remove_suffix(1);
    *cut_short = true;
  }
  return with;
}

// Has to run before the text changes, because it copies the selected characters out of the old
// text.
void remember_for_undo(Edit& e, std::string_view with, bool typing) {
  Undo& u = e.undo;
  size_t from = e.sel_start(), to = e.sel_end();
  // A character typed right where the last run ended joins that run. Typing "a" at 5 records at 5,
  // inserted 1; "b" at 6 matches 5 + 1 and makes it 2, so one undo takes out both. If the run
  // began by replacing a selection, the removed text stays in the record.
  if (typing && u.can && u.typing && from == to && u.at + u.inserted == from) {
    u.inserted += with.size();
    return;
  }
  u = Undo{true, from, e.text.str().substr(from, to - from), with.size(), typing};
}

// The change is made; the parent hears of it before and after it shows.
void changed(Edit& e) {
  // Kept because the Edit may be gone once EN_UPDATE returns; EN_CHANGE is sent only if the
  // control is still there.
  HWND h = e.hwnd;
  e.modified = true;
  view_changed(e);
  scroll_to_caret(e);
  notify(e, EN_UPDATE);
  if (alive(h)) notify(e, EN_CHANGE);
}

// The common path for typing, pasting, deleting and EM_REPLACESEL. It does not look at
// ES_READONLY; user_replace and delete_range do that. After it returns the Edit may have been
// destroyed by the parent, so callers should not use it again without asking alive.
bool replace_selection(Edit& e, std::string_view with, bool typing, bool can_undo) {
  HWND h = e.hwnd;
  bool cut_short = false;
  with = within_limits(e, with, &cut_short);
  // Nothing to insert and nothing to remove leaves the text, the undo record and the modified flag
  // alone. If a selection exists, the change goes on even when the new text was cut to nothing,
  // and the selection is deleted.
  if (with.empty() && !e.has_selection()) {
    if (cut_short) notify(e, EN_MAXTEXT);
    return false;
  }
  // A change that cannot be undone also drops the older record, whose positions would no longer
  // match the text.
  if (can_undo)
    remember_for_undo(e, with, typing);
  else
    e.undo = Undo{};
  size_t from = e.sel_start();
  e.text.replace(from, e.sel_end(), with);
  e.anchor = e.caret = from + with.size();
  e.goal_x = -1;
  changed(e);
  if (cut_short && alive(h)) notify(e, EN_MAXTEXT);
  return true;
}

// ---------------------------------------------------------------- clipboard

std::string clipboard_text(HWND owner) {
  std::string text;
  if (!OpenClipboard(owner)) return text;
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    if (auto* p = static_cast<const char*>(GlobalLock(h))) {
      // The length is bounded by the size of the block, so data without a terminating zero is not
      // read past its end. The handle stays the clipboard's and is unlocked but not freed.
      text.assign(p, strnlen(p, GlobalSize(h)));
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  return text;
}

// ---------------------------------------------------------------- messages

LRESULT get_text(const Edit& e, WPARAM size, LPARAM buffer) {
  auto* out = reinterpret_cast<char*>(buffer);
  if (!out || size == 0) return 0;
  // The size counts the terminating zero. "Hello" into a buffer of 5 gives "Hell" and a zero, and
  // returns 4.
  size_t n = std::min(static_cast<size_t>(size) - 1, e.text.size());
  std::memcpy(out, e.text.str().data(), n);
  out[n] = 0;
  return static_cast<LRESULT>(n);
}

// Multi-line controls tell only EN_UPDATE of a text set through WM_SETTEXT, as the
// platform's do.
LRESULT set_text(Edit& e, LPARAM lp) {
  HWND h = e.hwnd;
  const char* text = reinterpret_cast<const char*>(lp);
  e.text.assign(text ? std::string_view(text) : std::string_view());
  // The old positions and scroll offsets could lie beyond the new text, and the undo record
  // describes text that is gone, so all are reset before the view is brought up to date.
  e.anchor = e.caret = 0;
  e.top = 0;
  e.x_offset = 0;
  e.goal_x = -1;
  e.undo = Undo{};
  e.modified = false;
  view_changed(e);
  notify(e, EN_UPDATE);
  if (alive(h) && !e.multiline()) notify(e, EN_CHANGE);
  return TRUE;
}

void set_font(Edit& e, WPARAM font, LPARAM redraw) {
  e.font = reinterpret_cast<HFONT>(font);
  measure_font(e);
  layout(e);
  if (e.focused) {
    // The caret's height follows the font, so it is made anew. A new caret starts hidden and has
    // to be shown.
    CreateCaret(e.hwnd, nullptr, 1, e.metrics.line_height);
    ShowCaret(e.hwnd);
  }
  view_changed(e);
  // Without the redraw flag, the repaint that view_changed asked for is taken back.
  if (!LOWORD(redraw)) ValidateRect(e.hwnd, nullptr);
}

void focus_in(Edit& e) {
  e.focused = true;
  CreateCaret(e.hwnd, nullptr, 1, e.metrics.line_height);
  place_caret(e);
  ShowCaret(e.hwnd);
  if (e.has_selection()) InvalidateRect(e.hwnd, nullptr, FALSE);
  notify(e, EN_SETFOCUS);
}

void focus_out(Edit& e) {
  e.focused = false;
  DestroyCaret();
  if (e.has_selection()) InvalidateRect(e.hwnd, nullptr, FALSE);
  notify(e, EN_KILLFOCUS);
}

// Enter belongs to a multi-line control with ES_WANTRETURN; Tab always to the dialog.
LRESULT dialog_code(const Edit& e, LPARAM lp) {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  const MSG* m = reinterpret_cast<const MSG*>(lp);
  // Enter is claimed only when the dialog asks about that very key message; other keys, such as
  // Escape, stay with the dialog.
  if (m && e.multiline() && (e.style & ES_WANTRETURN) && (m->message == WM_KEYDOWN || m->message == WM_CHAR) &&
      m->wParam == VK_RETURN)
    code |= DLGC_WANTALLKEYS;
  return code;
}

LRESULT get_sel(const Edit& e, WPARAM wp, LPARAM lp) {
  size_t a = e.sel_start(), b = e.sel_end();
  if (auto* start = reinterpret_cast<DWORD*>(wp)) *start = static_cast<DWORD>(a);
  if (auto* end = reinterpret_cast<DWORD*>(lp)) *end = static_cast<DWORD>(b);
  // The result has 16 bits for each end: a selection from 2 to 5 returns 0x00050002. Beyond 65535
  // it is -1, and the caller has to read the two DWORDs, which are filled in either way.
  if (a > 0xFFFF || b > 0xFFFF) return -1;
  return MAKELONG(a, b);
}

// A start of -1 takes the selection away; an end of -1 (or beyond) is the text's end; the
// caret goes to the end given.
void set_sel(Edit& e, WPARAM wp, LPARAM lp) {
  // Taken as 32-bit signed numbers, so that 0xFFFFFFFF in a 64-bit WPARAM is also -1. A start of 0
  // with an end of -1 selects the whole text.
  auto start = static_cast<long>(static_cast<int>(wp));
  auto end = static_cast<long>(static_cast<int>(lp));
  auto clamp = [&](long v) { return v < 0 ? e.text.size() : std::min(static_cast<size_t>(v), e.text.size()); };
  if (start == -1) {
    set_selection(e, e.caret, e.caret, false);
    return;
  }
  set_selection(e, clamp(start), clamp(end), false);
}

// A negative line number means the line the caret is on.
long line_argument(const Edit& e, WPARAM wp) {
  auto line = static_cast<long>(static_cast<int>(wp));
  return line < 0 ? static_cast<long>(e.text.line_of(e.caret)) : line;
}

LRESULT line_index(const Edit& e, WPARAM wp) {
  long line = line_argument(e, wp);
  if (line >= static_cast<long>(e.text.line_count())) return -1;
  return static_cast<LRESULT>(e.text.line(static_cast<size_t>(line)).start);
}

// With -1: the characters of the selection's lines that are not selected.
LRESULT line_length(const Edit& e, WPARAM wp) {
  auto at = static_cast<long>(static_cast<int>(wp));
  if (at < 0) {
    if (!e.has_selection()) return static_cast<LRESULT>(e.text.line(e.text.line_of(e.caret)).length);
    const Line& first = e.text.line(e.text.line_of(e.sel_start()));
    const Line& last = e.text.line(e.text.line_of(e.sel_end()));
    // With "hello" selected from 1 to 3 this gives 1 + (5 - 3) = 3. The min keeps the subtraction
    // from going below zero when the selection ends past the line's last character.
    return static_cast<LRESULT>((e.sel_start() - first.start) + (last.end() - std::min(last.end(), e.sel_end())));
  }
  // The argument is a character position, not a line number; one beyond the text counts as its
  // end.
  size_t pos = std::min(static_cast<size_t>(at), e.text.size());
  return static_cast<LRESULT>(e.text.line(e.text.line_of(pos)).length);
}

// The buffer's first WORD gives its size; the line is copied without a terminating zero.
LRESULT get_line(const Edit& e, WPARAM wp, LPARAM lp) {
  auto* buffer = reinterpret_cast<char*>(lp);
  if (!buffer) return 0;
  WORD size = 0;
  // The size has to be read first, since the text is copied over it.
  std::memcpy(&size, buffer, sizeof size);
  long line = e.multiline() ? static_cast<long>(static_cast<int>(wp)) : 0;
  if (line < 0 || line >= static_cast<long>(e.text.line_count())) return 0;
  std::string_view s = e.text.line_text(static_cast<size_t>(line));
  size_t n = std::min<size_t>(size, s.size());
  std::memcpy(buffer, s.data(), n);
  return static_cast<LRESULT>(n);
}

LRESULT line_from_char(const Edit& e, WPARAM wp) {
  auto at = static_cast<long>(static_cast<int>(wp));
  // A negative position stands for the start of the selection, where line_argument uses the caret.
  size_t pos = at < 0 ? e.sel_start() : std::min(static_cast<size_t>(at), e.text.size());
  return static_cast<LRESULT>(e.text.line_of(pos));
}

// Zero asks for the largest limit of the control's kind. Text already there is not shortened; the
// limit is applied when something is next inserted.
void set_limit(Edit& e, WPARAM wp) {
  if (wp == 0)
    e.limit = e.multiline() ? kMultiLineMaximum : kSingleLineMaximum;
  else
    e.limit = static_cast<size_t>(static_cast<DWORD>(wp));
}

LRESULT pos_from_char(const Edit& e, WPARAM wp) {
  if (wp > e.text.size()) return -1;
  POINT p = client_point_of(e, static_cast<size_t>(wp));
  return MAKELONG(p.x, p.y);
}

LRESULT char_from_pos(const Edit& e, LPARAM lp) {
  size_t pos = position_at(e, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
  size_t line = e.text.line_of(pos);
  // Held at 65535 so that a large position does not wrap round: 70000 would otherwise come back as
  // 4464.
  return MAKELONG(std::min<size_t>(pos, 0xFFFF), std::min<size_t>(line, 0xFFFF));
}

// The answer is a line number for a multi-line control, but a character position for a single-line
// one.
LRESULT first_visible(const Edit& e) {
  if (e.multiline()) return static_cast<LRESULT>(e.top);
  return static_cast<LRESULT>(position_in_line(e, 0, e.x_offset));
}

LRESULT line_scroll(Edit& e, WPARAM wp, LPARAM lp) {
  if (!e.multiline()) return FALSE;
  scroll_lines(e, static_cast<long>(static_cast<int>(lp)));
  // The sideways amount is in characters, turned into pixels by the average width: 3 characters at
  // 6 pixels are 18. A control that wraps has nothing to scroll to sideways.
  if (!wraps(e)) scroll_pixels(e, static_cast<int>(wp) * e.metrics.average);
  return TRUE;
}

LRESULT create(Edit& e, LPARAM lp) {
  auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
  // The font is measured and the width set first, so that the initial text is laid out with them.
  measure_font(e);
  layout(e);
  if (cs && cs->lpszName) e.text.assign(cs->lpszName);
  view_changed(e);
  return 0;
}

// A new width can move the caret to another line, so scrolling to it comes last.
void resized(Edit& e) {
  layout(e);
  view_changed(e);
  scroll_to_caret(e);
}

// ---------------------------------------------------------------- window procedure

LRESULT edit_message(Edit& e, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case EM_GETSEL: return get_sel(e, wp, lp);
    case EM_SETSEL: set_sel(e, wp, lp); return 0;
    case EM_REPLACESEL:
      // Goes past user_replace, so a program can change a read-only control. A null pointer counts
      // as empty text and deletes the selection; wParam says whether the change can be undone.
      replace_selection(e, lp ? reinterpret_cast<const char*>(lp) : "", false, wp != 0);
      return 0;
    case EM_SCROLLCARET: scroll_to_caret(e); return TRUE;
    case EM_GETLINECOUNT: return static_cast<LRESULT>(e.text.line_count());
    case EM_LINEINDEX: return line_index(e, wp);
    case EM_LINELENGTH: return line_length(e, wp);
    case EM_GETLINE: return get_line(e, wp, lp);
    case EM_LINEFROMCHAR: return line_from_char(e, wp);
    case EM_GETFIRSTVISIBLELINE: return first_visible(e);
    case EM_LINESCROLL: return line_scroll(e, wp, lp);
    case EM_GETMODIFY: return e.modified ? TRUE : FALSE;
    case EM_SETMODIFY: e.modified = wp != 0; return 0;
    case EM_CANUNDO: return e.undo.can ? TRUE : FALSE;
    case EM_UNDO: return undo(e) ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER: e.undo = Undo{}; return 0;
    case EM_SETREADONLY:
      e.style = wp ? (e.style | ES_READONLY) : (e.style & ~static_cast<DWORD>(ES_READONLY));
      SetWindowLongPtrA(e.hwnd, GWL_STYLE, static_cast<LONG_PTR>(e.style));
      InvalidateRect(e.hwnd, nullptr, FALSE);
      return TRUE;
    case EM_LIMITTEXT: set_limit(e, wp); return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(e.limit);
    case EM_POSFROMCHAR: return pos_from_char(e, wp);
    case EM_CHARFROMPOS: return char_from_pos(e, lp);
    case EM_GETRECT:
      if (auto* r = reinterpret_cast<RECT*>(lp)) *r = format_rect(e);
      return 0;
    default: return DefWindowProcA(e.hwnd, msg, wp, lp);
  }
}

LRESULT CALLBACK edit_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // The state does not exist yet, so this message comes before the lookup. Messages that arrive
  // ahead of it, or after WM_NCDESTROY, find no state and get the default handling.
  if (msg == WM_NCCREATE) return create_state(h, lp) ? DefWindowProcA(h, msg, wp, lp) : FALSE;
  Edit* e = state_of(h);
  if (!e) return DefWindowProcA(h, msg, wp, lp);
  switch (msg) {
    case WM_CREATE: return create(*e, lp);
    case WM_NCDESTROY: free_state(h); return DefWindowProcA(h, msg, wp, lp);
    case WM_SETTEXT: return set_text(*e, lp);
    case WM_GETTEXT: return get_text(*e, wp, lp);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(e->text.size());
    case WM_SETFONT: set_font(*e, wp, lp); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(e->font);
    case WM_SIZE: resized(*e); return 0;
    case WM_SETFOCUS: focus_in(*e); return 0;
    case WM_KILLFOCUS: focus_out(*e); return 0;
    case WM_ENABLE: InvalidateRect(h, nullptr, FALSE); return 0;
    case WM_GETDLGCODE: return dialog_code(*e, lp);
    case WM_KEYDOWN: on_key_down(*e, wp); return 0;
    case WM_CHAR: on_char(*e, wp); return 0;
    case WM_LBUTTONDOWN: on_button_down(*e, lp, wp); return 0;
    case WM_LBUTTONDBLCLK: on_double_click(*e, lp); return 0;
    case WM_MOUSEMOVE: on_mouse_move(*e, lp); return 0;
    case WM_LBUTTONUP: on_button_up(*e); return 0;
    case WM_CAPTURECHANGED:
      // lParam is the window that gains the capture. If it is another one, the button's release
      // will not arrive here, so the selecting ends now.
      if (e->tracking && reinterpret_cast<HWND>(lp) != h) on_button_up(*e);
      return 0;
    case WM_TIMER:
      if (wp == kDragTimer) on_drag_timer(*e);
      return 0;
    case WM_MOUSEWHEEL: on_wheel(*e, wp); return 0;
    case WM_VSCROLL: on_vscroll(*e, wp); return 0;
    case WM_HSCROLL: on_hscroll(*e, wp); return 0;
    case WM_CUT: cut(*e); return 0;
    case WM_COPY: copy(*e); return 0;
    case WM_PASTE: paste(*e); return 0;
    case WM_CLEAR: clear(*e); return 0;
    case WM_UNDO: return undo(*e) ? TRUE : FALSE;
    case WM_ERASEBKGND: return 1;  // painting covers the whole control
    case WM_PAINT: paint(*e); return 0;
    default: return edit_message(*e, msg, wp, lp);
  }
}

// The class is registered while static objects are initialized; the comma makes the value true
// whatever the call returns. The extra bytes hold the Edit pointer, and CS_DBLCLKS is what makes
// WM_LBUTTONDBLCLK arrive.
const bool registered =
    (add_system_class({"Edit", CS_DBLCLKS, edit_proc, static_cast<int>(sizeof(LONG_PTR)), IDC_IBEAM, 0}), true);

}  // namespace

Edit* state_of(HWND hwnd) {
  Window* w = find(hwnd);
  // Slot 0 is an Edit pointer only in windows of this class, so the class's procedure is compared
  // before the slot is read as one.
  if (!w || w->extra.size() < sizeof(LONG_PTR) || !w->cls || w->cls->proc != edit_proc) return nullptr;
  return reinterpret_cast<Edit*>(GetWindowLongPtrA(hwnd, 0));
}

void notify(Edit& e, WORD code) {
  // SendMessageA returns after the parent has handled the message, so the parent's code runs
  // inside this call and may change or destroy the control.
  HWND parent = GetParent(e.hwnd);
  if (parent)
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(e.hwnd), code), reinterpret_cast<LPARAM>(e.hwnd));
}

// Positions inside a CR LF move before it.
void set_selection(Edit& e, size_t anchor, size_t caret, bool scroll) {
  const std::string& s = e.text.str();
  // In "ab\r\ncd" position 3 lies between CR and LF and becomes 2. A position beyond the text
  // becomes its end.
  auto fix = [&](size_t p) {
    p = std::min(p, s.size());
    if (p > 0 && p < s.size() && s[p - 1] == '\r' && s[p] == '\n') --p;
    return p;
  };
  anchor = fix(anchor);
  caret = fix(caret);
  if (anchor != e.anchor || caret != e.caret) {
    if (e.has_selection() || anchor != caret) InvalidateRect(e.hwnd, nullptr, FALSE);
    // Moving the caret ends the typing run, so characters typed afterwards start a new undo record
    // even if the caret has come back.
    e.undo.typing = false;
  }
  e.anchor = anchor;
  e.caret = caret;
  // Up, Down and the page keys need the column kept, so on_key_down saves it before this call and
  // puts it back after.
  e.goal_x = -1;
  if (scroll)
    scroll_to_caret(e);
  else
    place_caret(e);
}

bool user_replace(Edit& e, std::string_view with, bool typing) {
  if (e.readonly()) return false;
  return replace_selection(e, with, typing, true);
}

// Sets the selection directly, without the corrections of set_selection, so the range has to lie
// within the text and not split a CR LF. It is recorded as no typing, which makes each Backspace
// an undo step of its own.
void delete_range(Edit& e, size_t from, size_t to) {
  if (e.readonly()) return;
  e.anchor = from;
  e.caret = to;
  replace_selection(e, "", false, true);
}

void copy(Edit& e) {
  if (!e.has_selection() || !OpenClipboard(e.hwnd)) return;
  // Makes this window the clipboard's owner, which it has to be before it can put data there.
  EmptyClipboard();
  std::string_view s = std::string_view(e.text.str()).substr(e.sel_start(), e.sel_end() - e.sel_start());
  if (HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, s.size() + 1)) {
    auto* p = static_cast<char*>(GlobalLock(h));
    std::memcpy(p, s.data(), s.size());
    p[s.size()] = 0;
    GlobalUnlock(h);
    // On success the block belongs to the clipboard and must not be freed here; on failure it is
    // still ours.
    if (!SetClipboardData(CF_TEXT, h)) GlobalFree(h);
  }
  CloseClipboard();
}

void cut(Edit& e) {
  if (e.readonly() || !e.has_selection()) return;
  // The copy comes first because clear removes the selection it reads.
  copy(e);
  clear(e);
}

// A single-line control takes the first line of what is pasted.
void paste(Edit& e) {
  if (e.readonly()) return;
  std::string text = clipboard_text(e.hwnd);
  // "ab\r\ncd" gives "ab", and text without a line end is taken whole. If nothing is left, the
  // return below keeps the selection from being deleted.
  if (!e.multiline()) text = text.substr(0, text.find_first_of("\r\n"));
  if (text.empty()) return;
  user_replace(e, text, false);
}

void clear(Edit& e) {
  if (e.readonly() || !e.has_selection()) return;
  user_replace(e, "", false);
}

// Undoing puts back what the last change took out, selected, and can itself be undone.
bool undo(Edit& e) {
  if (e.readonly() || !e.undo.can) return false;
  // A copy, because the record is overwritten below while its values are still needed. If "bc" in
  // "abcd" was replaced by "X", the record is at 1, removed "bc", inserted 1. Undoing takes out
  // "X", puts "bc" back, selects 1 to 3, and records "X" removed and 2 inserted, so a second undo
  // returns to "aXd".
  Undo u = e.undo;
  std::string taken = e.text.str().substr(u.at, u.inserted);
  e.text.replace(u.at, u.at + u.inserted, u.removed);
  e.undo = Undo{true, u.at, taken, u.removed.size(), false};
  e.anchor = u.at;
  e.caret = u.at + u.removed.size();
  e.goal_x = -1;
  changed(e);
  return true;
}

}  // namespace platform::user::edit
