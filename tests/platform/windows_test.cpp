// Classes and windows: registration per instance without regard to case, the creation
// and destruction sequences, a creation refused by WM_CREATE, the errors of refusals, the
// stored attributes, subclassing through GWLP_WNDPROC with CallWindowProcA, and extreme
// geometry.
#include <functional>

#include "support/window_fixture.h"

using xrtest::Recorder;

namespace {

// Drives the Win32 class and window calls and judges them by three things: what they return, the
// error GetLastError gives, and the messages the Recorder has logged. Most tests make their
// windows with top() and child(), act on them, and read the outcome back through a second call
// such as GetWindowRect or GetWindowPlacement. The log is shared by the recording windows, so a
// test clears it after creation when only later messages count, and filters by handle when it
// needs one window's.
class Windows : public xrtest::WindowTest {};

// Leaves every message to DefWindowProcA, so windows of a class with this procedure add nothing to
// the Recorder's log.
LRESULT CALLBACK plain_proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

TEST_F(Windows, ClassNamesAreCaseBlindPerInstance) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = plain_proc;
  wc.hInstance = instance();
  wc.lpszClassName = "Pane";
  ASSERT_NE(RegisterClassA(&wc), 0);
  // Differs from "Pane" only in case while the instance is the same, so this registration must
  // collide with the first.
  wc.lpszClassName = "PANE";
  EXPECT_EQ(RegisterClassA(&wc), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  // The name stays "PANE" and only the instance changes: a class is found by name and instance
  // together.
  wc.hInstance = reinterpret_cast<HINSTANCE>(0x7777);
  EXPECT_NE(RegisterClassA(&wc), 0) << "another instance may use the name";
  // A third spelling still finds the class. The window stays open, which is what makes the
  // UnregisterClassA below fail.
  EXPECT_NE(CreateWindowExA(0, "pane", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, instance(), nullptr), nullptr);
  EXPECT_FALSE(UnregisterClassA("pane", instance())) << "a class with windows stays";
  // The handle of the "pane" window was not kept, so the test ends with a reset instead of
  // DestroyWindow.
  platform::testing::reset_window_system();
}

TEST_F(Windows, CreationAndDestructionSequences) {
  HWND parent = top(0, 0, 200, 100, WS_POPUP);
  HWND kid = child(parent, 0, 0, 50, 50);
  // A visible child: its size restored and its place in the parent, then shown.
  EXPECT_TRUE(Recorder::sequence(kid, {{WM_NCCREATE},
                                       {WM_CREATE},
                                       {WM_SIZE, SIZE_RESTORED, MAKELPARAM(50, 50)},
                                       {WM_MOVE, 0, MAKELPARAM(0, 0)},
                                       {WM_SHOWWINDOW, TRUE, 0}}));
  // Drops the creation messages, so the log holds only what destroying the parent causes.
  Recorder::clear();
  DestroyWindow(parent);
  std::vector<std::pair<HWND, UINT>> order;
  for (auto& r : Recorder::log())
    if (r.msg == WM_DESTROY || r.msg == WM_NCDESTROY) order.push_back({r.hwnd, r.msg});
  // WM_DESTROY travels down, parent first, while the children still exist; WM_NCDESTROY comes back
  // up, so the child is finished before its parent.
  std::vector<std::pair<HWND, UINT>> want{
      {parent, WM_DESTROY}, {kid, WM_DESTROY}, {kid, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
  EXPECT_EQ(order, want);
  EXPECT_FALSE(IsWindow(parent));
  EXPECT_FALSE(IsWindow(kid));
}

TEST_F(Windows, MinusOneFromCreateFailsTheCreation) {
  // Must be set before top(), because WM_CREATE is sent while CreateWindowExA is still running.
  Recorder::answer(WM_CREATE, -1);
  HWND h = top();
  EXPECT_EQ(h, nullptr);
  // Reads the messages of all windows, since the failed creation leaves no handle to filter by.
  // WM_NCDESTROY among them shows that the half-made window was taken down again.
  auto seen = Recorder::messages();
  EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<UINT>(WM_NCDESTROY)), seen.end())
      << Recorder::names(seen);
}

TEST_F(Windows, UnknownClassFails) {
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance(), nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

// Each refusal sets the platform's error for its reason.
TEST_F(Windows, RefusalsSayWhy) {
  // Serves the two rows about extra bytes and also keeps the class "Recorder" in use, without
  // which the UnregisterClassA row would succeed.
  HWND h = top();
  // Each function makes its call only when the loop runs it, and turns the call's failure value
  // into true. For the extra bytes 0 can also be a stored value, so there the error code is what
  // proves the refusal.
  const struct {
    const char* name;
    std::function<bool()> refused;
    DWORD error;
  } rows[] = {
      {"a child without a parent",
       [] {
         return !CreateWindowExA(0, "Recorder", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, instance(), nullptr);
       },
       ERROR_TLW_WITH_WSCHILD},
      {"reading past the extra bytes", [h] { return GetWindowLongPtrA(h, 64) == 0; }, ERROR_INVALID_INDEX},
      {"writing past the extra bytes", [h] { return SetWindowLongPtrA(h, 64, 1) == 0; }, ERROR_INVALID_INDEX},
      {"a class that has windows", [] { return !UnregisterClassA("Recorder", instance()); }, ERROR_CLASS_HAS_WINDOWS},
      {"a menu that is none", [] { return !DestroyMenu(reinterpret_cast<HMENU>(0x4001)); }, ERROR_INVALID_MENU_HANDLE},
  };
  for (const auto& row : rows) {
    // Cleared for each row, or an error left by the row before could pass for this one's: two
    // neighbouring rows expect ERROR_INVALID_INDEX.
    SetLastError(0);
    EXPECT_TRUE(row.refused()) << row.name;
    EXPECT_EQ(GetLastError(), row.error) << row.name;
  }
}

// Kept outside the test because a window procedure is a plain function and cannot capture it. It
// must be set before subclass_proc gets a message it passes on.
WNDPROC g_previous = nullptr;
// Answers WM_USER + 7 itself and passes the rest on. CallWindowProcA is used rather than a direct
// call, since a WNDPROC read from a window may be a handle and not an address.
LRESULT CALLBACK subclass_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 7) return 7;
  return CallWindowProcA(g_previous, h, m, w, l);
}

