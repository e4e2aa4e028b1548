// The "Combobox" drop-down list on the real window system: the search rules, keys and
// notifications, the list opened and closed by mouse and keys (with no loop of its own, so
// the thread's loop, accelerators included, goes on meanwhile), the field's size, text and
// pixels, and the owner told of removed items.
#include <functional>
#include <string>
#include <vector>

#include "support/window_fixture.h"

namespace t = platform::testing;

namespace {

// What the parent window was told, kept in the order of arrival. One static instance is shared by
// owner_proc, which fills it, and the tests, which read it; fresh() empties it.
struct Owner {
  std::vector<WORD> codes;             // notifications of WM_COMMAND from the combo box
  // Held by value, because the pointer in WM_DELETEITEM belongs to the sender and need not outlive
  // the message.
  std::vector<DELETEITEMSTRUCT> deletes;
};

// A function-local static, since a window procedure is a plain function and has no test object to
// reach for.
Owner& owner() {
  static Owner o;
  return o;
}

// Stores just the high word of WM_COMMAND, the notification code, so a test can compare a whole
// sequence of codes with one vector. The other messages get the default treatment.
LRESULT CALLBACK owner_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND: owner().codes.push_back(HIWORD(wp)); return 0;
    case WM_DELETEITEM: owner().deletes.push_back(*reinterpret_cast<DELETEITEMSTRUCT*>(lp)); return TRUE;
    default: return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

constexpr int kId = 9;
constexpr int kRow = 16;    // rows in the system font
constexpr int kField = 24;  // the system font's height + 8

class Combo : public xrtest::WindowTest {
 protected:
  // The work sits in fresh() so that table-driven tests can repeat it for each row within a single
  // test.
  void SetUp() override { fresh(); }

  // Starts over with an empty record and a new parent window. After it, handles kept from an
  // earlier row must not be used, so each caller makes its combo box again. RegisterClassA's
  // result is not checked, as the call is repeated with the same class name.
  void fresh() {
    xrtest::WindowTest::SetUp();
    owner() = Owner{};
    WNDCLASSA wc{};
    wc.lpfnWndProc = owner_proc;
    wc.hInstance = instance();
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "ComboOwner";
    RegisterClassA(&wc);
    // A popup without a border at the screen's origin, so the parent's client coordinates equal
    // screen coordinates.
    parent = CreateWindowExA(0, "ComboOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, nullptr, nullptr,
                             instance(), nullptr);
  }

  // The height is that of the field and the open list together; the window itself ends at the
  // field. With 200 and the system font, 24 go to the field and the rest is room for the list.
  HWND make(std::vector<std::string> items = {}, int height = 200) {
    // There is no CBS_SORT, so an item's index is its place in `items`. The id travels in the menu
    // parameter and comes back as CtlID in WM_DELETEITEM.
    HWND c = CreateWindowExA(0, "Combobox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 3, 3, 250, height, parent,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(kId)), instance(), nullptr);
    for (const std::string& s : items) SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    return c;
  }

  static std::vector<std::string> numbered(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back("item " + std::to_string(i));
    return out;
  }

  static int selection(HWND c) { return static_cast<int>(SendMessageA(c, CB_GETCURSEL, 0, 0)); }
  static bool dropped(HWND c) { return SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0) != 0; }

  static std::string text(HWND c) {
    char buffer[256] = {};
    GetWindowTextA(c, buffer, sizeof buffer);
    return buffer;
  }

  // The open list: the window just below the field.
  static HWND open_list(HWND c) {
    RECT r{};
    GetWindowRect(c, &r);
    // For the field at 3,3 with a height of 24, the bottom is 27 and the point tested is 8,32.
    return WindowFromPoint(POINT{r.left + 5, r.bottom + 5});
  }

  // The middle of a row in the list's client coordinates, counted from the top visible row and not
  // from the first item: row 3 gives y = 3 * 16 + 8 = 56. It holds for the system font alone.
  static POINT item_point(int row) { return POINT{20, row * kRow + kRow / 2}; }

