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
  metrics_ = metrics;
  multiline_ = multiline;
  wrap_width_ = wrap_width;
}

void Text::assign(std::string_view text) {
  text_.assign(text);
  relayout();
}

void Text::relayout() {
  lines_.clear();
  layout_from(0, lines_, std::string::npos);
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
    if (!multiline_) {
      l = Line{pos, text_.size() - pos, false};
    } else {
      size_t end = hard_end(text_, pos);
      l = (wrap_width_ > 0 && metrics_) ? wrapped_line(text_, pos, end, *metrics_, wrap_width_)
                                        : Line{pos, end - pos, end < text_.size()};
    }
    out.push_back(l);
    pos = l.next();
    if (!l.hard && pos >= text_.size()) return;  // the last line
    if (stop_after != std::string::npos && pos > stop_after) return;
  }
}

void Text::replace(size_t from, size_t to, std::string_view with) {
  from = std::min(from, text_.size());
  to = std::clamp(to, from, text_.size());
  // A word may move up to the line before, and a word broken across lines reaches back
  // one more: the layout starts two lines before the change.
  size_t first = line_of(from);
  for (int k = 0; k < 2 && first > 0 && !lines_[first - 1].hard; ++k) --first;
  size_t start = lines_[first].start;
  // Old lines that start after the change keep their layout once the new layout meets
  // one of them (shifted by the change's growth).
  auto resume = std::upper_bound(lines_.begin() + static_cast<long>(first), lines_.end(), to,
                                 [](size_t p, const Line& l) { return p < l.start; });
  const long delta = static_cast<long>(with.size()) - static_cast<long>(to - from);
  text_.replace(from, to - from, with);
  const size_t changed_end = from + with.size();

  std::vector<Line> fresh;
  size_t pos = start;
  for (;;) {
    layout_from(pos, fresh, pos);  // exactly one line
    const Line& l = fresh.back();
    pos = l.next();
    if (!l.hard && pos >= text_.size()) {
      resume = lines_.end();
      break;
    }
    if (pos < changed_end) continue;
    while (resume != lines_.end() && static_cast<long>(resume->start) + delta < static_cast<long>(pos)) ++resume;
    if (resume != lines_.end() && static_cast<long>(resume->start) + delta == static_cast<long>(pos)) break;
  }
  for (auto it = resume; it != lines_.end(); ++it) it->start = static_cast<size_t>(static_cast<long>(it->start) + delta);
  auto erase_from = lines_.begin() + static_cast<long>(first);
  auto at = lines_.erase(erase_from, resume);
  lines_.insert(at, fresh.begin(), fresh.end());
}

size_t Text::line_of(size_t pos) const {
  auto it = std::upper_bound(lines_.begin(), lines_.end(), pos, [](size_t p, const Line& l) { return p < l.start; });
  return it == lines_.begin() ? 0 : static_cast<size_t>(it - lines_.begin()) - 1;
}

int Text::widest() const {
  if (!metrics_) return 0;
  int w = 0;
  for (const Line& l : lines_) w = std::max(w, metrics_->width_of(std::string_view(text_).substr(l.start, l.length), 0));
  return w;
}

}  // namespace platform::user::edit
