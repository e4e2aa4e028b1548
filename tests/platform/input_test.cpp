// Input: focus notifications, keys to the focus window, Alt giving system keys and
// characters, the US layout with Shift and Caps Lock, the mouse routed by hit testing and
// capture, the answers to WM_MOUSEACTIVATE, double clicks only for classes that ask for
// them, cursors from the class.
#include <functional>

#include "support/window_fixture.h"

using xrtest::Recorder;
namespace t = platform::testing;

namespace {

// Feeds synthetic key, mouse and wheel input to recording windows and checks which window received
// which messages. A test builds its windows, lets the message queue run dry, clears the shared
// Recorder log, injects input, runs the queue again and then reads the log. Clearing comes after
// the setup because creating, activating and focusing windows also leaves entries. Focus and
// capture changes are the exception: their notifications are read from the log right after the
// call, without running the queue. Several table-driven tests call SetUp again so that a row does
// not inherit the state of the row before it.
class Input : public xrtest::WindowTest {};

// Picks the keyboard messages of one window out of the log, in the order they arrived. The range
// from WM_KEYDOWN to WM_SYSCHAR covers key downs, key ups and characters, both plain and system
// ones. Messages that went to other windows are dropped, so a comparison with the result says
// nothing about them.
std::vector<std::pair<UINT, WPARAM>> key_messages(HWND h) {
  std::vector<std::pair<UINT, WPARAM>> out;
  for (auto& r : Recorder::log())
    if (r.hwnd == h && r.msg >= WM_KEYDOWN && r.msg <= WM_SYSCHAR) out.push_back({r.msg, r.wp});
  return out;
}

TEST_F(Input, FocusMovesWithKillBeforeSet) {
  HWND parent = top();
  HWND a = child(parent, 0, 0, 50, 50), b = child(parent, 60, 0, 50, 50);
  SetFocus(a);
  Recorder::clear();
  // SetFocus returns the window that had the focus before. The log is read without running the
  // queue, so both notifications have to be sent during the call and not posted.
  EXPECT_EQ(SetFocus(b), a);
  ASSERT_EQ(Recorder::log().size(), 2u);
  EXPECT_EQ(Recorder::log()[0].hwnd, a);
  EXPECT_EQ(Recorder::log()[0].msg, static_cast<UINT>(WM_KILLFOCUS));
  // The wParam of WM_KILLFOCUS names the window that gains the focus.
  EXPECT_EQ(reinterpret_cast<HWND>(Recorder::log()[0].wp), b);
  EXPECT_EQ(Recorder::log()[1].hwnd, b);
  EXPECT_EQ(Recorder::log()[1].msg, static_cast<UINT>(WM_SETFOCUS));
  DestroyWindow(b);
  EXPECT_EQ(GetFocus(), parent) << "a destroyed focus window hands the focus to its parent";
}

TEST_F(Input, ActivationGivesTheFocusToTheWindow) {
  HWND a = top();
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), a);
  HWND b = top();
  EXPECT_EQ(GetFocus(), b);
  // By now b holds the focus because it was created last, so only this call can bring it back to
  // a.
  SetForegroundWindow(a);
  EXPECT_EQ(GetFocus(), a);
}

// One key press and the complete, ordered list of messages it has to produce, including those of
// the modifier keys themselves.
struct KeyCase {
  const char* name;
  UINT vk;
  unsigned mods;
  bool caps;
  std::vector<std::pair<UINT, WPARAM>> expected;  // messages of the focus window
};

