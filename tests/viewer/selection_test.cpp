// Selecting in the viewer pane with injected mouse input on the headless display: drags
// within a line, across lines and wrapped lines, backwards, to and past the right edge,
// left of the text and below it; Shift+click; what empties the selection; dragging past
// the top and bottom edges, which scrolls on the layer's timer; the selection's colours
// at several font sizes; and the selected bytes as the file holds them.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "common/vocabulary.h"
#include "viewer/selection.h"
#include "viewer_fixture.h"

namespace {

namespace t = platform::testing;
using xrtest::PaneStyle;

// Bands of ten columns: 0 the empty header line, 1 "eins zwei", 2 "drei vier", 3-5 one
// line of the file wrapped as "aaaa bbbb", "cccc dddd", "eeee", 6 empty, 7 a link cut at
// the pane's edge, 8 "Ende", 9 the empty line after it.
const std::string kLink = "http://db0xyz.ampr.org/pfad/zur/datei";
const std::string kMessage =
    "\r\neins zwei\r\ndrei vier\r\naaaa bbbb cccc dddd eeee\r\n\r\n" + kLink + "\r\nEnde\r\n";

// A column of a band, or the pane's right edge and points beyond the client area.
constexpr int Edge = 1000, PastEdge = 1001, LeftOfPane = -1;

struct Spot {
  int column;
  int band;
};

class SelectionTest : public xrtest::ViewerTest {
 protected:
  HWND TenColumnPane(int height = 400, DWORD style = WS_CHILD | WS_VISIBLE) {
    font = MonoFont(16);
    advance = Advance(font);
    HWND pane = Pane(10 * advance + 16, height, style);
    SendMessageA(pane, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    return pane;
  }
  POINT At(HWND pane, Spot s) const {
    RECT client{};
    GetClientRect(pane, &client);
    int x = s.column * advance + 1;
    if (s.column == Edge) x = client.right - 1;
    if (s.column == PastEdge) x = client.right + 40;
    if (s.column == LeftOfPane) x = -30;
    return POINT{x, s.band * 16 + 8};
  }
  std::string Selected(HWND pane) { return SelectedText(Document(pane)); }
  void Drag(HWND pane, Spot from, Spot to) {
    t::drag(pane, At(pane, from), At(pane, to));
    t::run_until_idle();
  }
  void ShiftClick(HWND pane, Spot at) {
    t::key_down(VK_SHIFT);
    t::click(pane, At(pane, at));
    t::key_up(VK_SHIFT);
    t::run_until_idle();
  }

  HFONT font = nullptr;
  int advance = 0;
};

TEST_F(SelectionTest, ADragSelectsTheBytesOfTheFileBetweenPressAndRelease) {
  const struct {
    const char* name;
    Spot from, to;
    std::string selected;
  } rows[] = {
      {"within one line", {1, 1}, {4, 1}, "ins"},
      {"across lines: the file's line end goes with them", {5, 1}, {4, 2}, "zwei\r\ndrei"},
      {"backwards", {4, 2}, {5, 1}, "zwei\r\ndrei"},
      {"across wrapped lines: one line of the file, its blanks where they were", {5, 3}, {2, 5},
       "bbbb cccc dddd ee"},
      {"over an empty line", {2, 5}, {2, 7}, "ee\r\n\r\nht"},
      {"to the right edge: a line cut there is selected to its end", {0, 7}, {Edge, 7}, kLink},
      {"past the right edge", {0, 7}, {PastEdge, 7}, kLink},
      {"from the right edge of a short line: its end", {Edge, 1}, {2, 2}, "\r\ndr"},
      {"left of the pane: the line's start", {3, 2}, {LeftOfPane, 2}, "dre"},
      {"below the text: the end of the last line", {0, 8}, {0, 20}, "Ende\r\n"},
      {"a press without a drag selects nothing", {3, 2}, {3, 2}, ""},
  };
  HWND pane = TenColumnPane();
  Show(pane, kMessage);
  ASSERT_EQ(xrtest::VisibleLines(Document(pane))[7], "B:" + kLink);
  for (const auto& row : rows) {
    Drag(pane, row.from, row.to);
    EXPECT_EQ(Selected(pane), row.selected) << row.name;
    EXPECT_EQ(GetCapture(), nullptr) << row.name << ": the release lets the pointer go";
  }
}

TEST_F(SelectionTest, ShiftClickMovesTheEndAndAClickWithoutADragEmptiesTheSelection) {
  HWND pane = TenColumnPane();
  Show(pane, kMessage);
  Drag(pane, {5, 1}, {4, 2});
  ShiftClick(pane, {2, 5});
  EXPECT_EQ(Selected(pane), "zwei\r\ndrei vier\r\naaaa bbbb cccc dddd ee") << "extended from the drag's beginning";
  ShiftClick(pane, {0, 1});
  EXPECT_EQ(Selected(pane), "eins ") << "the other way from the same beginning";
  t::click(pane, At(pane, {3, 2}));
  t::run_until_idle();
  EXPECT_EQ(Selected(pane), "");
  ShiftClick(pane, {1, 3});
  EXPECT_EQ(Selected(pane), "i vier\r\na") << "a click sets where a Shift+click extends from";
}

TEST_F(SelectionTest, TheSelectionGoesWithTheMessageAndWithTheSwitches) {
  const struct {
    const char* name;
    std::function<void(HWND)> change;
    bool stays;
  } rows[] = {
      {"another message", [this](HWND pane) { Show(pane, "\r\neins zwei\r\ndrei vier\r\n"); }, false},
      {"the pane emptied", [](HWND pane) { SendMessageA(pane, XRM_SHOWMESSAGE, 0, 0); }, false},
      {"a switch set", [](HWND pane) { SendMessageA(pane, XRM_SETVIEWFLAGS, 1, UseColour); }, false},
      {"the switches replaced", [](HWND pane) { SendMessageA(pane, XRM_REPLACEVIEWFLAGS, 0, HideHeader); }, false},
      {"a new font: the same bytes stay selected",
       [](HWND pane) { SendMessageA(pane, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_VAR_FONT)), 1); },
       true},
      {"a new width: the same bytes stay selected", [](HWND pane) { MoveWindow(pane, 0, 0, 300, 300, TRUE); }, true},
      {"a scroll step", [](HWND pane) { SendMessageA(pane, WM_VSCROLL, SB_LINEDOWN, 0); }, true},
  };
  for (const auto& row : rows) {
    HWND pane = TenColumnPane();
    Show(pane, kMessage);
    Drag(pane, {5, 1}, {4, 2});
    ASSERT_EQ(Selected(pane), "zwei\r\ndrei") << row.name;
    row.change(pane);
    t::run_until_idle();
    EXPECT_EQ(Selected(pane), row.stays ? "zwei\r\ndrei" : "") << row.name;
    DestroyWindow(pane);
  }
}

