// The message list's date column as it shows at every width and font size, and the
// font boxes of the options panel from the first opening on.
#include <cstdlib>
#include <string>
#include <vector>

#include "support/centre/centre_fixture.h"

namespace t = platform::testing;
using xrtest::CentreTest;

namespace {

// The date the summary keeps of "Thu, 30 May 2024 20:00:00 +0200": 30 characters, the
// weekday and the comma gone.
constexpr char kDate[] = " 30 May 2024 20:00:00 +020";

class ListAndFont : public CentreTest {
 protected:
  void SetUp() override {
    CentreTest::SetUp();
    message("eingang", "00000001",
            "From: Erika Muster <erika@example.org>\r\nSubject: Eine recht lange Betreffzeile zum Abschneiden\r\n"
            "Date: Thu, 30 May 2024 20:00:00 +0200\r\n\r\nHallo\r\n");
  }
};

int date_extent(HWND list) {
  HDC dc = GetDC(list);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32A(dc, kDate, static_cast<int>(sizeof kDate - 1), &extent);
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  return extent.cx;
}

// Where the date's glyphs lie: a picture of the line's pixels that are not its
// background, compared with the date drawn alone in the same font and colours below the
// list's lines. Returns the x at which the whole date is found in the line, or -1.
int whole_date_at(HWND list) {
  RECT line{};
  SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&line));
  RECT client{};
  GetClientRect(list, &client);
  int height = line.bottom - line.top;
  HDC dc = GetDC(list);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32A(dc, kDate, static_cast<int>(sizeof kDate - 1), &extent);
  // The line's background and text colours, as drawn: the background right of the date,
  // the text colour the line's pixel farthest from it (a glyph's full stroke).
  COLORREF background = t::client_pixel(list, client.right - 3, line.top + 2);
  auto distance = [&](COLORREF c) {
    return std::abs(GetRValue(c) - GetRValue(background)) + std::abs(GetGValue(c) - GetGValue(background)) +
           std::abs(GetBValue(c) - GetBValue(background));
  };
  COLORREF text = background;
  for (int x = 0; x < client.right; ++x)
    for (int y = line.top + 1; y < line.bottom - 1; ++y)
      if (COLORREF c = t::client_pixel(list, x, y); distance(c) > distance(text)) text = c;
  RECT ref{0, line.bottom + 4, extent.cx, line.bottom + 4 + height};
  HBRUSH brush = CreateSolidBrush(background);
  FillRect(dc, &ref, brush);
  DeleteObject(brush);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, text);
  RECT text_rect{ref.left, ref.top + 1, ref.right + 50, ref.bottom};
  DrawTextA(dc, kDate, -1, &text_rect, DT_LEFT);
  SelectObject(dc, old);
  ReleaseDC(list, dc);

  // Rows inside the line: its top and bottom rows may carry the selection's outline.
  auto ink = [&](int x, int y) { return t::client_pixel(list, x, y) != background; };
  std::vector<std::vector<bool>> want(static_cast<size_t>(height), std::vector<bool>(static_cast<size_t>(extent.cx)));
  for (int y = 1; y < height - 1; ++y)
    for (int x = 0; x < extent.cx; ++x) want[y][x] = ink(x, ref.top + y);
  for (int at = 0; at + extent.cx <= client.right; ++at) {
    bool same = true;
    for (int y = 1; y < height - 1 && same; ++y)
      for (int x = 0; x < extent.cx && same; ++x) same = ink(at + x, line.top + y) == want[y][x];
    if (same) return at;
  }
  return -1;
}

TEST_F(ListAndFont, TheDateShowsWholeAtEveryWidthAndFontSize) {
  const int widths[] = {200, 250, 333, 472, 507, 705, 900, 1200, 1600};
  for (const char* size : {"6", "10", "14", "20", "30"}) {
    profile("xr.ini", std::string("[XR]\r\nG=") + size + "\r\nA=150\r\n");
    struct Seen {
      int width, at, subject_ink;
      int room;  // what the line leaves beside a whole date and the gaps
    };
    std::vector<Seen> seen;
    std::vector<std::function<void()>> steps;
    for (int width : widths) {
      steps.push_back([this, width] { MoveWindow(main(), 0, 20, width, 400, TRUE); });
      steps.push_back([this, width, &seen] {
        HWND list = session()->messageList;
        RECT line{};
        SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&line));
        int at = whole_date_at(list);
        // The subject column keeps its share: some of its text shows left of the date.
        COLORREF background = t::client_pixel(list, line.right - 3, line.top + 2);
        int subject_ink = 0;
        for (int x = at * 9 / 98; x < at * 57 / 98; ++x)
          for (int y = line.top + 2; y < line.bottom - 1; ++y) subject_ink += t::client_pixel(list, x, y) != background;
        seen.push_back({width, at, subject_ink, static_cast<int>(line.right) - date_extent(list) - 13});
      });
    }
    run(steps);
    ASSERT_EQ(seen.size(), std::size(widths));
    for (const Seen& s : seen) {
      // A line narrower than the date itself can show only its beginning.
      if (s.room < 0) continue;
      EXPECT_GE(s.at, 0) << "size " << size << ", width " << s.width << ": the date does not show whole";
      if (s.room >= 98) {
        EXPECT_GT(s.subject_ink, 0) << "size " << size << ", width " << s.width << ": no subject left of the date";
      }
    }
  }
}

// The Part's font for missing settings is the stock face at size 10; the boxes show it.
TEST_F(ListAndFont, TheFirstOpeningShowsTheFontInUse) {
  std::string face, size, written_face, written_size;
  LOGFONTA used{};
  run({[&] {
    char text[64] = {};
    GetWindowTextA(session()->fontNameSelector, text, sizeof text);
    face = text;
    GetWindowTextA(session()->fontSizeSelector, text, sizeof text);
    size = text;
    used = session()->logFont;
  }});
  LOGFONTA stock{};
  GetObjectA(GetStockObject(ANSI_VAR_FONT), sizeof stock, &stock);
  EXPECT_EQ(face, stock.lfFaceName);
  EXPECT_EQ(size, "10");
  EXPECT_STREQ(used.lfFaceName, stock.lfFaceName) << "the font is built as before";
  EXPECT_EQ(used.lfHeight, 10);
  EXPECT_EQ(profile_value("xr.ini", "XR", "F"), stock.lfFaceName);
  EXPECT_EQ(profile_value("xr.ini", "XR", "G"), "10");
}

// A saved face no entry begins with leaves the name box empty, as the Part's failure
// handling says; a size box with no saved size still shows the 10 in use.
TEST_F(ListAndFont, ASavedFaceThatIsGoneLeavesTheNameBoxEmpty) {
  profile("xr.ini", "[XR]\r\nF=Keine solche Schrift\r\n");
  std::string face, size;
  run({[&] {
    char text[64] = {};
    GetWindowTextA(session()->fontNameSelector, text, sizeof text);
    face = text;
    GetWindowTextA(session()->fontSizeSelector, text, sizeof text);
    size = text;
  }});
  EXPECT_EQ(face, "");
  EXPECT_EQ(size, "10");
}

}  // namespace