TEST_F(Windows, SubclassingChainsToThePreviousProcedure) {
  HWND h = top();
  // The return value is the procedure being replaced, which subclass_proc needs to continue the
  // chain.
  g_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass_proc)));
  EXPECT_EQ(g_previous, &Recorder::proc);
  Recorder::clear();
  EXPECT_EQ(SendMessageA(h, WM_USER + 7, 0, 0), 7);
  SendMessageA(h, WM_USER + 8, 0, 0);
  // WM_USER + 7 ended in the subclass, so the Recorder's procedure saw only WM_USER + 8.
  EXPECT_EQ(Recorder::messages(h), std::vector<UINT>{WM_USER + 8});
}

TEST_F(Windows, AttributesAndText) {
  HWND parent = top(0, 0, 200, 100, WS_POPUP | WS_VISIBLE);
  HWND kid = child(parent, 5, 6, 30, 40, WS_CHILD | WS_VISIBLE, 901);
  EXPECT_EQ(GetParent(kid), parent);
  EXPECT_EQ(GetDlgItem(parent, 901), kid);
  EXPECT_EQ(GetDlgCtrlID(kid), 901);
  SetWindowLongPtrA(kid, GWLP_USERDATA, 1234);
  EXPECT_EQ(GetWindowLongPtrA(kid, GWLP_USERDATA), 1234);
  SetWindowTextA(parent, "Depeschenhaus");
  char buf[8];
  // Eight bytes hold seven characters and the closing NUL, so the copy is cut to "Depesch" while
  // the stored text keeps its 13 characters.
  EXPECT_EQ(GetWindowTextA(parent, buf, sizeof buf), 7);
  EXPECT_STREQ(buf, "Depesch");
  EXPECT_EQ(GetWindowTextLengthA(parent), 13);
  RECT r;
  GetWindowRect(kid, &r);
  // The parent is a frameless popup at 0, 0, so the child's screen position equals its position in
  // the parent.
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 6);
}

TEST_F(Windows, FrameMetricsShapeTheClientArea) {
  // For a window of 100 by 80, WS_OVERLAPPEDWINDOW must leave a client area of 92 by 53: 100 - 8
  // and 80 - 27. The 19 counts only in the height and only in the rows with a caption.
  struct Row {
    DWORD style;
    int dx, dy;  // window size minus client size
  } rows[] = {
      {WS_POPUP, 0, 0},
      {WS_CHILD | WS_BORDER, 2, 2},
      {WS_POPUP | WS_CAPTION, 6, 6 + 19},
      {WS_OVERLAPPEDWINDOW, 8, 8 + 19},
      {WS_POPUP | WS_BORDER | WS_VSCROLL, 2, 2},  // the bar shows only with a range
  };
  HWND parent = top(0, 0, 400, 300, WS_POPUP | WS_VISIBLE);
  for (const Row& row : rows) {
    HWND h = (row.style & WS_CHILD) ? child(parent, 0, 0, 100, 80, row.style)
                                    : CreateWindowExA(0, "Recorder", "", row.style, 0, 0, 100, 80, nullptr, nullptr,
                                                      instance(), nullptr);
    RECT c;
    GetClientRect(h, &c);
    EXPECT_EQ(100 - c.right, row.dx) << std::hex << row.style;
    EXPECT_EQ(80 - c.bottom, row.dy) << std::hex << row.style;
  }
}