// Lines a hidden header or a hidden base64 body are left out of the copy; a line that
// wraps is copied as the one line the file holds.
TEST_F(SelectionTest, TheSelectedTextLeavesOutWhatTheSwitchesHide) {
  const std::string message =
      "From: a\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\nvorher\r\n"
      "--b\r\nContent-Transfer-Encoding: base64\r\n\r\nQUJD\r\nREVG\r\n"
      "--b\r\nX: 1\r\n\r\nnachher\r\n";
  HFONT mono = MonoFont(16);
  HWND pane = PaneForColumns(mono, 60, 400, HideHeader);
  Show(pane, message);
  // Bands: 0 "vorher", 1 empty, 2 the base64 part's header, 3 its empty line, 4 "X: 1",
  // 5 empty, 6 "nachher".
  ASSERT_EQ(xrtest::VisibleLines(Document(pane))[6], "B:nachher");
  const int a = Advance(mono);
  t::drag(pane, POINT{1, 8}, POINT{3 * a + 1, 6 * 16 + 8});
  t::run_until_idle();
  EXPECT_EQ(Selected(pane), "vorher\r\n--b\r\nContent-Transfer-Encoding: base64\r\n\r\nX: 1\r\n\r\nnac")
      << "the hidden body goes with the boundary line that ends it";
}

TEST_F(SelectionTest, SelectedCharactersAreDrawnInTheSelectionColoursAtEveryFontSize) {
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT), window = GetSysColor(COLOR_WINDOW);
  const COLORREF highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT), text = GetSysColor(COLOR_WINDOWTEXT);
  for (int size : {11, 16, 24, 40}) {
    HFONT mono = MonoFont(size);
    const int a = Advance(mono);
    HWND pane = Pane(30 * a + 16, 8 * size, WS_CHILD | WS_VISIBLE);
    SendMessageA(pane, WM_SETFONT, reinterpret_cast<WPARAM>(mono), 0);
    // Band 1 holds blanks only, so that every pixel of it shows the background.
    Show(pane, "\r\n          \r\n\r\nMMMMMMMMMM\r\n");
    const LONG height = Document(pane)->lineHeight;
    // From the fourth character of band 1 to the second of band 3, over the empty band 2.
    t::drag(pane, POINT{3 * a + 1, height + height / 2}, POINT{2 * a + 1, 3 * height + height / 2});
    t::run_until_idle();
    auto colours = [&](int x0, int x1, int band) {
      std::set<COLORREF> seen;
      for (int y = band * height; y < (band + 1) * height; ++y)
        for (int x = x0; x < x1; ++x) seen.insert(t::client_pixel(pane, x, y));
      return seen;
    };
    const std::string at = "font size " + std::to_string(size);
    EXPECT_EQ(colours(0, 3 * a, 1), std::set<COLORREF>{window}) << at << ": before the selection";
    EXPECT_EQ(colours(3 * a, 10 * a, 1), std::set<COLORREF>{highlight}) << at;
    EXPECT_EQ(colours(10 * a, 11 * a, 1), std::set<COLORREF>{highlight}) << at << ": the line end, a blank wide";
    EXPECT_EQ(colours(11 * a, 30 * a, 1), std::set<COLORREF>{window}) << at;
    EXPECT_EQ(colours(0, a, 2), std::set<COLORREF>{highlight}) << at << ": the empty line's end is selected";
    EXPECT_EQ(colours(a, 30 * a, 2), std::set<COLORREF>{window}) << at;
    // Glyph edges blend the ink into the background; the selected characters are drawn
    // in the selection's ink on its background, the others in the window text colours.
    std::set<COLORREF> chosen = colours(0, 2 * a, 3), rest = colours(2 * a, 10 * a, 3);
    EXPECT_TRUE(chosen.count(highlight) && chosen.count(highlightText) && !chosen.count(text)) << at;
    EXPECT_TRUE(rest.count(window) && rest.count(text) && !rest.count(highlight)) << at << ": after the selection";
    DestroyWindow(pane);
  }
}