  // Runs `act`, which opens the list, then `inside` while it is open, each with its input
  // handled; no loop of the list's own waits meanwhile.
  static void while_open(const std::function<void()>& act, const std::function<void()>& inside) {
    bool waited = false;
    // The hook stays set through both callbacks and both idle runs, so a wait during opening, use
    // or closing raises the flag.
    t::set_wait_hook([&] { waited = true; });
    act();
    t::run_until_idle();
    inside();
    // Handles the input that `inside` injected last, usually the key or click that closes the
    // list; the callers check the closed state after this returns.
    t::run_until_idle();
    // The hook refers to the local `waited`, so it must be gone before this function returns.
    t::set_wait_hook(nullptr);
    EXPECT_FALSE(waited) << "the open list runs no loop that waits";
  }

  HWND parent = nullptr;
};

// "Mail:ab" is also the beginning of "Mail:abc", and two entries begin with "News: ampr.de.", so
// the result of a prefix search shows where it started.
const std::vector<std::string> kFolders{"Mail:ab", "Mail:abc", "Mail:priv", "News: ampr.de.talk",
                                        "News: ampr.de.regional.llptcp"};

// ---- searching

TEST_F(Combo, FindAndSelectStringFollowTheStartIndexAndWrapAround) {
  struct Row {
    const char* name;
    int start;
    const char* text;
    int found;
  };
  // The search begins one past `start`, and the start item is tried last. With start 0, "Mail:ab"
  // first meets index 1, "Mail:abc", which begins with it. With start 2, "Mail:a" fails at 3 and 4
  // and wraps to 0. Start 9 lies outside the five items, so the search runs from the top and finds
  // 3.
  const Row rows[] = {
      {"start 0 tries the first item last", 0, "Mail:ab", 1},
      {"-1 searches from the first item", -1, "Mail:ab", 0},
      {"without regard to case", 0, "mail:PRIV", 2},
      {"wraps around to the start", 2, "Mail:a", 0},
      {"the start item itself comes last", 1, "Mail:abc", 1},
      {"a whole entry", 0, "News: ampr.de.talk", 3},
      {"no entry begins so", 0, "Mail:x", CB_ERR},
      {"an empty text matches nothing", 0, "", CB_ERR},
      {"not even from -1", -1, "", CB_ERR},
      {"a start outside the list searches it all", 9, "News", 3},
  };
  HWND c = make(kFolders);
  for (const Row& row : rows) {
    auto start = static_cast<WPARAM>(row.start);
    auto text = reinterpret_cast<LPARAM>(row.text);
    EXPECT_EQ(SendMessageA(c, CB_FINDSTRING, start, text), row.found) << row.name;
    // Index 4 is the result of no row, so a selection of 4 afterwards can only mean that
    // CB_SELECTSTRING left it alone.
    SendMessageA(c, CB_SETCURSEL, 4, 0);
    EXPECT_EQ(SendMessageA(c, CB_SELECTSTRING, start, text), row.found) << row.name;
    EXPECT_EQ(selection(c), row.found == CB_ERR ? 4 : row.found) << row.name << ": no match keeps the selection";
  }
  EXPECT_TRUE(owner().codes.empty()) << "searching and selecting notify nothing";

  // Here the search from 0 tries "News: x" first and comes back to item 0 last, unlike the row
  // above where an earlier match hides it.
  HWND single = make({"Mail:ab", "News: x"});
  EXPECT_EQ(SendMessageA(single, CB_SELECTSTRING, 0, reinterpret_cast<LPARAM>("Mail:ab")), 0)
      << "the start item is found when nothing else matches";
  // The exact search compares the whole entry but still ignores case.
  EXPECT_EQ(SendMessageA(single, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("news: X")), 1);
}

// ---- selection, text and notifications

TEST_F(Combo, SetCurSelIsSilentAndClearsOutsideTheList) {
  struct Row {
    int index;
    LRESULT result;
    std::string text;
  };
  // The valid rows stand before the invalid ones on purpose: -1 has the selection 1 to clear, and
  // 5, one past the last index, has the selection 4 to clear.
  const Row rows[] = {{1, 1, "Mail:abc"}, {-1, CB_ERR, ""}, {4, 4, "News: ampr.de.regional.llptcp"}, {5, CB_ERR, ""}};
  HWND c = make(kFolders);
  for (const Row& row : rows) {
    EXPECT_EQ(SendMessageA(c, CB_SETCURSEL, static_cast<WPARAM>(row.index), 0), row.result) << row.index;
    EXPECT_EQ(selection(c), row.result) << row.index;
    EXPECT_EQ(text(c), row.text) << row.index;
    // The length agrees with the text in the cleared state too, where both are empty.
    EXPECT_EQ(SendMessageA(c, WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(row.text.size())) << row.index;
  }
  EXPECT_TRUE(owner().codes.empty());
  SendMessageA(c, CB_SETCURSEL, 1, 0);
  // Room for three characters and the terminating null. The answer counts the characters copied,
  // 3, and not the full length of 8.
  char small[4];
  EXPECT_EQ(SendMessageA(c, WM_GETTEXT, sizeof small, reinterpret_cast<LPARAM>(small)), 3);
  EXPECT_STREQ(small, "Mai");
}

TEST_F(Combo, KeysMoveTheSelectionNotifyingAndStopAtTheEnds) {
  struct Row {
    int from;
    UINT key;
    int to;
  };
  // With five items the last index is 4. Down from no selection picks item 0, the arrows do not
  // wrap at either end, and one page covers the whole list, so Page Down from 0 lands on 4.
  const Row rows[] = {{-1, VK_DOWN, 0}, {0, VK_DOWN, 1}, {4, VK_DOWN, 4}, {2, VK_UP, 1}, {0, VK_UP, 0},
                      {3, VK_HOME, 0},  {0, VK_HOME, 0}, {1, VK_END, 4},  {4, VK_END, 4}, {0, VK_NEXT, 4},
                      {4, VK_PRIOR, 0}};
  // A sent key goes straight to the window procedure, while a pressed one takes the way through
  // input and the message queue. Both must give the same result.
  for (bool sent : {true, false}) {
    for (const Row& row : rows) {
      fresh();
      HWND c = make(numbered(5));
      SendMessageA(c, CB_SETCURSEL, static_cast<WPARAM>(row.from), 0);
      // Pressed keys go to the window with the focus, so without this they would miss the combo
      // box.
      SetFocus(c);
      if (sent) {
        SendMessageA(c, WM_KEYDOWN, row.key, 0);
      } else {
        t::press(row.key);
        t::run_until_idle();
      }
      std::string what = (sent ? "sent " : "pressed ") + std::to_string(row.key) + " from " + std::to_string(row.from);
      EXPECT_EQ(selection(c), row.to) << what;
      // Exactly one CBN_SELCHANGE for a move, and none when the key leaves the selection where it
      // was.
      EXPECT_EQ(owner().codes, row.to == row.from ? std::vector<WORD>{} : std::vector<WORD>{CBN_SELCHANGE}) << what;
      EXPECT_FALSE(dropped(c)) << what;
    }
  }
}

TEST_F(Combo, TypedCharacterSelectsTheNextItemStartingWithIt) {
  HWND c = make(kFolders);
  SetFocus(c);
  struct Row {
    BYTE ch;
    int selected;
  };
  // The rows build on each other in one combo box. From no selection 'n' finds 3, 'N' goes on to
  // 4, 'n' wraps back to 3, 'm' passes 4 and wraps to 0, and 'z' matches nothing and leaves 0.
  const Row rows[] = {{'n', 3}, {'N', 4}, {'n', 3}, {'m', 0}, {'z', 0}};
  size_t changes = 0;
  for (const Row& row : rows) {
    int before = selection(c);
    t::type_char(row.ch);
    t::run_until_idle();
    EXPECT_EQ(selection(c), row.selected) << row.ch;
    // Counting just the real moves gives four notifications for the five characters; 'z' adds
    // none.
    if (before != row.selected) ++changes;
    EXPECT_EQ(owner().codes.size(), changes) << row.ch;
  }
}

// ---- the drop-down list

TEST_F(Combo, TheUserOpensTheListByMouseAndByKeys) {
  struct Row {
    const char* name;
    std::function<void(HWND)> open;
  };
  // The window is 250 wide, so x = 30 lies in the text part and x = 240 on the button at the right
  // end. The keys need the focus first, whereas the clicks have to bring it themselves, as the
  // last check of the loop confirms.
  const Row rows[] = {
      {"a click on the field", [](HWND c) { t::click(c, POINT{30, 10}); }},
      {"a click on the button", [](HWND c) { t::click(c, POINT{240, 10}); }},
      {"Alt+Down", [](HWND c) { SetFocus(c); t::press(VK_DOWN, t::alt); }},
      {"F4", [](HWND c) { SetFocus(c); t::press(VK_F4); }},
      {"F4 sent", [](HWND c) { SetFocus(c); SendMessageA(c, WM_KEYDOWN, VK_F4, 0); }},
  };
  for (const Row& row : rows) {
    fresh();
    HWND c = make(kFolders);
    SendMessageA(c, CB_SETCURSEL, 2, 0);
    // Kept outside the callbacks, so that the list can be shown to be hidden once it has closed.
    HWND list = nullptr;
    while_open([&] { row.open(c); }, [&] {
      EXPECT_TRUE(dropped(c)) << row.name;
      list = GetCapture();
      EXPECT_EQ(list, open_list(c)) << row.name << ": the open list holds the capture";
      EXPECT_EQ(t::modal_window(), nullptr) << row.name << ": no loop of its own";
      // Only queued here; while_open handles it after this callback returns, which is why the
      // closed state is checked further down.
      t::press(VK_ESCAPE);
    });
    EXPECT_FALSE(dropped(c)) << row.name;
    EXPECT_EQ(t::modal_window(), nullptr) << row.name;
    EXPECT_FALSE(IsWindowVisible(list)) << row.name;
    EXPECT_EQ(GetCapture(), nullptr) << row.name;
    EXPECT_EQ(selection(c), 2) << row.name;
    // Cancelling comes before the close-up notification, and no CBN_SELCHANGE follows because item
    // 2 stays selected.
    EXPECT_EQ(owner().codes, (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP})) << row.name;
    EXPECT_EQ(GetFocus(), c) << row.name << ": the combo box has the focus";
  }
}

TEST_F(Combo, TheOpenListClosesAsTheUserSays) {
  struct Row {
    const char* name;
    // Gets the list's handle, since clicks on items are given in the list's own client
    // coordinates.
    std::function<void(HWND list)> close;
    int selected;
    std::vector<WORD> codes;
  };
  const std::vector<WORD> cancelled{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP};
  // CBN_SELCHANGE comes last, after the list has closed. Choosing the item that was already
  // selected gives the same sequence without it.
  const std::vector<WORD> changed{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE};
  // Each row starts with item 1 selected. Down moves the highlight to 2, which Enter and Alt+Up
  // accept and Escape drops, returning to 1. A y of -10 in the list's coordinates lies above the
  // list, on the field.
  const Row rows[] = {
      {"a click on an item", [](HWND list) { t::click(list, item_point(3)); }, 3, changed},
      {"a click on the selected item", [](HWND list) { t::click(list, item_point(1)); }, 1,
       {CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP}},
      {"a click elsewhere", [this](HWND) { t::click(parent, POINT{400, 350}); }, 1, cancelled},
      {"a click on the field", [](HWND list) { t::click(list, POINT{20, -10}); }, 1, cancelled},
      {"Down and Enter", [](HWND) { t::press(VK_DOWN); t::press(VK_RETURN); }, 2, changed},
      {"Down and Escape", [](HWND) { t::press(VK_DOWN); t::press(VK_ESCAPE); }, 1, cancelled},
      {"Down and Alt+Up", [](HWND) { t::press(VK_DOWN); t::press(VK_UP, t::alt); }, 2, changed},
  };
  for (const Row& row : rows) {
    fresh();
    HWND c = make(kFolders);
    SendMessageA(c, CB_SETCURSEL, 1, 0);
    // open_list() is called inside the second callback because it finds the list only once the
    // click has been handled.
    while_open([&] { t::click(c, POINT{30, 10}); }, [&] { row.close(open_list(c)); });
    EXPECT_FALSE(dropped(c)) << row.name;
    EXPECT_EQ(selection(c), row.selected) << row.name;
    EXPECT_EQ(owner().codes, row.codes) << row.name;
  }
}

TEST_F(Combo, MovingOverTheOpenListHighlightsTheItems) {
  HWND c = make(kFolders);
  SendMessageA(c, CB_SETCURSEL, 0, 0);
  while_open([&] { t::click(c, POINT{30, 10}); }, [&] {
    HWND list = open_list(c);
    // A move without a button pressed is enough to carry the highlight along.
    t::mouse_move(list, item_point(3));
    t::run_until_idle();
    // The list's own selection follows the mouse to 3, while the combo box keeps 0 until the user
    // accepts.
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 3);
    // x = 200 is right of the item's text, so the pixel shows the row's background. The highlight
    // has left row 0, although that item is still the chosen one.
    EXPECT_EQ(t::client_pixel(list, 200, 3 * kRow + 8), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(t::client_pixel(list, 200, 8), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(text(c), "Mail:ab") << "the field keeps the chosen item meanwhile";
    t::press(VK_ESCAPE);
  });
  EXPECT_EQ(selection(c), 0);
}

TEST_F(Combo, TheOpenListScrollsWithItsScrollBarAndStaysOpen) {
  // The room holds ten rows, so thirty items need the scroll bar.
  HWND c = make(numbered(30));
  while_open([&] { t::click(c, POINT{30, 10}); }, [&] {
    HWND list = open_list(c);
    RECT r{};
    GetWindowRect(list, &r);
    // Nine pixels in from the lower right corner lies the scroll bar's down arrow. The point is in
    // screen coordinates because it comes from GetWindowRect.
    t::click_screen(POINT{r.right - 9, r.bottom - 9});
    t::run_until_idle();
    EXPECT_TRUE(dropped(c));
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 1);
    // Row 0 is now item 1, as the list has scrolled by one.
    t::click(list, item_point(0));
  });
  EXPECT_EQ(selection(c), 1) << "the item now at the top";
}

TEST_F(Combo, TheOpenListsArrowRepeatsWhileHeld) {
  // while_open is not used here, because holding the arrow does wait, and that helper fails on a
  // wait. Sixty items leave enough to scroll for a full second.
  HWND c = make(numbered(60));
  t::click(c, POINT{30, 10});
  t::run_until_idle();
  HWND list = open_list(c);
  ASSERT_NE(list, nullptr);
  RECT r{};
  GetWindowRect(list, &r);
  const POINT arrow{r.right - 9, r.bottom - 9};
  // The arrow's tracking loop waits for the button; a timer of the test wakes it on time.
  UINT_PTR alarm = SetTimer(nullptr, 0, 10, nullptr);
  DWORD pressed = GetTickCount();
  // Called at each wait, the hook lets go of the button once a second has passed since `pressed`.
  // Without the release the tracking loop would not end.
  t::set_wait_hook([&] {
    if (GetTickCount() - pressed >= 1000) t::mouse_up_screen(arrow);
  });
  t::mouse_move_screen(arrow);
  t::mouse_down_screen(arrow);
  // The press is handled here, and the call comes back after the hook has released the button.
  t::run_until_idle();
  // The hook refers to locals of this test, so it is removed before they go.
  t::set_wait_hook(nullptr);
  KillTimer(nullptr, alarm);
  EXPECT_TRUE(dropped(c)) << "scrolling keeps the list open";
  EXPECT_GE(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 10) << "a second on the arrow scrolls many rows, not one";
  t::press(VK_ESCAPE);
  t::run_until_idle();
  EXPECT_FALSE(dropped(c));
}

TEST_F(Combo, FocusLeavingClosesTheListAlsoThroughASubclass) {
  // Static, because Tab::proc has no captures and can reach only static variables of the enclosing
  // function.
  static WNDPROC combo_proc = nullptr;
  static HWND next_focus = nullptr;
  struct Tab {
    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
      // Moves the focus while the combo box's own handling of the key is still to come, so the
      // list has to close from within the SetFocus call or cope with the key afterwards.
      if (msg == WM_KEYDOWN && wp == VK_TAB) SetFocus(next_focus);
      return CallWindowProcA(combo_proc, hwnd, msg, wp, lp);
    }
  };
  HWND c = make(kFolders);
  next_focus = child(parent, 10, 300, 50, 20);
  combo_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(c, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Tab::proc)));
  SendMessageA(c, CB_SETCURSEL, 0, 0);
  while_open([&] { t::click(c, POINT{30, 10}); }, [&] {
    // Moves the highlight to item 1; the selection is still 0 at the end, so losing the focus
    // cancels instead of accepting.
    t::press(VK_DOWN);
    t::press(VK_TAB);
  });
  EXPECT_FALSE(dropped(c));
  EXPECT_EQ(GetFocus(), next_focus);
  EXPECT_EQ(selection(c), 0);
  EXPECT_EQ(owner().codes, (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
  // Cleared so that the next check sees the notifications of the sent key alone.
  owner().codes.clear();
  SendMessageA(c, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(selection(c), 1) << "keys sent to the subclassed combo box";
  EXPECT_EQ(owner().codes, (std::vector<WORD>{CBN_SELCHANGE}));
}

TEST_F(Combo, ShowDropDownOpensWithoutALoop) {
  HWND c = make(kFolders);
  // No idle run follows before the checks: the list is open by the time the message returns.
  EXPECT_EQ(SendMessageA(c, CB_SHOWDROPDOWN, TRUE, 0), TRUE);
  EXPECT_TRUE(dropped(c));
  EXPECT_EQ(t::modal_window(), nullptr);
  HWND list = open_list(c);
  t::click(list, item_point(2));
  t::run_until_idle();
  EXPECT_FALSE(dropped(c));
  EXPECT_EQ(selection(c), 2);
  EXPECT_EQ(owner().codes, (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
  // A second round, opened and closed by message with no input in between.
  SendMessageA(c, CB_SHOWDROPDOWN, TRUE, 0);
  SendMessageA(c, CB_SHOWDROPDOWN, FALSE, 0);
  EXPECT_FALSE(dropped(c));
}

// ---- size and pixels

TEST_F(Combo, TheWindowIsAsHighAsTheFieldAndTheRestIsTheLists) {
  struct Row {
    const char* name;
    int items;
    HFONT font;
    int field;
    int list;  // rows of the open list times the row height, and its border
  };
  HFONT small = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  // The room is 200 - 24 - 2 = 174. At 16 per row ten whole rows fit, giving 162 with the border;
  // at 13 per row thirteen fit, giving 171. Three items take just 3 * 16 + 2 = 50, so a short list
  // shrinks.
  const Row rows[] = {
      {"few items", 3, nullptr, kField, 3 * kRow + 2},
      {"more than the room", 30, nullptr, kField, ((200 - kField - 2) / kRow) * kRow + 2},
      {"the stock font", 30, small, 13 + 8, ((200 - kField - 2) / 13) * 13 + 2},
  };
  for (const Row& row : rows) {
    fresh();
    HWND c = make(numbered(row.items));
    // Set after the items are in and before the list opens, so both the field's height and the row
    // height must follow the new font.
    if (row.font) SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(row.font), TRUE);
    RECT field{};
    GetWindowRect(c, &field);
    // The window's rectangle covers the field alone, not the 200 asked for in make().
    EXPECT_EQ(field.bottom - field.top, row.field) << row.name;
    SendMessageA(c, CB_SHOWDROPDOWN, TRUE, 0);
    RECT list{};
    GetWindowRect(open_list(c), &list);
    EXPECT_EQ(list.top, field.bottom) << row.name;
    EXPECT_EQ(list.left, field.left) << row.name;
    EXPECT_EQ(list.right, field.right) << row.name;
    EXPECT_EQ(list.bottom - list.top, row.list) << row.name;
    SendMessageA(c, CB_SHOWDROPDOWN, FALSE, 0);
  }
}

TEST_F(Combo, TheFieldShowsTheFocusInTheHighlightAndTheButtonInButtonFace) {
  HWND c = make(kFolders);
  SendMessageA(c, CB_SETCURSEL, 0, 0);
  t::run_until_idle();
  RECT r{};
  GetClientRect(c, &r);
  // At 220 of 250, where just the background shows, so the pixel tells the focused state without
  // hitting a letter.
  POINT blank{r.right - 30, r.bottom / 2};  // right of the text, left of the button
  EXPECT_EQ(t::client_pixel(c, blank.x, blank.y), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(t::client_pixel(c, r.right - 6, 5), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(t::client_pixel(c, r.right - 10, r.bottom / 2), GetSysColor(COLOR_BTNTEXT)) << "the arrow";
  // The highlight depends on the focus and not on the list, which stays closed throughout.
  SetFocus(c);
  t::run_until_idle();
  EXPECT_EQ(t::client_pixel(c, blank.x, blank.y), GetSysColor(COLOR_HIGHLIGHT));
  SetFocus(parent);
  t::run_until_idle();
  EXPECT_EQ(t::client_pixel(c, blank.x, blank.y), GetSysColor(COLOR_WINDOW));
}

// The frame is the check box's sunken edge and the button a push button's raised face,
// pressed flat while the list is open: the corners as the other controls draw them.
TEST_F(Combo, TheFrameAndTheButtonHaveTheControlsEdges) {
  HWND c = make(kFolders);
  t::run_until_idle();
  RECT r{};
  GetClientRect(c, &r);
  // The right and bottom of a RECT lie one past the last pixel.
  const int right = r.right - 1, bottom = r.bottom - 1;
  // The button fills the height inside the two-pixel frame and is as wide as a vertical scroll
  // bar.
  const RECT b{r.right - 2 - GetSystemMetrics(SM_CXVSCROLL), 2, r.right - 2, r.bottom - 2};
  struct Pixel {
    // `colour` is a system colour index; check() turns it into the actual colour.
    int x, y, colour;
  };
  const std::vector<Pixel> frame{
      {0, 0, COLOR_BTNSHADOW},         {right, 0, COLOR_BTNHIGHLIGHT},  {0, bottom, COLOR_BTNHIGHLIGHT},
      {right, bottom, COLOR_BTNHIGHLIGHT}, {1, 1, COLOR_3DDKSHADOW},    {right - 1, 1, COLOR_3DLIGHT},
      {1, bottom - 1, COLOR_3DLIGHT},  {right - 1, bottom - 1, COLOR_3DLIGHT},
  };
  // The first four entries are the corners of the outer edge, the other four lie one pixel further
  // in, so both lines of the raised border are checked.
  const std::vector<Pixel> raised{
      {b.left, b.top, COLOR_BTNHIGHLIGHT},       {b.right - 1, b.top, COLOR_3DDKSHADOW},
      {b.left, b.bottom - 1, COLOR_3DDKSHADOW},  {b.right - 1, b.bottom - 1, COLOR_3DDKSHADOW},
      {b.left + 1, b.top + 1, COLOR_BTNFACE},    {b.right - 2, b.top + 1, COLOR_BTNSHADOW},
      {b.left + 1, b.bottom - 2, COLOR_BTNSHADOW}, {b.right - 2, b.bottom - 2, COLOR_BTNSHADOW},
  };
  // Pressed, a single shadow line goes all round and the button face begins right inside it.
  const std::vector<Pixel> pressed{
      {b.left, b.top, COLOR_BTNSHADOW},          {b.right - 1, b.top, COLOR_BTNSHADOW},
      {b.left, b.bottom - 1, COLOR_BTNSHADOW},   {b.right - 1, b.bottom - 1, COLOR_BTNSHADOW},
      {b.left + 1, b.top + 1, COLOR_BTNFACE},    {b.right - 2, b.bottom - 2, COLOR_BTNFACE},
  };
  auto check = [&](const std::vector<Pixel>& pixels, const char* what) {
    for (const Pixel& p : pixels)
      EXPECT_EQ(t::client_pixel(c, p.x, p.y), GetSysColor(p.colour)) << what << " at " << p.x << "," << p.y;
  };
  check(frame, "the frame");
  check(raised, "the button");
  SendMessageA(c, CB_SHOWDROPDOWN, TRUE, 0);
  t::run_until_idle();
  // Opening the list changes the button only; the frame has to look the same as before.
  check(frame, "the frame, the list open");
  check(pressed, "the pressed button");
  SendMessageA(c, CB_SHOWDROPDOWN, FALSE, 0);
}

// ---- items and their owner

TEST_F(Combo, OwnerHearsOfRemovedItemsWithData) {
  struct Row {
    const char* name;
    std::function<void(HWND)> remove;
    std::vector<UINT> ids;
  };
  // Only items 0 and 2 get data, so "b" is removed without a word to the owner. CB_DELETESTRING
  // answers with the two items left, and the ids are the indices from before the removal.
  const Row rows[] = {
      {"delete", [](HWND c) { EXPECT_EQ(SendMessageA(c, CB_DELETESTRING, 0, 0), 2); }, {0}},
      {"reset", [](HWND c) { EXPECT_EQ(SendMessageA(c, CB_RESETCONTENT, 0, 0), CB_OKAY); }, {0, 2}},
      {"destroy", [](HWND c) { DestroyWindow(c); }, {0, 2}},
  };
  for (const Row& row : rows) {
    fresh();
    HWND c = make({"a", "b", "c"});
    SendMessageA(c, CB_SETITEMDATA, 0, 100);
    SendMessageA(c, CB_SETITEMDATA, 2, 300);
    EXPECT_EQ(SendMessageA(c, CB_GETITEMDATA, 2, 0), 300);
    row.remove(c);
    std::vector<UINT> ids;
    for (const DELETEITEMSTRUCT& d : owner().deletes) {
      ids.push_back(d.itemID);
      EXPECT_EQ(d.CtlType, static_cast<UINT>(ODT_COMBOBOX)) << row.name;
      EXPECT_EQ(d.CtlID, static_cast<UINT>(kId)) << row.name;
      // For "destroy" the handle no longer names a window, but its value can still be compared.
      EXPECT_EQ(d.hwndItem, c) << row.name;
      EXPECT_EQ(d.itemData, d.itemID == 0 ? 100u : 300u) << row.name;
    }
    EXPECT_EQ(ids, row.ids) << row.name;
  }
}

TEST_F(Combo, ItemMessagesAnswerAsTheListBoxDoes) {
  HWND c = make({"b", "a"});
  EXPECT_EQ(SendMessageA(c, CB_GETCOUNT, 0, 0), 2) << "not sorted";
  // The list is now "z", "b", "a", so index 2 is "a" and index 3 is one past the end, which is an
  // error for reading as well as deleting.
  EXPECT_EQ(SendMessageA(c, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("z")), 0);
  char buffer[8] = {};
  EXPECT_EQ(SendMessageA(c, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(buffer)), 1);
  EXPECT_STREQ(buffer, "a");
  EXPECT_EQ(SendMessageA(c, CB_GETLBTEXTLEN, 0, 0), 1);
  EXPECT_EQ(SendMessageA(c, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(buffer)), CB_ERR);
  EXPECT_EQ(SendMessageA(c, CB_DELETESTRING, 3, 0), CB_ERR);
  EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), CB_ERR);
  SendMessageA(c, CB_SETCURSEL, 2, 0);
  // Removing item 0 shifts "a" from index 2 to 1, and the selection has to shift with it.
  SendMessageA(c, CB_DELETESTRING, 0, 0);
  EXPECT_EQ(text(c), "a") << "the selection moves with its item";
  EXPECT_EQ(SendMessageA(c, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

}  // namespace