TEST_F(Input, KeysBecomeMessagesAndCharacters) {
  // Modifiers go down before the key and come up after it in reverse order, and a character
  // follows directly on its key down. With Alt alone or with Shift the key gives system messages,
  // yet Alt's own release after it is a plain WM_KEYUP. Ctrl together with Alt gives plain
  // messages throughout. Shift pressed before Alt is still a plain WM_KEYDOWN.
  const KeyCase cases[] = {
      {"plain letter", 'A', t::none, false, {{WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_KEYUP, 'A'}}},
      {"shifted letter", 'A', t::shift, false,
       {{WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'A'}, {WM_CHAR, 'A'}, {WM_KEYUP, 'A'}, {WM_KEYUP, VK_SHIFT}}},
      {"caps lock", 'A', t::none, true, {{WM_KEYDOWN, 'A'}, {WM_CHAR, 'A'}, {WM_KEYUP, 'A'}}},
      {"alt letter", 'X', t::alt, false,
       {{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 'X'}, {WM_SYSCHAR, 'x'}, {WM_SYSKEYUP, 'X'}, {WM_KEYUP, VK_MENU}}},
      {"alt shift letter", 'X', t::alt | t::shift, false,
       {{WM_KEYDOWN, VK_SHIFT}, {WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 'X'}, {WM_SYSCHAR, 'X'},
        {WM_SYSKEYUP, 'X'}, {WM_KEYUP, VK_MENU}, {WM_KEYUP, VK_SHIFT}}},
      {"ctrl alt arrow is no system key", VK_UP, t::ctrl | t::alt, false,
       {{WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, VK_MENU}, {WM_KEYDOWN, VK_UP}, {WM_KEYUP, VK_UP}, {WM_KEYUP, VK_MENU},
        {WM_KEYUP, VK_CONTROL}}},
      {"F10 is a system key", VK_F10, t::none, false, {{WM_SYSKEYDOWN, VK_F10}, {WM_SYSKEYUP, VK_F10}}},
      {"digit", '7', t::none, false, {{WM_KEYDOWN, '7'}, {WM_CHAR, '7'}, {WM_KEYUP, '7'}}},
  };
  for (const KeyCase& c : cases) {
    // The row after "caps lock" expects a lower-case 'x' and nothing else in the loop turns Caps
    // Lock off, so the rows depend on this setup to do it.
    xrtest::WindowTest::SetUp();
    HWND parent = top();
    HWND focus = child(parent, 0, 0, 50, 50);
    SetFocus(focus);
    if (c.caps) t::set_caps_lock(true);
    t::run_until_idle();
    // Has to follow the queue run above, so that nothing from the focus change or the Caps Lock
    // switch is counted as part of the key press.
    Recorder::clear();
    t::press(c.vk, c.mods);
    t::run_until_idle();
    EXPECT_EQ(key_messages(focus), c.expected) << c.name;
  }
}

TEST_F(Input, UmlautsArriveAsTheirCharacter) {
  HWND h = top();
  t::run_until_idle();
  Recorder::clear();
  t::type_char(0xE4);
  t::run_until_idle();
  auto keys = key_messages(h);
  // Stops the test before keys[1] is read from a list that is too short. The character is expected
  // second, behind the message of its key.
  ASSERT_GE(keys.size(), 2u);
  EXPECT_EQ(keys[1], (std::pair<UINT, WPARAM>{WM_CHAR, 0xE4}));
}

TEST_F(Input, KeyStateFollowsRetrievedMessages) {
  HWND h = top();
  t::key_down(VK_SHIFT);
  // GetKeyState returns a negative value while a key is down. It reports the state as of the
  // messages already retrieved, so a key press still waiting in the queue must not show yet.
  EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "not yet retrieved";
  t::run_until_idle();
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  t::key_up(VK_SHIFT);
  t::run_until_idle();
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  (void)h;
}

TEST_F(Input, MouseGoesToTheChildUnderThePointerInClientCoordinates) {
  HWND parent = top(100, 100, 300, 200, WS_POPUP | WS_VISIBLE);
  HWND kid = child(parent, 50, 40, 100, 80);
  t::run_until_idle();
  Recorder::clear();
  // The point is in the parent's client area. The child starts at (50, 40), so the click at (60,
  // 50) falls inside it and has to arrive as (10, 10) in the child's own coordinates.
  t::click(parent, POINT{60, 50});
  t::run_until_idle();
  auto clicks = Recorder::messages(kid, {WM_LBUTTONDOWN, WM_LBUTTONUP});
  ASSERT_EQ(clicks.size(), 2u);
  for (auto& r : Recorder::log())
    if (r.hwnd == kid && r.msg == WM_LBUTTONDOWN) {
      EXPECT_EQ(GET_X_LPARAM(r.lp), 10);
      EXPECT_EQ(GET_Y_LPARAM(r.lp), 10);
      // The wParam is masked because it can carry other key and button flags besides the left
      // button.
      EXPECT_EQ(r.wp & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));
    }
  EXPECT_TRUE(Recorder::messages(parent, {WM_LBUTTONDOWN}).empty());
}

