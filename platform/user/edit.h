// The "Edit" control's parts and the record they share: the text and its lines
// (edit_text.cpp), measuring and wrapping (edit_layout.cpp), the view - scrolling, the
// caret, painting (edit_view.cpp) - keys and typed characters (edit_keys.cpp), the mouse
// (edit_mouse.cpp), and the editing routines with the window procedure (edit.cpp).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32.h"

namespace platform::user::edit {

// ---------------------------------------------------------------- lines

// A line as the control shows it: the text from `start`, `length` characters without the
// line end, then a CR LF (`hard`) or, where the line was wrapped, none.
struct Line {
  size_t start = 0;
  size_t length = 0;
  bool hard = false;
  size_t end() const { return start + length; }
  size_t next() const { return end() + (hard ? 2 : 0); }
};

// How wide characters are: the advances of the control's font, the tab stops.
struct Metrics {
  std::array<int, 256> advance{};
  int line_height = 16;
  int ascent = 12;
  int average = 6;
  int tab = 48;  // tab stops every `tab` pixels
  int width_of(std::string_view text, int x0) const;  // from x0 (tabs are relative to 0)
};

// The text and its index of lines. Lines are found by binary search; a change lays out
// only the lines from the one before the change until the old wrapping resumes, and
// moves the later lines' starts, so typing in a long text costs what one line costs.
class Text {
 public:
  // `wrap_width` <= 0: lines break only at CR LF.
  void configure(const Metrics* metrics, bool multiline, int wrap_width);
  void assign(std::string_view text);
  void replace(size_t from, size_t to, std::string_view with);
  const std::string& str() const { return text_; }
  size_t size() const { return text_.size(); }
  size_t line_count() const { return lines_.size(); }
  const Line& line(size_t i) const { return lines_[i]; }
  size_t line_of(size_t pos) const;  // the line a position lies on (a line's end counts to it)
  std::string_view line_text(size_t i) const { return std::string_view(text_).substr(lines_[i].start, lines_[i].length); }
  int widest() const;                // pixels, for the horizontal scroll range
  void relayout();

 private:
  // Lines from `start`, up to the first whose start is `resync` or more and lies on an old
  // line start, or to the end; appended to `out`. Returns where the old lines resume.
  void layout_from(size_t start, std::vector<Line>& out, size_t stop_after) const;

  std::string text_;
  std::vector<Line> lines_{Line{}};
  const Metrics* metrics_ = nullptr;
  bool multiline_ = false;
  int wrap_width_ = 0;
};

// ---------------------------------------------------------------- the record

struct Undo {
  bool can = false;
  size_t at = 0;
  std::string removed;   // what the change took out at `at`
  size_t inserted = 0;   // how much it put in there
  bool typing = false;   // further typed characters join it
};

struct Edit {
  HWND hwnd = nullptr;
  DWORD style = 0;
  Text text;
  Metrics metrics;
  HFONT font = nullptr;
  size_t anchor = 0;      // the selection runs from the anchor to the caret
  size_t caret = 0;
  int goal_x = -1;        // the column Up and Down keep to; -1: the caret's
  size_t top = 0;         // multi-line: the first line shown
  int x_offset = 0;       // pixels scrolled to the left
  size_t limit = 30000;
  bool modified = false;
  bool focused = false;
  bool tracking = false;  // the left button selects
  bool word_tracking = false;  // ... whole words, after a double click
  size_t word_anchor_end = 0;
  POINT last_mouse{0, 0};
  Undo undo;

  bool multiline() const { return (style & ES_MULTILINE) != 0; }
  bool readonly() const { return (style & ES_READONLY) != 0; }
  size_t sel_start() const { return anchor < caret ? anchor : caret; }
  size_t sel_end() const { return anchor < caret ? caret : anchor; }
  bool has_selection() const { return anchor != caret; }
};

Edit* state_of(HWND hwnd);

// ---- edit_layout.cpp
void measure_font(Edit& e);
bool wraps(const Edit& e);
int wrap_width(const Edit& e);
// The character position nearest to x (pixels from the line's left) on line `i`.
size_t position_in_line(const Edit& e, size_t i, int x);
int x_of(const Edit& e, size_t pos);  // from the line's left
bool is_word_char(unsigned char c);
size_t word_left(const Edit& e, size_t pos);
size_t word_right(const Edit& e, size_t pos);

// ---- edit_view.cpp
RECT format_rect(const Edit& e);  // client coordinates of the text area
int visible_lines(const Edit& e);
POINT client_point_of(const Edit& e, size_t pos);
size_t position_at(const Edit& e, POINT client);
void scroll_to_caret(Edit& e);
void scroll_lines(Edit& e, long lines);
void scroll_pixels(Edit& e, int dx);
void view_changed(Edit& e);   // after the text, size or font changed: ranges, caret, repaint
void place_caret(Edit& e);
void paint(Edit& e);
void on_vscroll(Edit& e, WPARAM wp);
void on_hscroll(Edit& e, WPARAM wp);

// ---- edit.cpp: the editing routines the keys and the mouse use
void notify(Edit& e, WORD code);
void set_selection(Edit& e, size_t anchor, size_t caret, bool scroll);
// The user replaces the selection: limits, undo, notifications. False when nothing could go in.
bool user_replace(Edit& e, std::string_view with, bool typing);
void copy(Edit& e);
void cut(Edit& e);
void paste(Edit& e);
void clear(Edit& e);
bool undo(Edit& e);
void delete_range(Edit& e, size_t from, size_t to);

// ---- edit_keys.cpp
void on_key_down(Edit& e, WPARAM vk);
void on_char(Edit& e, WPARAM ch);

// ---- edit_mouse.cpp
void on_button_down(Edit& e, LPARAM lp, WPARAM keys);
void on_double_click(Edit& e, LPARAM lp);
void on_mouse_move(Edit& e, LPARAM lp);
void on_button_up(Edit& e);
void on_drag_timer(Edit& e);
void on_wheel(Edit& e, WPARAM wp);
inline constexpr UINT_PTR kDragTimer = 1;

}  // namespace platform::user::edit
