// The rest of the main window's commands and keys, the list lines as drawn, the font
// choice, the status bar, and setting "Q" kept as it was read.
#include <cstdlib>

#include "common/vocabulary.h"
#include "support/centre/centre_fixture.h"

namespace t = platform::testing;
using xrtest::CentreTest;

namespace {

// Drives the main window with key presses, clicks and control messages, then checks selections,
// pixels and profile keys. SetUp fills folder "a" with six messages and "b" with one, and the
// tests hand run() a list of steps. Steps mostly copy what they see into locals, which are
// compared once run() has returned; an effect of input is read in a later step than the input
// itself.
std::string mail_text(const std::string& subject, bool read, int body_lines = 2) {
  std::string s = "From: a\r\nSubject: " + subject + "\r\n" + (read ? "Status: Read\r\n" : "") + "\r\n";
  for (int i = 0; i < body_lines; ++i) s += "Zeile " + std::to_string(i) + "\r\n";
  return s;
}

class Commands : public CentreTest {
 protected:
  void SetUp() override {
    CentreTest::SetUp();
    profile("xr.ini", "[XR]\r\nR=800\r\nB=500\r\n");
    for (int i = 1; i <= 6; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "%08d", i);
      // Messages 4 and 5 lack the Status line and so count as unread. Message 1 gets 200 body
      // lines, which gives the viewer something to scroll.
      message("a", name, mail_text("Nummer " + std::to_string(i), i != 4 && i != 5, i == 1 ? 200 : 2));
    }
    message("b", "00000001", mail_text("B", true));
  }
  int scroll_position() { return GetScrollPos(session()->viewer, SB_VERT); }
};

// Selections count from 0: starting at the first message, Ctrl+Down gives 1 and Ctrl+Page Down
// gives 5, the last of the six. The two "stays" rows check that a move past the start neither
// wraps nor clears the selection.
TEST_F(Commands, ListKeysFolderKeysAndViewerKeys) {
  struct Row {
    const char* name;
    std::function<void()> before;
    UINT key;
    unsigned mods;
    std::function<void()> check;
  };
  const Row rows[] = {
      {"Ctrl+Down selects the next message", [] {}, VK_DOWN, t::ctrl,
       [this] { EXPECT_EQ(list_selection(), 1); }},
      {"keypad multiply too", [] {}, VK_MULTIPLY, t::none, [this] { EXPECT_EQ(list_selection(), 1); }},
      {"Ctrl+Page Down a page further", [] {}, VK_NEXT, t::ctrl,
       [this] { EXPECT_EQ(list_selection(), 5); }},
      {"Ctrl+Up at the top stays", [] {}, VK_UP, t::ctrl, [this] { EXPECT_EQ(list_selection(), 0); }},
      {"Shift+Up at the first folder stays", [] {}, VK_UP, t::shift,
       [this] { EXPECT_EQ(folder_text(), "Mail:a"); }},
      {"Down in the main window scrolls the viewer", [this] { SetFocus(main()); }, VK_DOWN, t::none, [this] { EXPECT_EQ(scroll_position(), 1); }},
      {"Page Down in the main window pages the viewer",
       [this] { SetFocus(main()); }, VK_NEXT, t::none,
       [this] { EXPECT_GT(scroll_position(), 5); }},
  };
  for (const Row& row : rows) {
    // Written anew for every row, so that a row starts in folder "a" whatever the row before it
    // left in the file.
    profile("xr.ini", "[XR]\r\nR=800\r\nB=500\r\nd=Mail:a\r\n");
      // Home in the list selects and shows the first message, the long one.
    run({[&] { SendMessageA(session()->messageList, WM_KEYDOWN, VK_HOME, 0); }, row.before,
         [&] { t::press(row.key, row.mods); }, row.check});
  }
}

TEST_F(Commands, DeleteInTheMainWindowAsksAsF8Does) {
  std::string caption;
  run({[&] { SetFocus(main()); }, [] { t::press(VK_DELETE); },
       [&] {
         // The caption has to be read while the box is open; Escape then closes it without
         // agreeing, which is why the message file must still exist below.
         char text[64] = {};
         GetWindowTextA(t::modal_window(), text, sizeof text);
         caption = text;
         t::press(VK_ESCAPE);
       }});
  EXPECT_EQ(caption, "Best\xE4tigung");
  EXPECT_TRUE(xrtest::file_exists(message_path("a", "00000001")));
}

