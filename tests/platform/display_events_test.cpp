// What the window system tells the display and takes from it: a visible window's change
// of show state reaches the display (so a window manager can maximise it) with its
// normal rectangle and whether it takes the activation; a window manager's maximising,
// restoring and minimising are the window's own; a focus taken by another program
// closes an open drop-down list, deactivates, and coming back restores the focus.
#include <vector>

#include "display/display.h"
#include "support/window_fixture.h"
#include "user/input.h"

namespace t = platform::testing;
using xrtest::Recorder;

namespace {

// The headless display, noting the show requests it is given.
class NotingDisplay final : public platform::Display {
 public:
  std::string_view name() const override { return "noting"; }
  SIZE desktop_size() const override { return SIZE{1024, 768}; }
  void create_window(const platform::TopLevel&, platform::Surface&) override {}
  void destroy_window(HWND) override {}
  // A hide is noted as SW_HIDE whatever how.state holds, a show with the state it was given. Both
  // lists grow by one entry a call, hides too, so the same index in shows and showings is the same
  // request.
  void show_window(HWND, bool show, const platform::Showing& how) override {
    shows.push_back(show ? how.state : SW_HIDE);
    showings.push_back(how);
  }
  void move_window(HWND, const RECT&, const RECT&) override {}
  void set_title(HWND, std::string_view) override {}
  void set_icon(HWND, const ICONIMAGEA*) override {}
  void set_cursor(HCURSOR) override {}
  void set_focus(HWND) override {}
  void set_capture(HWND, bool) override {}
  void present(HWND, const platform::Surface&, const RECT&) override {}
  // Returns at once and reports no input: what the tests feed in goes through
  // platform::input::push or the testing helpers instead.
  bool wait_input(int) override { return false; }

