// Measuring for the edit control: the advances of its font, taken once per font, the
// wrap width, positions and x coordinates on a line, and words.
#include <algorithm>

#include "user/control_drawing.h"
#include "user/edit.h"

namespace platform::user::edit {

// Tab stops every 32 dialog units: eight average characters, as the platform sets them.
void measure_font(Edit& e) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font_or_system(e.font));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  for (int c = 0; c < 256; ++c) {
    char ch = static_cast<char>(c);
    SIZE s{};
    GetTextExtentPoint32A(dc, &ch, 1, &s);
    e.metrics.advance[static_cast<size_t>(c)] = s.cx;
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  e.metrics.line_height = std::max<LONG>(1, tm.tmHeight);
  e.metrics.ascent = tm.tmAscent;
  e.metrics.average = std::max<LONG>(1, tm.tmAveCharWidth);
  e.metrics.tab = 8 * e.metrics.average;
}

int Metrics::width_of(std::string_view text, int x0) const {
  int x = x0;
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    x += c == '\t' ? tab - x % tab : advance[c];
  }
  return x - x0;
}

// A multi-line control wraps at its width unless it scrolls sideways.
bool wraps(const Edit& e) { return e.multiline() && !(e.style & (WS_HSCROLL | ES_AUTOHSCROLL)); }

int wrap_width(const Edit& e) {
  if (!wraps(e)) return 0;
  RECT r = format_rect(e);
  return std::max<int>(1, r.right - r.left);
}

int x_of(const Edit& e, size_t pos) {
  const Text& t = e.text;
  const Line& l = t.line(t.line_of(pos));
  size_t n = std::min(pos, l.end()) - l.start;
  return e.metrics.width_of(t.line_text(t.line_of(pos)).substr(0, n), 0);
}

// Nearest to the boundary between characters: past a character's middle is after it.
size_t position_in_line(const Edit& e, size_t i, int x) {
  std::string_view s = e.text.line_text(i);
  const Line& l = e.text.line(i);
  int pen = 0;
  for (size_t k = 0; k < s.size(); ++k) {
    auto c = static_cast<unsigned char>(s[k]);
    int w = c == '\t' ? e.metrics.tab - pen % e.metrics.tab : e.metrics.advance[c];
    if (x < pen + (w + 1) / 2) return l.start + k;
    pen += w;
  }
  // A wrapped line's end is the next line's start: past its end, the caret stays on this
  // line before its last character.
  if (!l.hard && l.end() < e.text.size() && l.length > 0) return l.end() - 1;
  return l.end();
}

bool is_word_char(unsigned char c) { return c > ' ' && c != 0x7F; }

// Ctrl+Left: to the start of the word before; line ends count as a word of their own.
size_t word_left(const Edit& e, size_t pos) {
  const std::string& s = e.text.str();
  if (pos == 0) return 0;
  if (pos >= 2 && s[pos - 1] == '\n' && s[pos - 2] == '\r') return pos - 2;
  while (pos > 0 && (s[pos - 1] == ' ' || s[pos - 1] == '\t')) --pos;
  while (pos > 0 && is_word_char(static_cast<unsigned char>(s[pos - 1]))) --pos;
  return pos;
}

// Ctrl+Right: to the start of the next word, past the blanks after this one.
size_t word_right(const Edit& e, size_t pos) {
  const std::string& s = e.text.str();
  size_t n = s.size();
  if (pos >= n) return n;
  if (s[pos] == '\r' && pos + 1 < n && s[pos + 1] == '\n') return pos + 2;
  while (pos < n && is_word_char(static_cast<unsigned char>(s[pos]))) ++pos;
  while (pos < n && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
  return pos;
}

}  // namespace platform::user::edit