TEST_F(Input, CaptureTakesTheMouseEverywhere) {
  HWND parent = top(100, 100, 300, 200, WS_POPUP | WS_VISIBLE);
  HWND kid = child(parent, 0, 0, 50, 50);
  SetCapture(kid);
  Recorder::clear();
  // The parent covers x from 100 to 400 on the screen and the child only its first 50 pixels, so
  // the pointer is well outside the child. Capture still sends it the move, with x counted from
  // the child's own origin: 390 - 100 = 290.
  t::mouse_move_screen(POINT{390, 290});
  t::run_until_idle();
  auto moves = Recorder::messages(kid, {WM_MOUSEMOVE});
  ASSERT_EQ(moves.size(), 1u) << Recorder::names(Recorder::messages());
  for (auto& r : Recorder::log()) {
    if (r.msg == WM_MOUSEMOVE) {
      EXPECT_EQ(GET_X_LPARAM(r.lp), 290);
    }
  }
  HWND other = child(parent, 100, 100, 10, 10);
  Recorder::clear();
  SetCapture(other);
  // The window that loses the capture is told during SetCapture itself, so the log is checked
  // without running the queue.
  EXPECT_EQ(Recorder::messages(kid, {WM_CAPTURECHANGED}).size(), 1u);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Input, DoubleClicksOnlyForClassesThatAskForThem) {
  for (UINT class_style : {0u, static_cast<UINT>(CS_DBLCLKS)}) {
    xrtest::WindowTest::SetUp();
    HWND h = top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE, class_style);
    t::run_until_idle();
    Recorder::clear();
    t::double_click(h, POINT{20, 20});
    t::run_until_idle();
    // Both presses at the point clicked, with the left button down.
    const LPARAM at = MAKELPARAM(20, 20);
    // Only the second press differs: a class with CS_DBLCLKS gets WM_LBUTTONDBLCLK in place of a
    // second WM_LBUTTONDOWN, not in addition to it.
    UINT second = class_style ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
    EXPECT_TRUE(Recorder::sequence(h, {{WM_LBUTTONDOWN, MK_LBUTTON, at}, {second, MK_LBUTTON, at}},
                                   {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}))
        << "class style " << class_style;
  }
}

