// The edit control's keys: the caret moves by characters, words (Ctrl), lines, pages and
// to the ends, Shift extends the selection; Backspace and Delete, Ctrl+Backspace a word;
// Ctrl+Insert, Shift+Insert and Shift+Delete, and the typed Ctrl+C, Ctrl+X, Ctrl+V and
// Ctrl+Z. Ctrl+A selects nothing, as on the platform.
#include <algorithm>

#include "user/edit.h"

namespace platform::user::edit {
namespace {

bool held(int vk) { return GetKeyState(vk) < 0; }

bool crlf_before(const Edit& e, size_t pos) {
  const std::string& s = e.text.str();
  return pos >= 2 && s[pos - 2] == '\r' && s[pos - 1] == '\n';
}

bool crlf_at(const Edit& e, size_t pos) {
  const std::string& s = e.text.str();
  return pos + 1 < s.size() && s[pos] == '\r' && s[pos + 1] == '\n';
}

size_t char_left(const Edit& e, size_t pos) {
  if (pos == 0) return 0;
  return crlf_before(e, pos) ? pos - 2 : pos - 1;
}

size_t char_right(const Edit& e, size_t pos) {
  if (pos >= e.text.size()) return e.text.size();
  return crlf_at(e, pos) ? pos + 2 : pos + 1;
}

// The end of a wrapped line lies before its hanging blank, so that the caret stays on it.
size_t line_end(const Edit& e, size_t i) {
  const Line& l = e.text.line(i);
  if (!l.hard && l.end() < e.text.size() && l.length > 0) return l.end() - 1;
  return l.end();
}

// Up and Down keep to the column the caret had when the run of them began.
size_t vertical(Edit& e, long lines) {
  if (e.goal_x < 0) e.goal_x = x_of(e, e.caret);
  long i = static_cast<long>(e.text.line_of(e.caret)) + lines;
  i = std::clamp<long>(i, 0, static_cast<long>(e.text.line_count()) - 1);
  return position_in_line(e, static_cast<size_t>(i), e.goal_x);
}

// Where a movement key takes the caret; none for keys that do not move it.
bool moved_caret(Edit& e, WPARAM vk, bool ctrl, bool shift, size_t* to) {
  const bool collapse = e.has_selection() && !shift;
  size_t i = e.text.line_of(e.caret);
  long page = std::max(1, visible_lines(e));
  switch (vk) {
    case VK_LEFT: *to = ctrl ? word_left(e, e.caret) : collapse ? e.sel_start() : char_left(e, e.caret); return true;
    case VK_RIGHT: *to = ctrl ? word_right(e, e.caret) : collapse ? e.sel_end() : char_right(e, e.caret); return true;
    case VK_UP:
      if (!e.multiline()) return moved_caret(e, VK_LEFT, ctrl, shift, to);
      *to = vertical(e, -1);
      return true;
    case VK_DOWN:
      if (!e.multiline()) return moved_caret(e, VK_RIGHT, ctrl, shift, to);
      *to = vertical(e, 1);
      return true;
    case VK_HOME: *to = ctrl ? 0 : e.text.line(i).start; return true;
    case VK_END: *to = ctrl ? e.text.size() : line_end(e, i); return true;
    case VK_PRIOR:
      if (!e.multiline()) return false;
      *to = vertical(e, -page);
      scroll_lines(e, -page);
      return true;
    case VK_NEXT:
      if (!e.multiline()) return false;
      *to = vertical(e, page);
      scroll_lines(e, page);
      return true;
    default: return false;
  }
}

void backspace(Edit& e, bool word) {
  if (e.has_selection()) {
    clear(e);
    return;
  }
  size_t from = word ? word_left(e, e.caret) : char_left(e, e.caret);
  if (from < e.caret) delete_range(e, from, e.caret);
}

void delete_forward(Edit& e) {
  if (e.has_selection()) {
    clear(e);
    return;
  }
  size_t to = char_right(e, e.caret);
  if (to > e.caret) delete_range(e, e.caret, to);
}

}  // namespace

void on_key_down(Edit& e, WPARAM vk) {
  const bool ctrl = held(VK_CONTROL), shift = held(VK_SHIFT);
  size_t to = 0;
  bool keeps_goal = vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT;
  if (moved_caret(e, vk, ctrl, shift, &to)) {
    int goal = e.goal_x;
    set_selection(e, shift ? e.anchor : to, to, true);
    e.goal_x = keeps_goal ? goal : -1;
    return;
  }
  switch (vk) {
    case VK_DELETE:
      if (shift)
        cut(e);
      else
        delete_forward(e);
      break;
    case VK_INSERT:
      if (ctrl)
        copy(e);
      else if (shift)
        paste(e);
      break;
    case VK_BACK:
      if (ctrl) backspace(e, true);  // the character message of Ctrl+Backspace is passed over
      break;
    default: break;
  }
}

void on_char(Edit& e, WPARAM wp) {
  auto ch = static_cast<unsigned char>(wp);
  switch (ch) {
    case 0x03: copy(e); return;
    case 0x16: paste(e); return;
    case 0x18: cut(e); return;
    case 0x1A: undo(e); return;
    case 0x08:
      if (!held(VK_CONTROL)) backspace(e, false);
      return;
    case '\r':
    case '\n':
      if (e.multiline()) user_replace(e, "\r\n", true);
      return;
    case '\t':
      if (e.multiline()) user_replace(e, "\t", true);
      return;
    default: break;
  }
  if (ch < 0x20 || ch == 0x7F) return;
  char c = static_cast<char>(ch);
  user_replace(e, std::string_view(&c, 1), true);
}

}  // namespace platform::user::edit
