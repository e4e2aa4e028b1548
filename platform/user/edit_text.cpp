// The edit control's text and its index of lines: CR LF ends a line of a multi-line
// control, and with word wrap a line also ends where the next word would not fit (after
// the blanks, which may hang past the edge); a word wider than the control breaks where
// it reaches the edge. A change lays out again only the lines around it.
#include <algorithm>
#include <cstring>

#include "user/edit.h"

namespace platform::user::edit {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Where the line break after `from` lies: the CR of the next CR LF, or the end.
size_t hard_end(const std::string& t, size_t from) {
  const char* base = t.data();
  size_t at = from;
  while (at < t.size()) {
    const void* cr = std::memchr(base + at, '\r', t.size() - at);
    if (!cr) return t.size();
    at = static_cast<size_t>(static_cast<const char*>(cr) - base);
    if (at + 1 < t.size() && t[at + 1] == '\n') return at;
    ++at;
  }
  return t.size();
}

}  // namespace

void Text::configure(const Metrics* metrics, bool multiline, int wrap_width) {
  m_metrics = metrics;
  m_multiline = multiline;
  m_wrap_width = wrap_width;
}

void Text::assign(std::string_view text) {
  m_text.assign(text);
  relayout();
}

void Text::relayout() {
  m_lines.clear();
  layout_from(0, m_lines, std::string::npos);
}

// One line from `pos`; `end` is where its CR LF (or the text) ends it.
static Line wrapped_line(const std::string& t, size_t pos, size_t end, const Metrics& m, int width) {
  int x = 0;
  size_t break_at = pos;
  for (size_t i = pos; i < end; ++i) {
    auto c = static_cast<unsigned char>(t[i]);
    int w = c == '\t' ? m.tab - x % m.tab : m.advance[c];
    if (is_blank(t[i])) {
      x += w;
      continue;
    }
    if (i > pos && is_blank(t[i - 1])) break_at = i;
    if (x + w > width && i > pos) {
      size_t cut = break_at > pos ? break_at : i;
      return Line{pos, cut - pos, false};
    }
    x += w;
  }
  return Line{pos, end - pos, end < t.size()};
}

void Text::layout_from(size_t start, std::vector<Line>& out, size_t stop_after) const {
  size_t pos = start;
  for (;;) {
    Line l;
    if (!m_multiline) {
      l = Line{pos, m_text.size() - pos, false};
    } else {
      size_t end = hard_end(m_text, pos);
      l = (m_wrap_width > 0 && m_metrics) ? wrapped_line(m_text, pos, end, *m_metrics, m_wrap_width)
                                        : Line{pos, end - pos, end < m_text.size()};
    }
    out.push_back(l);
    pos = l.next();
    if (!l.hard && pos >= m_text.size()) return;  // the last line
    if (stop_after != std::string::npos && pos > stop_after) return;
  }
}

void Text::replace(size_t from, size_t to, std::string_view with) {
  from = std::min(from, m_text.size());
  to = std::clamp(to, from, m_text.size());
  // A word may move up to the line before, and a word broken across lines reaches back
  // one more: the layout starts two lines before the change.
  size_t first = line_of(from);
  for (int k = 0; k < 2 && first > 0 && !m_lines[first - 1].hard; ++k) --first;
  size_t start = m_lines[first].start;
  // Old lines that start after the change keep their layout once the new layout meets
  // one of them (shifted by the change's growth).
  auto resume = std::upper_bound(m_lines.begin() + static_cast<long>(first), m_lines.end(), to,
                                 [](size_t p, const Line& l) { return p < l.start; });
  const long delta = static_cast<long>(with.size()) - static_cast<long>(to - from);
  m_text.replace(from, to - from, with);
  const size_t changed_end = from + with.size();

  std::vector<Line> fresh;
  size_t pos = start;
  for (;;) {
    layout_from(pos, fresh, pos);  // exactly one line
    const Line& l = fresh.back();
    pos = l.next();
    if (!l.hard && pos >= m_text.size()) {
      resume = m_lines.end();
      break;
    }
    if (pos < changed_end) continue;
    while (resume != m_lines.end() && static_cast<long>(resume->start) + delta < static_cast<long>(pos)) ++resume;
    if (resume != m_lines.end() && static_cast<long>(resume->start) + delta == static_cast<long>(pos)) break;
  }
  for (auto it = resume; it != m_lines.end(); ++it) it->start = static_cast<size_t>(static_cast<long>(it->start) + delta);
  auto erase_from = m_lines.begin() + static_cast<long>(first);
  auto at = m_lines.erase(erase_from, resume);
  m_lines.insert(at, fresh.begin(), fresh.end());
}

size_t Text::line_of(size_t pos) const {
  auto it = std::upper_bound(m_lines.begin(), m_lines.end(), pos, [](size_t p, const Line& l) { return p < l.start; });
  return it == m_lines.begin() ? 0 : static_cast<size_t>(it - m_lines.begin()) - 1;
}

int Text::widest() const {
  if (!m_metrics) return 0;
  int w = 0;
  for (const Line& l : m_lines) w = std::max(w, m_metrics->width_of(std::string_view(m_text).substr(l.start, l.length), 0));
  return w;
}

}  // namespace platform::user::edit
