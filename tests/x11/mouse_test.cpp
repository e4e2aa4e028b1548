// The pointer through the X server: buttons (X's middle and right swapped into the
// layer's numbering), the wheel, motion, double clicks timed by the server, the capture,
// which brings presses outside every window of ours and hands the clicks on, and the
// cursors shown.
#include <X11/cursorfont.h>

#include <string>
#include <vector>

#include "support/fixtures.h"
#include "x11_harness.h"

namespace xrtest::x11 {
namespace {

// Moves and clicks the real pointer with xdotool and checks which messages reach the window
// procedures, as Recorder logs them. SetUp waits until the window is viewable, since the pointer
// can hit it only then. A test usually moves the pointer, pumps so that the effects of the move
// are over, clears the log, acts, and then pumps until the expected messages are there. The cursor
// test reads no messages: it asks x11_probe what the server shows.
class Mouse : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    h_ = window("mouse", 100, 100, 300, 200);
    id_ = find_window("mouse");
    ASSERT_NE(id_, 0u);
    ASSERT_TRUE(pump_until([&] { return window_info(id_).viewable; }));
  }

  // Only builds the command; the caller runs it. The point is a copy, so the caller's stays in
  // client coordinates.
  std::string at(POINT client) {
    ClientToScreen(h_, &client);
    return "xdotool mousemove --sync " + std::to_string(client.x) + " " + std::to_string(client.y);
  }

  // Pumps until `last` has come `count` times. The list is rebuilt from the whole log on each try,
  // so nothing is in it twice. On a timeout it returns what there is, and the caller's checks then
  // fail.
  std::vector<Recorded> wait_for(UINT last, size_t count = 1) {
    std::vector<Recorded> got;
    pump_until([&] {
      got.clear();
      size_t seen = 0;
      for (const Recorded& r : Recorder::log()) {
        // These come with pointer movement or ahead of a click, in numbers a test cannot foretell,
        // so exact counts leave them out.
        if (r.msg == WM_MOUSEMOVE || r.msg == WM_SETCURSOR || r.msg == WM_NCHITTEST || r.msg == WM_MOUSEACTIVATE)
          continue;
        got.push_back(r);
        if (r.msg == last) ++seen;
      }
      return seen >= count;
    });
    return got;
  }

  HWND h_ = nullptr;
  unsigned long id_ = 0;
};

struct ButtonCase {
  int x_button;
  UINT down, up;
};

TEST_F(Mouse, ButtonsArriveAtTheClientPoint) {
  const ButtonCase cases[] = {{1, WM_LBUTTONDOWN, WM_LBUTTONUP},
                              {2, WM_MBUTTONDOWN, WM_MBUTTONUP},
                              {3, WM_RBUTTONDOWN, WM_RBUTTONUP}};
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.x_button);
    POINT p{30 + c.x_button, 40};  // --sync waits for a move, so each case moves
    ASSERT_EQ(run(at(p)).status, 0);
    pump_for(30);
    Recorder::clear();
    ASSERT_EQ(run("xdotool click " + std::to_string(c.x_button)).status, 0);
    std::vector<Recorded> got = wait_for(c.up);
    // Exactly the press and the release; the assertion also guards the two indexed reads below.
    ASSERT_EQ(got.size(), 2u) << Recorder::names(Recorder::messages(h_));
    EXPECT_EQ(got[0].msg, c.down);
    EXPECT_EQ(got[1].msg, c.up);
    EXPECT_EQ(got[0].hwnd, h_);
    EXPECT_EQ(got[0].lp, MAKELPARAM(p.x, p.y));
  }
}