TEST_F(Windows, PlacementRoundTripAndMaximise) {
  HWND h = top(20, 20, 700, 400);
  WINDOWPLACEMENT p{};
  p.length = sizeof p;
  ASSERT_TRUE(GetWindowPlacement(h, &p));
  EXPECT_EQ(p.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
  EXPECT_EQ(p.rcNormalPosition.right, 720);
  // The flag concerns restoring from the minimised state. With showCmd still SW_SHOWNORMAL the
  // window must take the normal rectangle, 500 - 20 = 480 wide and 400 - 20 = 380 high.
  p.flags = WPF_RESTORETOMAXIMIZED;
  p.rcNormalPosition = RECT{20, 20, 500, 400};
  ASSERT_TRUE(SetWindowPlacement(h, &p));
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r.right - r.left, 480);
  EXPECT_EQ(r.bottom - r.top, 380);
  p.showCmd = SW_SHOWMAXIMIZED;
  SetWindowPlacement(h, &p);
  GetWindowRect(h, &r);
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXSCREEN));
  WINDOWPLACEMENT q{};
  q.length = sizeof q;
  GetWindowPlacement(h, &q);
  EXPECT_EQ(q.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  // Maximising changes the window's size but not the stored normal rectangle, so the right edge is
  // still the 500 set before.
  EXPECT_EQ(q.rcNormalPosition.right, 500);
  q.length = 0;
  EXPECT_FALSE(GetWindowPlacement(h, &q)) << "the length must be set";
}

TEST_F(Windows, AChildMovedWhileHiddenIsShownWhereItWasPut) {
  HWND parent = top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  HWND kid = child(parent, 10, 10, 50, 50, WS_CHILD);
  // The move happens while the child is hidden; showing it must neither lose the new rectangle nor
  // bring back 10, 10.
  MoveWindow(kid, 100, 60, 80, 30, TRUE);
  ShowWindow(kid, SW_SHOW);
  RECT r;
  GetWindowRect(kid, &r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 60);
  EXPECT_EQ(r.right - r.left, 80);
  EXPECT_EQ(r.bottom - r.top, 30);
}

// Positions and sizes from anywhere in the int range, as a hostile settings file hands
// them to the placement: the window is held to +-2^24 and 2^24 pixels, it paints, and no
// sum of its coordinates leaves an int (the sanitizer build checks that).
TEST_F(Windows, ExtremePositionsAndSizesAreHeld) {
  // The minimum is written as a subtraction because 2147483648 does not fit an int before the
  // minus sign applies.
  constexpr int kMax = 2147483647, kMin = -2147483647 - 1, kHeld = 1 << 24;
  struct Row {
    const char* label;
    int x, y, cx, cy;
  };
  const Row rows[] = {
      {"far right and down, widest", kMax, kMax, kMax, kMax},
      {"far left and up, widest", kMin, kMin, kMax, kMax},
      {"negative sizes", 10, 10, kMin, -1},
      {"wider than any framebuffer", 0, 0, 100000, 100000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    HWND h = top(row.x, row.y, row.cx, row.cy, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND kid = child(h, row.x, row.y, row.cx, row.cy);
    ASSERT_TRUE(h && kid);
    for (HWND w : {h, kid}) {
      MoveWindow(w, row.x, row.y, row.cx, row.cy, TRUE);
      RECT r{};
      GetWindowRect(w, &r);
      // On the screen a child adds its parent's position to its own.
      EXPECT_GE(r.left, -2 * kHeld - 100);
      // The farthest case is a parent at 2^24 with a child at 2^24 inside it that is 2^24 wide,
      // three times kHeld in all; the 100 is slack.
      EXPECT_LE(r.right, 3 * kHeld + 100);
      EXPECT_LE(r.right - r.left, kHeld);
      EXPECT_LE(r.bottom - r.top, kHeld);
    }
    WINDOWPLACEMENT p{};
    p.length = sizeof p;
    p.showCmd = SW_SHOWNORMAL;
    // The width of this rectangle is 2^32 - 1, more than an int holds, so its edges have to be
    // limited before they are subtracted.
    p.rcNormalPosition = RECT{kMin, kMin, kMax, kMax};
    EXPECT_TRUE(SetWindowPlacement(h, &p));
    ASSERT_TRUE(GetWindowPlacement(h, &p));
    EXPECT_EQ(p.rcNormalPosition.left, -kHeld);
    EXPECT_LE(p.rcNormalPosition.right - p.rcNormalPosition.left, kHeld);
    // Back at the origin but with the row's size, so that painting is tried at that size too.
    MoveWindow(h, 0, 0, row.cx, row.cy, TRUE);
    UpdateWindow(h);
    platform::testing::run_until_idle();
    DestroyWindow(h);
  }
}

}  // namespace
