// DrawTextA: prefix ampersands, line breaks, word wrapping, tab expansion, alignment,
// clipping to the rectangle and DT_CALCRECT.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gdi/text_run.h"

using namespace platform;
using namespace platform::gdi;

namespace {

// One line as drawn: its bytes after prefix processing, a mark per byte that is
// underlined, and its width.
struct Line {
  std::string text;
  std::vector<uint8_t> marks;
  int width = 0;
};

bool is_break(char c) { return c == '\r' || c == '\n'; }

// Cuts the text at CR, LF and CR LF (unless DT_SINGLELINE) and takes the prefixes out
// (unless DT_NOPREFIX): "&x" draws an underlined x, "&&" one "&". A break at the very end
// starts no further line.
std::vector<Line> split_lines(std::string_view text, UINT format) {
  const bool single = format & DT_SINGLELINE;
  const bool prefixes = !(format & DT_NOPREFIX);
  std::vector<Line> lines(1);
  bool mark_next = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (!single && is_break(c)) {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (i + 1 < text.size()) lines.emplace_back();
      mark_next = false;
      continue;
    }
    if (prefixes && c == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        ++i;
      } else {
        mark_next = true;
        continue;
      }
    }
    lines.back().text += c;
    lines.back().marks.push_back(mark_next ? 1 : 0);
    mark_next = false;
  }
  return lines;
}

Line slice(const Line& line, size_t from, size_t to) {
  return Line{line.text.substr(from, to - from),
              std::vector<uint8_t>(line.marks.begin() + static_cast<ptrdiff_t>(from),
                                   line.marks.begin() + static_cast<ptrdiff_t>(to)),
              0};
}

// Breaks a line between words where the next word would pass `limit`; the blanks at a
// break belong to neither line. A word wider than the limit stands alone, unbroken.
void wrap(const Line& line, FontFace& face, int limit, const TabRule* tabs, std::vector<Line>& out) {
  const std::string& t = line.text;
  size_t start = 0;
  while (true) {
    size_t fit = std::string::npos;  // end of the last word that fits
    size_t i = start;
    while (true) {
      size_t end = t.find(' ', i);
      if (end == std::string::npos) end = t.size();
      bool too_wide = run_width(face, std::string_view(t).substr(start, end - start), tabs) > limit;
      if (too_wide && fit != std::string::npos && fit > start) break;
      fit = end;
      if (too_wide || end == t.size()) break;
      i = t.find_first_not_of(' ', end);
      if (i == std::string::npos) {
        fit = t.size();
        break;
      }
    }
    if (fit >= t.size()) {
      out.push_back(slice(line, start, t.size()));
      return;
    }
    out.push_back(slice(line, start, fit));
    start = t.find_first_not_of(' ', fit);
    if (start == std::string::npos) return;
  }
}

struct Layout {
  std::vector<Line> lines;
  int height = 0;      // of one line
  int max_width = 0;
};

Layout lay_out(std::string_view text, UINT format, FontFace& face, const RECT& rect, const TabRule* tabs) {
  Layout layout;
  layout.height = face.metrics().height;
  std::vector<Line> lines = split_lines(text, format);
  if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
    for (const Line& line : lines) wrap(line, face, rect.right - rect.left, tabs, layout.lines);
  } else {
    layout.lines = std::move(lines);
  }
  for (Line& line : layout.lines) {
    line.width = run_width(face, line.text, tabs);
    layout.max_width = std::max(layout.max_width, line.width);
  }
  return layout;
}

// DT_TABSTOP puts the tab distance, in average character widths, in bits 8-15; those bits
// then no longer mean DT_NOCLIP, DT_CALCRECT and DT_NOPREFIX.
UINT effective_format(UINT format) { return (format & DT_TABSTOP) ? (format & ~0xFF00u) : format; }

int tab_chars(UINT format) {
  int n = (format & DT_TABSTOP) ? static_cast<int>((format >> 8) & 0xFF) : 8;
  return n > 0 ? n : 8;
}

}  // namespace

extern "C" {

// Returns the height of the text; with DT_SINGLELINE and DT_VCENTER or DT_BOTTOM the
// distance from the rectangle's top to the bottom of the text, as the platform does.
int WINAPI DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) {
  DeviceContext* d = find_dc(dc);
  if (!d || !rect || !text || !d->face) return 0;
  const UINT raw_format = format;
  format = effective_format(format);
  std::string_view s(text, count < 0 ? std::strlen(text) : static_cast<size_t>(count));
  FontFace& face = *d->face;
  const RECT r = bounded(*rect);

  TabRule tabs;
  tabs.default_step = tab_chars(raw_format) * face.metrics().ave_char_width;
  const TabRule* rule = (format & DT_EXPANDTABS) ? &tabs : nullptr;
  Layout layout = s.empty() ? Layout{} : lay_out(s, format, face, r, rule);
  const int total = static_cast<int>(layout.lines.size()) * layout.height;

  if (format & DT_CALCRECT) {
    rect->right = r.left + layout.max_width;
    rect->bottom = r.top + total;
    return total;
  }
  int y = r.top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) y = r.top + (r.bottom - r.top - layout.height) / 2;
    else if (format & DT_BOTTOM) y = r.bottom - layout.height;
  }
  RECT clip = d->target.clip;
  if (!(format & DT_NOCLIP)) {
    RECT box = to_surface(*d, r);
    clip = RECT{std::max(clip.left, box.left), std::max(clip.top, box.top), std::min(clip.right, box.right),
                std::min(clip.bottom, box.bottom)};
  }
  int line_top = y;
  for (const Line& line : layout.lines) {
    int x = r.left;
    if (format & DT_CENTER) x = r.left + (r.right - r.left - line.width) / 2;
    else if (format & DT_RIGHT) x = r.right - line.width;
    tabs.origin = x;
    draw_run(*d, x, line_top, line.text, rule, clip, line.marks);
    line_top += layout.height;
  }
  if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) return y - r.top + layout.height;
  return total;
}

}  // extern "C"