// A pane with the bar, six lines to a page, and a hundred numbered lines.
class SelectionScrollTest : public SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    font = MonoFont(16);
    advance = Advance(font);
    // The border and the bar take 18 pixels: twenty columns, no line wraps.
    pane = Pane(20 * advance + 16 + 18, 6 * 16 + 2, PaneStyle);
    SendMessageA(pane, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    std::string message = "\r\n";
    for (int i = 1; i <= 100; ++i) message += "Zeile " + std::to_string(i) + "\r\n";
    Show(pane, message);
    t::run_until_idle();
  }
  int Position() const { return GetScrollPos(pane, SB_VERT); }
  // Presses at `from`, moves to `outside` and holds the button there for `ms` of the
  // layer's clock, then comes back to `back` and lets go. A loop of the test's own waits
  // for input, so the layer's clock passes from one timer to the next at once; a thread
  // timer of the test wakes it every 10 ms.
  void HoldOutside(POINT from, POINT outside, DWORD ms, POINT back) {
    t::mouse_move(pane, from);
    t::mouse_down(pane, from);
    t::run_until_idle();
    UINT_PTR alarm = SetTimer(nullptr, 0, 10, nullptr);
    const DWORD start = GetTickCount();
    bool released = false;
    t::set_wait_hook([&] {
      if (released || GetTickCount() - start < ms) return;
      released = true;
      t::mouse_move(pane, back);
      t::mouse_up(pane, back);
    });
    t::mouse_move(pane, outside);
    MSG msg;
    while (!(released && GetCapture() == nullptr) && GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
    t::set_wait_hook(nullptr);
    KillTimer(nullptr, alarm);
    t::run_until_idle();
  }
  // The text of the visible line in band `band` at the current position.
  std::string BandText(int band) {
    const DisplayLine* line = VisibleLineAt(Document(pane), static_cast<DWORD>(Position() + band));
    return std::string(Document(pane)->text + line->start, line->length);
  }
  HWND pane = nullptr;
};

TEST_F(SelectionScrollTest, DraggingBelowTheBottomEdgeScrollsAndGoesOnSelecting) {
  HoldOutside(At(pane, {2, 1}), POINT{3 * advance + 1, 6 * 16 + 30}, 600, POINT{3 * advance + 1, 6 * 16 + 30});
  const int position = Position();
  EXPECT_GT(position, 5) << "scrolled while the pointer was held below the pane";
  const std::string selected = Selected(pane);
  EXPECT_EQ(selected.substr(0, 10), "ile 1\r\nZei");
  // The end is the fourth character of the pane's last whole band, where the pointer was.
  const std::string last = BandText(5);
  EXPECT_EQ(selected.substr(selected.size() - 5), "\r\n" + last.substr(0, 3)) << "last band " << last;
  EXPECT_EQ(GetCapture(), nullptr);
  t::run_until_idle();
  EXPECT_EQ(Position(), position) << "no more scrolling once the button is up";
}

TEST_F(SelectionScrollTest, DraggingAboveTheTopEdgeScrollsBackAndStopsInside) {
  SendMessageA(pane, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 50), 0);
  ASSERT_EQ(Position(), 50);
  const std::string anchorLine = BandText(3);
  // Held above the pane, then brought back into its second band before the release.
  HoldOutside(At(pane, {1, 3}), POINT{advance + 1, -20}, 400, At(pane, {0, 1}));
  const int position = Position();
  EXPECT_LT(position, 45) << "scrolled up while the pointer was held above the pane";
  EXPECT_GT(position, 0);
  const std::string selected = Selected(pane);
  EXPECT_EQ(selected.substr(0, BandText(1).size() + 2), BandText(1) + "\r\n") << "from band 1, where the release was";
  EXPECT_EQ(selected.substr(selected.size() - 1), anchorLine.substr(0, 1));
}

}  // namespace