  std::vector<int> shows;
  std::vector<platform::Showing> showings;
};

class DisplayEvents : public xrtest::WindowTest {
 protected:
  // The base teardown runs with the noting display still installed; only afterwards is it
  // replaced. References got from noting() must not be used past this point.
  void TearDown() override {
    xrtest::WindowTest::TearDown();
    platform::set_display(platform::make_headless_display());
  }
  // Lives until the fixture puts the headless display back.
  NotingDisplay& noting() {
    auto d = std::make_unique<NotingDisplay>();
    // Taken before the move: afterwards d is null, while the object stays at its address and
    // belongs to the window system. Call noting() before creating the windows whose first show is
    // to be counted.
    NotingDisplay& ref = *d;
    platform::set_display(std::move(d));
    return ref;
  }
};

// Focus events need neither state nor rectangle and leave the defaults. Fields without a parameter
// here, such as partly_maximised and normal, keep what Event starts with; tests that need them
// fill in an Event themselves.
void push(platform::input::Event::Kind kind, HWND h, int state = 0, RECT rect = {}) {
  platform::input::Event e;
  e.kind = kind;
  e.window = h;
  e.show_state = state;
  e.rect = rect;
  platform::input::push(e);
}

bool same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Four entries come from three ShowWindow calls, because top() already shows the window it
// creates: that is the leading SW_SHOWNORMAL. The list must therefore be installed before top()
// runs.
TEST_F(DisplayEvents, ShowStateChangesOfAVisibleWindowReachTheDisplay) {
  std::vector<int>& shows = noting().shows;
  HWND h = top(10, 10, 300, 200);
  ShowWindow(h, SW_MAXIMIZE);
  ShowWindow(h, SW_RESTORE);
  ShowWindow(h, SW_HIDE);
  EXPECT_EQ(shows, (std::vector<int>{SW_SHOWNORMAL, SW_SHOWMAXIMIZED, SW_SHOWNORMAL, SW_HIDE}));
}

TEST_F(DisplayEvents, FocusTakenElsewhereClosesAnOpenList) {
  HWND h = top(10, 10, 300, 200, WS_POPUP | WS_VISIBLE);
  HWND combo = CreateWindowExA(0, "Combobox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 5, 5, 150, 120, h,
                               nullptr, instance(), nullptr);
  for (const char* s : {"eins", "zwei"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SetFocus(combo);
  // Alt+Down opens the list from the keyboard. The assertion after it matters: with a list that
  // had not opened, the two checks at the end would pass without testing anything.
  t::press(VK_DOWN, t::alt);
  t::run_until_idle();
  ASSERT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  platform::input::Event e;
  e.kind = platform::input::Event::focus_out;
  // The report names the top-level window, not the combo box that holds the focus within it; the
  // closing has to find its way from the one to the other.
  e.window = h;
  platform::input::push(e);
  t::run_until_idle();
  // An open list holds the mouse capture, so closing it must also give the capture back, or later
  // clicks would still go to the list.
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
}

TEST_F(DisplayEvents, TheDisplayLearnsTheNormalRectangleAndWhetherAShowActivates) {
  // Four requests are expected, in this order: the show without activation, the show of the
  // WS_EX_NOACTIVATE window, the showing done by top() for h, and the placement. The first two
  // windows are created without WS_VISIBLE, so their creation adds no entry.
  std::vector<platform::Showing>& how = noting().showings;
  HWND quiet = top(10, 10, 300, 200, WS_OVERLAPPEDWINDOW);
  ShowWindow(quiet, SW_SHOWNOACTIVATE);
  HWND never = CreateWindowExA(WS_EX_NOACTIVATE, "Recorder", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                               nullptr, instance(), nullptr);
  ShowWindow(never, SW_SHOW);
  HWND h = top(10, 10, 300, 200);
  WINDOWPLACEMENT p{};
  // The structure's size has to be filled in before the call; the platform uses it to recognise
  // the structure.
  p.length = sizeof p;
  p.showCmd = SW_SHOWMAXIMIZED;
  p.rcNormalPosition = RECT{40, 30, 440, 330};
  SetWindowPlacement(h, &p);
  // Asserted, not just expected, because the lines below index up to how[3].
  ASSERT_EQ(how.size(), 4u);
  EXPECT_FALSE(how[0].activate) << "SW_SHOWNOACTIVATE";
  EXPECT_FALSE(how[1].activate) << "WS_EX_NOACTIVATE";
  EXPECT_TRUE(how[2].activate);
  EXPECT_EQ(how[3].state, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(same(how[3].normal, RECT{40, 30, 440, 330})) << "the placement's, told with the state";
}

// The rows form one sequence: each starts from the state the row before it left, so they can't be
// reordered or dropped singly. "Minimised from there", for instance, needs the maximised window of
// the first row.
TEST_F(DisplayEvents, TheWindowManagersStatesAreTheWindowsOwn) {
  std::vector<int>& shows = noting().shows;
  const RECT normal{50, 40, 450, 340}, screen{0, 0, 1024, 768}, none{0, 0, 0, 0};
  struct Row {
    const char* name;
    int state;
    RECT rect;
    WPARAM size_code;
    // A minimised window counts as iconic and not as zoomed, even if it was maximised before; that
    // is remembered elsewhere, in the placement's flags.
    BOOL zoomed, iconic;
    UINT placement_command;
  } rows[] = {
      {"maximised", SW_SHOWMAXIMIZED, screen, SIZE_MAXIMIZED, TRUE, FALSE, SW_SHOWMAXIMIZED},
      {"minimised from there", SW_SHOWMINIMIZED, screen, SIZE_MINIMIZED, FALSE, TRUE, SW_SHOWMINIMIZED},
      {"maximised again", SW_SHOWMAXIMIZED, screen, SIZE_MAXIMIZED, TRUE, FALSE, SW_SHOWMAXIMIZED},
      {"restored", SW_SHOWNORMAL, normal, SIZE_RESTORED, FALSE, FALSE, SW_SHOWNORMAL},
      {"minimised", SW_SHOWMINIMIZED, normal, SIZE_MINIMIZED, FALSE, TRUE, SW_SHOWMINIMIZED},
      {"restored again", SW_SHOWNORMAL, normal, SIZE_RESTORED, FALSE, FALSE, SW_SHOWNORMAL},
      // The manager may set the state before it moves the window (an empty rectangle).
      {"maximised, the size still to come", SW_SHOWMAXIMIZED, none, SIZE_MAXIMIZED, TRUE, FALSE, SW_SHOWMAXIMIZED},
      {"its size", SW_SHOWMAXIMIZED, screen, SIZE_MAXIMIZED, TRUE, FALSE, SW_SHOWMAXIMIZED},
      {"restored before the move: at the normal rectangle", SW_SHOWNORMAL, none, SIZE_RESTORED, FALSE, FALSE,
       SW_SHOWNORMAL},
  };
  HWND h = top(normal.left, normal.top, 400, 300);
  t::run_until_idle();
  // Drops the show made by top(), so that the check for an empty list at the end sees just what
  // the manager's events caused.
  shows.clear();
  RECT previous = normal;
  for (const Row& row : rows) {
    Recorder::clear();
    push(platform::input::Event::state_changed, h, row.state, row.rect);
    t::run_until_idle();
    // Exactly one WM_SIZE is expected for each row. That includes "its size", where the state is
    // maximised already and only the rectangle changes: it is announced with SIZE_MAXIMIZED, not
    // as a restore.
    std::vector<WPARAM> sizes;
    for (const auto& r : Recorder::log())
      if (r.hwnd == h && r.msg == WM_SIZE) sizes.push_back(r.wp);
    EXPECT_EQ(sizes, (std::vector<WPARAM>{row.size_code})) << row.name;
    EXPECT_EQ(IsZoomed(h), row.zoomed) << row.name;
    EXPECT_EQ(IsIconic(h), row.iconic) << row.name;
    WINDOWPLACEMENT p{};
    p.length = sizeof p;
    ASSERT_TRUE(GetWindowPlacement(h, &p));
    EXPECT_EQ(p.showCmd, row.placement_command) << row.name;
    // The rows with the screen's rectangle must not overwrite the normal one: after "minimised
    // from there" it is still {50, 40, 450, 340}.
    EXPECT_TRUE(same(p.rcNormalPosition, normal)) << row.name << ": the last normal rectangle";
    RECT r{};
    GetWindowRect(h, &r);
    RECT expected = row.rect;
    // An empty rectangle means no position was told. Maximising then leaves the window where it
    // was: {50, 40, 450, 340} after "restored again". Restoring puts it at the normal rectangle,
    // although the row before had left it at {0, 0, 1024, 768}.
    if (IsRectEmpty(&expected)) expected = row.state == SW_SHOWNORMAL ? normal : previous;
    EXPECT_TRUE(same(r, expected)) << row.name;
    previous = r;
  }
  // The states came from the manager. Passing them back to the display as requests would have the
  // manager told to do what it has just done.
  EXPECT_TRUE(shows.empty()) << "nothing was asked of the display again";
}

// A manager's resize that had not reached us yet arrives with its minimising: the window
// takes the new size as restored, then hears that it is minimised, last.
TEST_F(DisplayEvents, AMinimisingThatComesWithAResizeEndsMinimised) {
  HWND h = top(50, 40, 400, 300);
  t::run_until_idle();
  Recorder::clear();
  // The window starts as 400 by 300 and this is 420 by 310, so the event carries a size change as
  // well as a state.
  const RECT resized{50, 40, 470, 350};
  push(platform::input::Event::state_changed, h, SW_SHOWMINIMIZED, resized);
  t::run_until_idle();
  std::vector<WPARAM> sizes;
  for (const auto& r : Recorder::log())
    if (r.hwnd == h && r.msg == WM_SIZE) sizes.push_back(r.wp);
  // The order is the point: a window that heard SIZE_RESTORED last would take itself for visible
  // and go on laying out and painting.
  EXPECT_EQ(sizes, (std::vector<WPARAM>{SIZE_RESTORED, SIZE_MINIMIZED}));
  EXPECT_TRUE(IsIconic(h));
  WINDOWPLACEMENT p{};
  p.length = sizeof p;
  ASSERT_TRUE(GetWindowPlacement(h, &p));
  EXPECT_TRUE(same(p.rcNormalPosition, resized)) << "restored, it comes back at the new size";
}

// Both events are queued before the loop runs. Unlike reports of focus, state changes must each be
// taken in turn: if the first were dropped, the window would not know it had been maximised.
TEST_F(DisplayEvents, MinimisedFromMaximisedRestoresToMaximised) {
  HWND h = top(50, 40, 400, 300);
  push(platform::input::Event::state_changed, h, SW_SHOWMAXIMIZED, RECT{0, 0, 1024, 768});
  push(platform::input::Event::state_changed, h, SW_SHOWMINIMIZED, RECT{0, 0, 1024, 768});
  t::run_until_idle();
  WINDOWPLACEMENT p{};
  p.length = sizeof p;
  GetWindowPlacement(h, &p);
  EXPECT_EQ(p.flags & WPF_RESTORETOMAXIMIZED, static_cast<UINT>(WPF_RESTORETOMAXIMIZED));
  // SW_RESTORE on a minimised window follows the flag checked above, so it leads to maximised
  // rather than to the normal rectangle.
  ShowWindow(h, SW_RESTORE);
  EXPECT_TRUE(IsZoomed(h));
}

TEST_F(DisplayEvents, AnotherProgramsFocusDeactivatesAndTheFocusComesBack) {
  HWND h = top(10, 10, 300, 200);
  HWND edit = child(h, 5, 5, 100, 20);
  SetFocus(edit);
  t::run_until_idle();
  Recorder::clear();
  push(platform::input::Event::focus_out, h);
  t::run_until_idle();
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  // No single window is asked for, since the messages have different receivers: WM_ACTIVATE goes
  // to the top-level window, WM_KILLFOCUS to the child that had the focus.
  std::vector<UINT> seen = Recorder::messages(nullptr, {WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS});
  EXPECT_EQ(seen, (std::vector<UINT>{WM_ACTIVATE, WM_KILLFOCUS})) << Recorder::names(seen);
  Recorder::clear();
  push(platform::input::Event::focus_in, h);
  t::run_until_idle();
  EXPECT_EQ(GetActiveWindow(), h);
  EXPECT_EQ(GetFocus(), edit) << "back to the window that had it";
  seen = Recorder::messages(nullptr, {WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS});
  // No WM_KILLFOCUS, as no window of the program had the focus meanwhile, and a single
  // WM_SETFOCUS: the focus goes straight to the child without a stop at the top-level window.
  EXPECT_EQ(seen, (std::vector<UINT>{WM_ACTIVATE, WM_SETFOCUS})) << Recorder::names(seen);
}

// Window c is created last and so is the active one at the start. The three reports are queued
// together; running the loop between them would activate a and defeat the test. What remains is
// one change, from c to b.
TEST_F(DisplayEvents, OnlyTheLatestFocusReportCounts) {
  HWND a = top(10, 10, 300, 200);
  HWND b = top(400, 10, 300, 200);
  HWND c = top(10, 300, 300, 200);
  t::run_until_idle();
  Recorder::clear();
  push(platform::input::Event::focus_in, a);
  push(platform::input::Event::focus_out, a);
  push(platform::input::Event::focus_in, b);
  t::run_until_idle();
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_TRUE(Recorder::messages(a, {WM_ACTIVATE}).empty()) << "the window the focus passed through";
  EXPECT_EQ(Recorder::messages(c, {WM_ACTIVATE}).size(), 1u) << "only the one losing the activation";
}

TEST_F(DisplayEvents, AWindowThatNeverActivatesIsPassedOver) {
  HWND main = top(10, 10, 300, 200);
  HWND never = CreateWindowExA(WS_EX_NOACTIVATE, "Recorder", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 10, 200,
                               100, nullptr, nullptr, instance(), nullptr);
  SetActiveWindow(main);
  t::click(never, POINT{50, 30});
  t::run_until_idle();
  EXPECT_EQ(GetActiveWindow(), main) << "a click does not activate it";
  EXPECT_FALSE(Recorder::messages(never, {WM_LBUTTONDOWN}).empty()) << "but it gets the click";
  // The other window is then the sole one left, and still it must not be chosen as the next to
  // activate, so there is no active window at all.
  DestroyWindow(main);
  EXPECT_EQ(GetActiveWindow(), nullptr) << "nor does the closing of the active window";
}

}  // namespace

// A manager that maximises in two steps passes through a window maximised in one
// direction only (the full height first): neither that nor the way back is a rectangle
// to restore to; a move of the manager's afterwards is one again.
TEST_F(DisplayEvents, AWindowMaximisedInOneDirectionKeepsItsNormalRectangle) {
  // The tall rectangle keeps the normal width of 480 but is 751 high instead of 380, and lies one
  // pixel further left. It can't be told from a user's resize by its numbers, hence the flag in
  // the events.
  const RECT normal{20, 20, 500, 400}, tall{19, -4, 499, 747}, screen{0, 0, 1024, 768}, moved{60, 50, 540, 430};
  HWND h = top(normal.left, normal.top, 480, 380);
  t::run_until_idle();
  struct Row {
    const char* name;
    platform::input::Event::Kind kind;
    int state;
    RECT rect;
    // Marks a rectangle that belongs to a window maximised in one direction. The first and last
    // rows have the same kind and state; this flag decides that tall leaves the normal rectangle
    // alone while moved replaces it.
    bool partly;
    RECT normal;  // the placement's normal rectangle afterwards
    UINT command;
  } rows[] = {
      {"the height first", platform::input::Event::configured, SW_SHOWNORMAL, tall, true, normal, SW_SHOWNORMAL},
      {"then the width", platform::input::Event::state_changed, SW_SHOWMAXIMIZED, screen, false, normal,
       SW_SHOWMAXIMIZED},
      {"restored through the height", platform::input::Event::state_changed, SW_SHOWNORMAL, tall, true, normal,
       SW_SHOWNORMAL},
      {"back at the normal rectangle", platform::input::Event::configured, SW_SHOWNORMAL, normal, false, normal,
       SW_SHOWNORMAL},
      {"moved by the user", platform::input::Event::configured, SW_SHOWNORMAL, moved, false, moved, SW_SHOWNORMAL},
  };
  for (const Row& row : rows) {
    // Built by hand because push() has no parameter for partly_maximised.
    platform::input::Event e;
    e.kind = row.kind;
    e.window = h;
    e.show_state = row.state;
    e.rect = row.rect;
    e.partly_maximised = row.partly;
    platform::input::push(e);
    t::run_until_idle();
    RECT r{};
    GetWindowRect(h, &r);
    EXPECT_TRUE(same(r, row.rect)) << row.name << ": the window is where the manager put it";
    WINDOWPLACEMENT p{};
    p.length = sizeof p;
    ASSERT_TRUE(GetWindowPlacement(h, &p));
    EXPECT_EQ(p.showCmd, row.command) << row.name;
    EXPECT_TRUE(same(p.rcNormalPosition, row.normal))
        << row.name << ": normal " << p.rcNormalPosition.left << "," << p.rcNormalPosition.top << " - "
        << p.rcNormalPosition.right << "," << p.rcNormalPosition.bottom;
  }
}

// A release the display reports while no window of ours is active (the focus left in
// the same moment) reaches no window, but the key is up for GetKeyState: otherwise a
// plain x would later be read as Alt+x.
TEST_F(DisplayEvents, AKeyReleasedWhileNoWindowIsActiveIsUp) {
  HWND h = top(10, 10, 300, 200);
  t::key_down(VK_MENU);
  t::run_until_idle();
  // GetKeyState gives a negative value while the key is down. Without this check the final one
  // would also pass if the press had never arrived.
  ASSERT_LT(GetKeyState(VK_MENU), 0);
  push(platform::input::Event::focus_out, h);
  t::run_until_idle();
  ASSERT_EQ(GetActiveWindow(), nullptr);
  t::key_up(VK_MENU);
  t::run_until_idle();
  // Not compared with 0, because the low bit, which toggles with each press, may be set while the
  // key is up.
  EXPECT_GE(GetKeyState(VK_MENU), 0);
}

// A manager that moves the window before it tells the state: the display gives the
// rectangle from before those moves with the maximising, and that is the one to restore
// to, not the move's.
TEST_F(DisplayEvents, AMaximisingToldAfterTheManagersMoveRestoresToTheRectangleBefore) {
  const RECT normal{20, 20, 500, 400}, tall{19, -4, 499, 747}, screen{0, 0, 1024, 768};
  HWND h = top(normal.left, normal.top, 480, 380);
  t::run_until_idle();
  // Sent without partly_maximised, so at this moment tall looks like an ordinary move and may be
  // taken as the normal rectangle. The event that follows has to correct that.
  push(platform::input::Event::configured, h, SW_SHOWNORMAL, tall);
  t::run_until_idle();
  platform::input::Event e;
  e.kind = platform::input::Event::state_changed;
  e.window = h;
  e.show_state = SW_SHOWMAXIMIZED;
  e.rect = screen;
  // The rectangle from before the moves travels with the state change; it has to win over the one
  // learned from the configured event.
  e.normal = normal;
  platform::input::push(e);
  t::run_until_idle();
  WINDOWPLACEMENT p{};
  p.length = sizeof p;
  ASSERT_TRUE(GetWindowPlacement(h, &p));
  EXPECT_EQ(p.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  EXPECT_TRUE(same(p.rcNormalPosition, normal));
  // Checks the window itself too: the placement could report the right rectangle while the restore
  // still went to tall.
  ShowWindow(h, SW_RESTORE);
  RECT r{};
  GetWindowRect(h, &r);
  EXPECT_TRUE(same(r, normal)) << r.left << "," << r.top << " - " << r.right << "," << r.bottom;
}
