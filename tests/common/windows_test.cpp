// The message centre's window routines: the error and confirmation boxes with their
// captions, icons, buttons and answers, CentreWindow's rounding toward zero on the
// layer's desktop, and InvalidateClient leading to a paint with erasing.
#include <string>

#include "common/windows.h"
#include "support/modal_script.h"
#include "support/window_fixture.h"

using xrtest::ModalScript;
using xrtest::Recorder;
namespace t = platform::testing;

namespace {

// These tests call the window routines on real windows and check what a user would see. A message
// box blocks its caller, so a ModalScript is set up first; its step, built by look_then, records
// the open box in a BoxSeen and then gives the answer that lets the call return. Centring is
// checked against worked positions, and repainting through the update rectangle and the messages
// the Recorder has kept.
constexpr int kTextId = 0xFFFF;  // the message box's text

class WindowRoutines : public xrtest::WindowTest {};

// The buffer of 300 holds the longest Str255 text, 255 characters and a NUL, without cutting it.
std::string text_of(HWND h) {
  char buffer[300];
  GetWindowTextA(h, buffer, sizeof buffer);
  return buffer;
}

// What a step saw while the box was open. owner_enabled starts as true, the opposite of what a
// modal box should leave, so a step that never ran cannot pass for a disabled owner.
struct BoxSeen {
  std::string caption, text;
  bool has_cancel = false;
  COLORREF icon = 0;
  bool owner_enabled = true;
};

ModalScript::Step look_then(BoxSeen& seen, HWND owner, ModalScript::Step answer) {
  // seen is captured by reference and must outlive the script; owner and answer are copied into
  // the step.
  return [&seen, owner, answer] {
    HWND box = t::modal_window();
    seen.caption = text_of(box);
    seen.text = text_of(GetDlgItem(box, kTextId));
    seen.has_cancel = GetDlgItem(box, IDCANCEL) != nullptr;
    // One pixel, at (18, 28) in the client area, stands for the whole icon: its colour tells the
    // stop icon from the question icon.
    seen.icon = t::client_pixel(box, 12 + 6, 12 + 16);
    seen.owner_enabled = IsWindowEnabled(owner);
    // The answer comes last because it may close the box, and its controls could then no longer be
    // read.
    answer();
  };
}

TEST_F(WindowRoutines, ErrorBoxShowsTheTextUnderFehlerWithTheStopIcon) {
  HWND owner = top();
  std::string longest(255, 'x');
  // Different first and last characters show a text cut or shifted at either end.
  longest.front() = 'A';
  longest.back() = 'Z';
  BoxSeen seen;
  {
    // The script has to exist before ErrorBox is called, since that call does not return until the
    // box is answered.
    ModalScript script({look_then(seen, owner, xrtest::key(VK_RETURN))});
    ErrorBox(owner, Str255(longest));
  }
  EXPECT_EQ(seen.caption, "Fehler");
  EXPECT_EQ(seen.text, longest) << "every one of the 255 characters";
  EXPECT_FALSE(seen.has_cancel);
  EXPECT_EQ(seen.icon, RGB(224, 0, 0));
  EXPECT_FALSE(seen.owner_enabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(WindowRoutines, ConfirmBoxIsTrueOnlyForOk) {
  struct Row {
    const char* name;
    ModalScript::Step answer;
    BOOL expected;
  } rows[] = {
      {"Enter", xrtest::key(VK_RETURN), TRUE},
      {"a click on OK", [] { t::click(GetDlgItem(t::modal_window(), IDOK), POINT{5, 5}); }, TRUE},
      {"Escape", xrtest::key(VK_ESCAPE), FALSE},
      {"closing", xrtest::key(VK_F4, t::alt), FALSE},
      {"a click on Abbrechen", [] { t::click(GetDlgItem(t::modal_window(), IDCANCEL), POINT{5, 5}); }, FALSE},
      {"no answer: the loop ends", [] { PostQuitMessage(0); }, FALSE},
  };
  for (const Row& row : rows) {
    // SetUp runs again for each row, in addition to the call googletest makes before the test
    // body, and the owner window is then made anew.
    SetUp();
    HWND owner = top();
    BoxSeen seen;
    ModalScript script({look_then(seen, owner, row.answer)});
    // The text is Windows-1252, with \xF6 for the o umlaut. The escape ends there because the next
    // letter, s, is not a hex digit.
    EXPECT_EQ(ConfirmBox(owner, "Nachricht l\xF6schen?"), row.expected) << row.name;
    EXPECT_EQ(seen.caption, "Best\xE4tigung") << row.name;
    EXPECT_EQ(seen.text, "Nachricht l\xF6schen?") << row.name;
    EXPECT_TRUE(seen.has_cancel) << row.name;
    EXPECT_EQ(seen.icon, RGB(0, 64, 192)) << row.name << ": the question icon";
  }
}

TEST_F(WindowRoutines, CentreWindowRoundsTowardZeroAndKeepsSizeAndZOrder) {
  // The expected positions below hold only for a desktop of 1024 by 768, so any other size stops
  // the test here.
  ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  struct Row {
    int width, height;
    POINT from;
    POINT expected;
  } rows[] = {
      {200, 100, {5, 5}, {412, 334}},
      {201, 101, {700, 600}, {411, 333}},
      {1024, 768, {-50, 10}, {0, 0}},
      {1025, 769, {3, 3}, {0, 0}},          // -0.5 becomes 0, not -1
      {1100, 800, {0, 0}, {-38, -16}},
  };
  for (const Row& row : rows) {
    SetUp();
    HWND w = top(row.from.x, row.from.y, row.width, row.height);
    // Made after w, this window lies above it; a move that also raised w would put w first.
    HWND above = top(0, 0, 50, 50);
    CentreWindow(w);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, row.expected.x) << row.width;
    EXPECT_EQ(r.top, row.expected.y) << row.width;
    EXPECT_EQ(r.right - r.left, row.width);
    EXPECT_EQ(r.bottom - r.top, row.height);
    EXPECT_EQ(GetWindow(w, GW_HWNDFIRST), above) << "the z-order is kept";
  }
}

TEST_F(WindowRoutines, InvalidateClientPaintsTheWholeClientAreaWithErasing) {
  HWND w = top(10, 10, 300, 200);
  // The paints due from creating the window are handled first and then forgotten, so that what is
  // recorded later comes from InvalidateClient alone.
  t::run_until_idle();
  Recorder::clear();
  InvalidateClient(w);
  RECT update, client;
  // FALSE asks for the rectangle without erasing, which leaves the erase to the paint that
  // follows.
  ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
  GetClientRect(w, &client);
  EXPECT_EQ(std::vector<LONG>({update.left, update.top, update.right, update.bottom}),
            std::vector<LONG>({client.left, client.top, client.right, client.bottom}));
  t::run_until_idle();
  // WM_PAINT comes first because the background is erased from within its handling, when painting
  // begins. Without the erase flag on the invalidation, WM_ERASEBKGND would be absent.
  auto seen = Recorder::messages(w, {WM_PAINT, WM_ERASEBKGND});
  EXPECT_EQ(seen, (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND})) << Recorder::names(seen);
}

}  // namespace