TEST_F(Commands, UnreadLinesAreBlueAndTheFocusedLineHighlighted) {
  COLORREF unread = 0, read = 0, focused = 0;
  auto text_colours = [](HWND list, int index, COLORREF background) {
    RECT r;
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    // Within the subject column: the pixel farthest from the background, a glyph's full
    // stroke (its edges are blended with the background).
    auto distance = [&](COLORREF c) {
      // The sum of the three channel differences, from 0 to 765: pure blue on white gives 255 +
      // 255 + 0 = 510, black on white 765.
      return std::abs(GetRValue(c) - GetRValue(background)) + std::abs(GetGValue(c) - GetGValue(background)) +
             std::abs(GetBValue(c) - GetBValue(background));
    };
    // Stays CLR_INVALID when no pixel differs from the background, so an empty line cannot pass
    // for a text colour.
    COLORREF found = CLR_INVALID;
    int farthest = 0;
    // The division comes first and drops the remainder: for a width of 350 the scan runs from 3 *
    // 8 + 2 = 26 up to, but not including, 3 * 40 = 120.
    for (int x = r.right / 100 * 8 + 2; x < r.right / 100 * 40; ++x)
      for (int y = r.top + 2; y < r.bottom - 1; ++y) {
        COLORREF p = t::client_pixel(list, x, y);
        if (distance(p) > farthest) {
          farthest = distance(p);
          found = p;
        }
      }
    return found;
  };
  run({[&] {
    HWND list = session()->messageList;
    SetFocus(list);
  },
       [&] {
         HWND list = session()->messageList;
         // Index 4 is message 5 and index 1 is message 2. Neither is the selected line, whose
         // highlight would replace the background that the colours are measured against.
         unread = text_colours(list, 4, GetSysColor(COLOR_WINDOW));
         read = text_colours(list, 1, GetSysColor(COLOR_WINDOW));
         // Three line heights down is the fourth line, index 3: with a height of 16, y is 50,
         // inside 48 to 63. This needs the list to be unscrolled. An x of 2 lies left of the
         // scanned subject column.
         focused = t::client_pixel(list, 2, 2 + static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0)) * 3);
       }});
  EXPECT_EQ(unread, RGB(0, 0, 255)) << "message 5 is unread (4, the first unread, was shown and marked)";
  EXPECT_EQ(read, GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(focused, GetSysColor(COLOR_HIGHLIGHT)) << "the selected line, with the focus";
}

TEST_F(Commands, ChoosingASizeMakesLinesTallerAndWritesTheFont) {
  int before = 0, after = 0, height20 = 0;
  run({[&] { before = static_cast<int>(SendMessageA(session()->messageList, LB_GETITEMHEIGHT, 0, 0)); },
       [&] {
         HWND sizes = session()->fontSizeSelector;
         SetFocus(sizes);
         // CB_SETCURSEL sends no selection notification to the parent, so it only prepares the
         // place from which the key press makes the real choice.
         SendMessageA(sizes, CB_SETCURSEL, 4, 0);  // 14
         t::press(VK_DOWN);                        // 20, with the notification a user's choice gives
       },
       [&] {
         after = static_cast<int>(SendMessageA(session()->messageList, LB_GETITEMHEIGHT, 0, 0));
         height20 = session()->fontHeight;
       }});
  // A line is the font height plus 2, and both numbers are taken in the same step, after the
  // change.
  EXPECT_EQ(after, height20 + 2);
  EXPECT_GT(after, before);
  EXPECT_EQ(profile_value("xr.ini", "XR", "G"), "20");
  EXPECT_EQ(profile_value("xr.ini", "XR", "F"), "DejaVu Sans") << "no face chosen: the stock face";
}

TEST_F(Commands, StatusBarIsAGreyStripThatSwallowsClicks) {
  COLORREF strip = 0;
  HWND focus_before = nullptr, focus_after = nullptr;
  run({[&] {
         strip = t::client_pixel(session()->statusBar, 5, 10);
         focus_before = GetFocus();
         // The focus is compared across the click: a strip that took the focus would make the two
         // handles differ.
         t::click(session()->statusBar, POINT{5, 10});
       },
       [&] { focus_after = GetFocus(); }});
  EXPECT_EQ(strip, GetSysColor(COLOR_INACTIVECAPTIONTEXT));
  EXPECT_EQ(focus_after, focus_before);
}

TEST_F(Commands, CheckBitsAreWrittenBackAsTheyWereRead) {
  profile("xr.ini", "[XR]\r\nQ=12345\r\nR=800\r\n");
  // The single step does nothing, so the test covers just the reading and writing of the settings
  // around it.
  run({[] {}});
  EXPECT_EQ(profile_value("xr.ini", "XR", "Q"), "12345");
}

}  // namespace