// X reports the wheel as buttons 4 (up) and 5 (down), so one click is one step. The delta is the
// signed high word: -120 arrives as 65416 and needs the cast to short.
TEST_F(Mouse, TheWheelTurnsInStepsOf120) {
  ASSERT_EQ(run(at(POINT{50, 50})).status, 0);
  Recorder::clear();
  ASSERT_EQ(run("xdotool click 4 click 5 click 5").status, 0);
  std::vector<Recorded> got = wait_for(WM_MOUSEWHEEL, 3);
  std::vector<int> deltas;
  for (const Recorded& r : got)
    if (r.msg == WM_MOUSEWHEEL) deltas.push_back(static_cast<short>(HIWORD(r.wp)));
  EXPECT_EQ(deltas, (std::vector<int>{120, -120, -120}));
}

TEST_F(Mouse, MotionReportsTheClientPoint) {
  // Starts elsewhere, so that the next command is a real move.
  ASSERT_EQ(run(at(POINT{10, 10})).status, 0);
  pump_for(30);
  Recorder::clear();
  ASSERT_EQ(run(at(POINT{120, 77})).status, 0);
  LPARAM last = 0;
  // The server may report points on the way, so only the latest motion has to reach the target.
  EXPECT_TRUE(pump_until([&] {
    for (const Recorded& r : Recorder::log())
      if (r.hwnd == h_ && r.msg == WM_MOUSEMOVE) last = r.lp;
    return last == MAKELPARAM(120, 77);
  })) << "last motion at " << LOWORD(last) << "," << HIWORD(last);
}

TEST_F(Mouse, QuickClicksAreADoubleClickSlowOnesAreNot) {
  // Windows sends WM_LBUTTONDBLCLK only to classes with CS_DBLCLKS, hence a window of another
  // class than the fixture's.
  HWND dbl = CreateWindowExA(0, "RecorderDbl", "double", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 450, 100, 200, 150,
                             nullptr, nullptr, instance(), nullptr);
  unsigned long id = find_window("double");
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(pump_until([&] { return window_info(id).viewable; }));
  POINT p{20, 20};
  // at() converts for the fixture's window only, so the point is converted here.
  ClientToScreen(dbl, &p);
  ASSERT_EQ(run("xdotool mousemove --sync " + std::to_string(p.x) + " " + std::to_string(p.y)).status, 0);
  pump_for(30);
  struct Case {
    int delay_ms;
    UINT second_down;
  } cases[] = {{60, WM_LBUTTONDBLCLK}, {800, WM_LBUTTONDOWN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay_ms);
    // Longer than the usual double-click time of 500 ms; otherwise the last click of the 60 ms
    // case could pair with the first of the next.
    pump_for(600);  // nothing of the previous case counts
    Recorder::clear();
    ASSERT_EQ(run("xdotool click --repeat 2 --delay " + std::to_string(c.delay_ms) + " 1").status, 0);
    // Both clicks are already made when this pumps, so the time between them has to come from the
    // server's event times. A double click also ends in a second WM_LBUTTONUP, so two releases end
    // either case.
    std::vector<Recorded> got = wait_for(WM_LBUTTONUP, 2);
    std::vector<UINT> downs;
    for (const Recorded& r : got)
      if (r.hwnd == dbl && (r.msg == WM_LBUTTONDOWN || r.msg == WM_LBUTTONDBLCLK)) downs.push_back(r.msg);
    EXPECT_EQ(downs, (std::vector<UINT>{WM_LBUTTONDOWN, c.second_down})) << Recorder::names(downs);
  }
}

