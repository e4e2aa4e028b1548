// The message box icons: a red disc with a white cross (stop), a blue speech bubble with
// a question mark, a yellow triangle with an exclamation mark, a blue disc with an "i".
// Shapes are filled row by row with FillRect; the marks are bold glyphs.
#include "user/msgbox_icons.h"

#include <cmath>

namespace platform::user {
namespace {

constexpr COLORREF kRed = RGB(224, 0, 0);
constexpr COLORREF kDarkRed = RGB(128, 0, 0);
constexpr COLORREF kBlue = RGB(0, 64, 192);
constexpr COLORREF kDarkBlue = RGB(0, 32, 96);
constexpr COLORREF kYellow = RGB(255, 224, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

void fill(HDC dc, int left, int top, int right, int bottom, HBRUSH brush) {
  RECT r{left, top, right, bottom};
  FillRect(dc, &r, brush);
}

// A disc of `radius` around the centre of the 32 x 32 cell at (x, y).
void disc(HDC dc, int x, int y, int radius, HBRUSH brush) {
  const double c = kMessageIconSize / 2.0;
  for (int row = 0; row < kMessageIconSize; ++row) {
    double dy = row + 0.5 - c;
    if (std::fabs(dy) >= radius) continue;
    int half = static_cast<int>(std::lround(std::sqrt(radius * radius - dy * dy)));
    fill(dc, x + static_cast<int>(c) - half, y + row, x + static_cast<int>(c) + half, y + row + 1, brush);
  }
}

// A bold mark ("?", "!", "i") centred in the cell.
void mark(HDC dc, int x, int y, const char* text, COLORREF colour) {
  LOGFONTA lf{};
  lf.lfHeight = -22;
  lf.lfWeight = FW_BOLD;
  HFONT font = CreateFontIndirectA(&lf);
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  RECT cell{x, y, x + kMessageIconSize, y + kMessageIconSize};
  DrawTextA(dc, text, -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
  DeleteObject(font);
}

class Brush {
 public:
  explicit Brush(COLORREF c) : m_brush(CreateSolidBrush(c)) {}
  ~Brush() { DeleteObject(m_brush); }
  Brush(const Brush&) = delete;
  Brush& operator=(const Brush&) = delete;
  operator HBRUSH() const { return m_brush; }

 private:
  HBRUSH m_brush;
};

void stop(HDC dc, int x, int y) {
  disc(dc, x, y, 15, Brush(kDarkRed));
  disc(dc, x, y, 14, Brush(kRed));
  Brush white(kWhite);
  for (int i = -6; i <= 6; ++i) {
    fill(dc, x + 16 + i - 1, y + 16 + i - 1, x + 16 + i + 2, y + 16 + i + 2, white);
    fill(dc, x + 16 + i - 1, y + 16 - i - 1, x + 16 + i + 2, y + 16 - i + 2, white);
  }
}

void question(HDC dc, int x, int y) {
  Brush blue(kBlue);
  disc(dc, x, y, 15, Brush(kDarkBlue));
  disc(dc, x, y, 14, blue);
  for (int row = 0; row < 6; ++row) fill(dc, x + 3, y + 26 + row, x + 9 - row, y + 27 + row, blue);
  mark(dc, x, y, "?", kWhite);
}

void exclamation(HDC dc, int x, int y) {
  Brush black(kBlack), yellow(kYellow);
  for (int row = 1; row < 31; ++row) {
    int half = (row * 15) / 30;
    fill(dc, x + 16 - half - 1, y + row, x + 16 + half + 1, y + row + 1, black);
    if (row > 2 && row < 30) fill(dc, x + 16 - half + 1, y + row, x + 16 + half - 1, y + row + 1, yellow);
  }
  mark(dc, x, y + 3, "!", kBlack);
}

void information(HDC dc, int x, int y) {
  disc(dc, x, y, 15, Brush(kDarkBlue));
  disc(dc, x, y, 14, Brush(kBlue));
  mark(dc, x, y, "i", kWhite);
}

}  // namespace

void draw_message_icon(HDC dc, int x, int y, UINT icon) {
  switch (icon) {
    case MB_ICONSTOP: stop(dc, x, y); break;
    case MB_ICONQUESTION: question(dc, x, y); break;
    case MB_ICONEXCLAMATION: exclamation(dc, x, y); break;
    case MB_ICONINFORMATION: information(dc, x, y); break;
    default: break;
  }
}

}  // namespace platform::user