// A click into an inactive window asks it with WM_MOUSEACTIVATE: its answer decides
// whether the window becomes active and whether the click reaches it.
TEST_F(Input, TheMouseActivationAnswerDecidesActivationAndTheClick) {
  // The four answers cover each combination of two independent decisions, activating the window
  // and passing the click on.
  const struct {
    const char* name;
    LRESULT answer;
    bool activated, clicked;
  } rows[] = {
      {"MA_ACTIVATE", MA_ACTIVATE, true, true},
      {"MA_ACTIVATEANDEAT", MA_ACTIVATEANDEAT, true, false},
      {"MA_NOACTIVATE", MA_NOACTIVATE, false, true},
      {"MA_NOACTIVATEANDEAT", MA_NOACTIVATEANDEAT, false, false},
  };
  for (const auto& row : rows) {
    xrtest::WindowTest::SetUp();
    HWND target = top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    HWND other = top(300, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    // The target has to be inactive when it is clicked, otherwise there would be no activation to
    // ask about. The assertion below makes sure of that before the click.
    SetActiveWindow(other);
    t::run_until_idle();
    ASSERT_EQ(GetActiveWindow(), other) << row.name;
    // Sets what the recording window replies, so it must come before the click. The row relies on
    // the reply outliving the clear that follows.
    Recorder::answer(WM_MOUSEACTIVATE, row.answer);
    Recorder::clear();
    t::click(target, POINT{20, 20});
    t::run_until_idle();
    EXPECT_EQ(Recorder::messages(target, {WM_MOUSEACTIVATE}).size(), 1u) << row.name;
    EXPECT_EQ(GetActiveWindow() == target, row.activated) << row.name;
    EXPECT_EQ(!Recorder::messages(target, {WM_LBUTTONDOWN}).empty(), row.clicked) << row.name;
  }
}

TEST_F(Input, ClassCursorIsSetOverTheClientArea) {
  HWND h = top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
  // Takes the cursor away first, so that an arrow found later can only come from the mouse move.
  SetCursor(nullptr);
  t::mouse_move(h, POINT{10, 10});
  t::run_until_idle();
  // SetCursor returns the previous cursor, which makes this call a way of reading the one the move
  // has set.
  EXPECT_EQ(SetCursor(nullptr), LoadCursorA(nullptr, IDC_ARROW));
}

TEST_F(Input, DisabledOwnerIgnoresClicks) {
  HWND owner = top(0, 0, 300, 300, WS_POPUP | WS_VISIBLE);
  // The popup lies to the right of its owner, so it does not cover the point clicked. It is
  // created last and is expected to stay active after the click.
  HWND popup = CreateWindowExA(0, "Recorder", "", WS_POPUP | WS_VISIBLE, 400, 0, 100, 100, owner, nullptr,
                               instance(), nullptr);
  EnableWindow(owner, FALSE);
  t::run_until_idle();
  Recorder::clear();
  t::click(owner, POINT{10, 10});
  t::run_until_idle();
  EXPECT_TRUE(Recorder::messages(owner, {WM_LBUTTONDOWN}).empty());
  EXPECT_EQ(GetActiveWindow(), popup);
}

// The window each turn of the wheel reaches, with the focus elsewhere; a child that does
// not handle it hands it to its parent (DefWindowProcA).
TEST_F(Input, TheWheelTurnsTheWindowUnderThePointer) {
  HWND parent = top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  HWND left = child(parent, 0, 0, 150, 200), right = child(parent, 150, 0, 150, 200);
  HWND owner = top(400, 0, 200, 200, WS_POPUP | WS_VISIBLE);
  // The arrangement runs just before the wheel turns. The expected window is the first one to get
  // the message, not the last.
  struct Row {
    const char* name;
    std::function<void()> arrange;
    POINT screen;
    HWND expected;
  };
  // The first two rows put the focus on the child away from the pointer, so following the focus
  // would fail them. In the third, (20, 20) lies over the left child but the capture wins. In the
  // last, x = 450 falls in the disabled owner, which spans 400 to 600, and the message goes to the
  // focus window instead.
  const Row rows[] = {
      {"the child under the pointer, the other one has the focus", [&] { SetFocus(right); }, POINT{20, 20}, left},
      {"the other child", [&] { SetFocus(left); }, POINT{200, 20}, right},
      {"a window holding the capture", [&] { SetCapture(right); }, POINT{20, 20}, right},
      {"over a disabled owner: the focus window", [&] {
         EnableWindow(owner, FALSE);
         SetFocus(left);
       },
       POINT{450, 20}, left},
  };
  for (const Row& row : rows) {
    row.arrange();
    t::run_until_idle();
    Recorder::clear();
    t::wheel_screen(row.screen, -2);
    t::run_until_idle();
    std::vector<HWND> reached;
    for (const xrtest::Recorded& r : Recorder::log())
      if (r.msg == WM_MOUSEWHEEL) {
        reached.push_back(r.hwnd);
        // The distance sits in the high word of wParam as a signed value, so two notches backwards
        // give -240, WHEEL_DELTA being 120.
        EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(r.wp), -2 * WHEEL_DELTA) << row.name;
        // Unlike the button messages, WM_MOUSEWHEEL carries screen coordinates. The right child
        // shows the difference: it starts at x = 150, so client coordinates would give 50 for the
        // point at 200.
        EXPECT_EQ(GET_X_LPARAM(r.lp), row.screen.x) << row.name << ": screen coordinates";
      }
    ASSERT_FALSE(reached.empty()) << row.name;
    EXPECT_EQ(reached[0], row.expected) << row.name;
    // One turn can be logged more than once, as each window that passes it on has recorded it
    // first. The first entry is the window chosen by routing and the last is where the message
    // ended up.
    if (reached[0] != parent) {
      EXPECT_EQ(reached.back(), parent) << row.name << ": unhandled, it goes on to the parent";
    }
    // The rows share one set of windows, so capture and the disabled owner are undone here. A
    // capture left over would draw the next row's wheel to the wrong window.
    ReleaseCapture();
    EnableWindow(owner, TRUE);
  }
}

}  // namespace