// A press outside our windows reaches the window holding the capture (an open drop-down
// list closes on it) and then goes on to the window under the pointer, whose click it
// is, as a click beside an open menu is.
TEST_F(Mouse, TheCaptureBringsPressesOutsideOurWindowsAndHandsTheClicksOn) {
  TempDir dir;
  std::string said = dir.file("xev.txt");
  Process other("xev -geometry 120x100+700+500 -name click-probe -event button", said, "/dev/null");
  unsigned long other_id = find_window("click-probe");
  ASSERT_NE(other_id, 0u);
  ASSERT_TRUE(pump_until([&] { return window_info(other_id).viewable; }));
  ASSERT_EQ(run(at(POINT{30, 30})).status, 0);
  pump_for(30);
  SetCapture(h_);
  pump_for(20);
  Recorder::clear();
  // On the other client's window, then on the bare desktop. The server holds the pointer
  // from a press until our queue has seen it, so the clicks are typed beside the pumping.
  Process clicks("xdotool mousemove --sync 760 550 click 1 mousemove --sync 950 50 click 3", "/dev/null",
                 "/dev/null");
  std::vector<Recorded> got = wait_for(WM_RBUTTONDOWN);
  EXPECT_EQ(clicks.wait(10000), 0);
  POINT origin{0, 0};
  ClientToScreen(h_, &origin);
  ASSERT_EQ(got.size(), 2u) << Recorder::names(Recorder::messages());
  EXPECT_EQ(got[0].msg, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(got[0].hwnd, h_);
  EXPECT_EQ(static_cast<short>(LOWORD(got[0].lp)), 760 - origin.x);
  EXPECT_EQ(static_cast<short>(HIWORD(got[0].lp)), 550 - origin.y);
  EXPECT_EQ(got[1].msg, static_cast<UINT>(WM_RBUTTONDOWN));
  EXPECT_EQ(static_cast<short>(LOWORD(got[1].lp)), 950 - origin.x);
  EXPECT_TRUE(pump_until([&] {
    std::string events = read_file(said);
    return events.find("ButtonPress") != std::string::npos && events.find("ButtonRelease") != std::string::npos;
  })) << "the other client did not get the click:\n" << read_file(said);
  EXPECT_EQ(GetCapture(), h_) << "the window keeps the capture until it lets it go";

  ReleaseCapture();
  pump_for(20);
  Recorder::clear();
  ASSERT_EQ(run("xdotool mousemove --sync 760 550 click 1").status, 0);
  pump_for(200);
  EXPECT_TRUE(Recorder::messages(nullptr, {WM_LBUTTONDOWN, WM_LBUTTONUP}).empty())
      << "without the capture the click is the other client's";
}

TEST_F(Mouse, TheSystemCursorsAreTheServersFontCursors) {
  if (run(XR_BIN_DIR "/x11_probe cursor").status == 77) GTEST_SKIP() << "x11_probe has no XFIXES to read cursors";
  // The server shows the cursor of the window under the pointer, so the pointer has to be over
  // ours.
  ASSERT_EQ(run(at(POINT{60, 60})).status, 0);
  pump_for(50);
  const struct {
    LPCSTR idc;
    int shape;
  } cases[] = {{IDC_IBEAM, XC_xterm}, {IDC_WAIT, XC_watch}, {IDC_SIZEWE, XC_sb_h_double_arrow},
               {IDC_SIZENS, XC_sb_v_double_arrow}, {IDC_CROSS, XC_crosshair}, {IDC_ARROW, XC_left_ptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    SetCursor(LoadCursorA(nullptr, c.idc));
    pump_for(30);
    std::string shown = run(XR_BIN_DIR "/x11_probe cursor").out;
    std::string font = run(XR_BIN_DIR "/x11_probe fontcursor " + std::to_string(c.shape)).out;
    // Two failed probes would both give empty text and compare equal.
    ASSERT_FALSE(shown.empty());
    // A cursor theme may animate the wait cursor: its pictures then differ from moment to
    // moment, its size and hot spot do not.
    if (c.shape == XC_watch) {
      // Keeps the size and hot spot only: "1x1 hot 0,0 sum 0" would become "1x1 hot 0,0".
      shown = shown.substr(0, shown.find(" sum"));
      font = font.substr(0, font.find(" sum"));
    }
    EXPECT_EQ(shown, font);
    pump_for(100);  // the pointer's return into our window sets the class cursor again
  }
  SetCursor(nullptr);
  pump_for(30);
  EXPECT_EQ(run(XR_BIN_DIR "/x11_probe cursor").out, "1x1 hot 0,0 sum 0\n") << "no cursor shows nothing";
}

}  // namespace
}  // namespace xrtest::x11
