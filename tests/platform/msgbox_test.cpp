// MessageBoxA: the answers from Enter, Escape, closing and clicks for OK and OK/Cancel,
// its text, caption and German button labels, its place and size, the disabled owner,
// and the icon and button face in a screenshot.
#include <functional>
#include <string>

#include "support/fixtures.h"
#include "support/modal_script.h"
#include "support/window_fixture.h"

using xrtest::ModalScript;
namespace t = platform::testing;

namespace {

// GetDlgItem takes this id to find the control that holds the message, as it takes IDOK or
// IDCANCEL to find a button.
constexpr int kTextId = 0xFFFF;
constexpr int kIconAt = 12;  // the icon's top left corner in the client area

class MessageBoxes : public xrtest::WindowTest {};

// Looked up afresh at each call, because the box exists only while MessageBoxA runs. Call box()
// and button() from a script's step; once the call has returned, modal_window() gives null.
HWND box() { return t::modal_window(); }
HWND button(int id) { return GetDlgItem(box(), id); }

// Holds 511 characters and the terminator; a longer text comes back cut.
std::string text_of(HWND h) {
  char buffer[512];
  GetWindowTextA(h, buffer, sizeof buffer);
  return buffer;
}

// MessageBoxA returns only when the box is closed, so each row hands its input to a ModalScript
// before the call and the step runs while the box waits. With OK alone there is nothing to cancel,
// so Escape and Alt+F4 answer IDOK too; with Cancel present they answer IDCANCEL.
TEST_F(MessageBoxes, AnswersFromKeysClosingAndClicks) {
  struct Row {
    const char* name;
    UINT type;
    ModalScript::Step step;
    int expected;
  } rows[] = {
      {"OK: Enter", MB_OK, xrtest::key(VK_RETURN), IDOK},
      {"OK: Escape", MB_OK, xrtest::key(VK_ESCAPE), IDOK},
      {"OK: Alt+F4", MB_OK, xrtest::key(VK_F4, t::alt), IDOK},
      {"OK: Space", MB_OK, xrtest::key(VK_SPACE), IDOK},
      {"OK: a click", MB_OK, [] { t::click(button(IDOK), POINT{10, 10}); }, IDOK},
      {"OK/Cancel: Enter", MB_OKCANCEL, xrtest::key(VK_RETURN), IDOK},
      {"OK/Cancel: Escape", MB_OKCANCEL, xrtest::key(VK_ESCAPE), IDCANCEL},
      {"OK/Cancel: Alt+F4", MB_OKCANCEL, xrtest::key(VK_F4, t::alt), IDCANCEL},
      {"OK/Cancel: a click on OK", MB_OKCANCEL, [] { t::click(button(IDOK), POINT{10, 10}); }, IDOK},
      {"OK/Cancel: a click on Abbrechen", MB_OKCANCEL, [] { t::click(button(IDCANCEL), POINT{10, 10}); },
       IDCANCEL},
      {"OK/Cancel: Tab, then Enter", MB_OKCANCEL,
       [] {
         // OK has the focus at first, so one Tab moves it to Abbrechen, and Enter then presses the
         // focused button instead of OK.
         t::press(VK_TAB);
         t::press(VK_RETURN);
       },
       IDCANCEL},
  };
  for (const Row& row : rows) {
    // gtest has already called SetUp once before the body; each row calls it again, and makes its
    // windows only afterwards.
    SetUp();
    HWND owner = top();
    ModalScript script({row.step});
    EXPECT_EQ(MessageBoxA(owner, "Wirklich?", "Frage", row.type), row.expected) << row.name;
  }
}

TEST_F(MessageBoxes, ShowTextCaptionAndGermanButtons) {
  struct Row {
    UINT type;
    std::vector<std::string> buttons;
  } rows[] = {{MB_OK, {"OK"}}, {MB_OKCANCEL, {"OK", "Abbrechen"}}};
  for (const Row& row : rows) {
    SetUp();
    std::vector<std::string> labels;
    // Runs inside the MessageBoxA call below and fills labels by reference; they are compared
    // after the box has gone.
    ModalScript script({[&] {
      EXPECT_EQ(text_of(box()), "Best\xE4tigung");
      EXPECT_EQ(text_of(GetDlgItem(box(), kTextId)), "L\xF6schen & weg?") << "shown as given, no prefix";
      // An MB_OK box has no IDCANCEL button, so button() gives null there and labels ends up with
      // the single entry "OK".
      for (int id : {IDOK, IDCANCEL})
        if (HWND b = button(id)) labels.push_back(text_of(b));
      EXPECT_EQ(GetFocus(), button(IDOK)) << "the first button has the focus";
      // The closing key comes last: the checks above need the box, and without the key MessageBoxA
      // would not return.
      t::press(VK_RETURN);
    }});
    MessageBoxA(nullptr, "L\xF6schen & weg?", "Best\xE4tigung", row.type | MB_ICONQUESTION);
    EXPECT_EQ(labels, row.buttons);
  }
}

TEST_F(MessageBoxes, CentredOnTheScreenWithTheOwnerDisabled) {
  HWND owner = top(0, 0, 200, 150);
  RECT r{};
  ModalScript script({[&] {
    GetWindowRect(box(), &r);
    EXPECT_EQ(GetWindow(box(), GW_OWNER), owner);
    EXPECT_FALSE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), box());
    t::press(VK_RETURN);
  }});
  EXPECT_EQ(MessageBoxA(owner, "Fertig.", "Hinweis", MB_OK), IDOK);
  // The screen counts here, not the owner, which sits at the top left corner. A box 300 wide on a
  // screen 800 wide would start at (800 - 300) / 2 = 250.
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2);
  EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_EQ(t::modal_window(), nullptr);
}

TEST_F(MessageBoxes, LongTextWrapsWithinTwoThirdsOfTheScreen) {
  std::string long_text;
  // Ten words of 6 characters and thirty of 7, spaces included: 270 characters, too many for one
  // line.
  for (int i = 0; i < 40; ++i) long_text += "Wort" + std::to_string(i) + " ";
  struct Row {
    std::string text;
    int lines;
  } rows[] = {{"Kurz.", 1}, {long_text, 3}};
  for (const Row& row : rows) {
    SetUp();
    RECT window{}, text{};
    ModalScript script({[&] {
      GetWindowRect(box(), &window);
      GetClientRect(GetDlgItem(box(), kTextId), &text);
      t::press(VK_RETURN);
    }});
    MessageBoxA(nullptr, row.text.c_str(), "Hinweis", MB_OK | MB_ICONSTOP);
    // On a screen 800 wide the limit would be 1600 / 3 + 8 = 533 + 8 = 541 pixels.
    EXPECT_LE(window.right - window.left, GetSystemMetrics(SM_CXSCREEN) * 2 / 3 + 8) << row.lines;
    // A client rectangle starts at 0, 0, so bottom is the height: 13 for the short text, 39 for
    // the three wrapped lines.
    EXPECT_EQ(text.bottom, 13 * row.lines) << "lines of the stock font";
  }
}

TEST_F(MessageBoxes, ScreenshotShowsTheIconColourAndTheButtonFace) {
  struct Row {
    UINT icon;
    POINT at;  // in the icon
    COLORREF colour;
  } rows[] = {
      {MB_ICONSTOP, {6, 16}, RGB(224, 0, 0)},
      {MB_ICONQUESTION, {6, 16}, RGB(0, 64, 192)},
      {MB_ICONEXCLAMATION, {10, 26}, RGB(255, 224, 0)},
      {MB_ICONINFORMATION, {6, 16}, RGB(0, 64, 192)},
  };
  xrtest::TempDir dir;
  for (const Row& row : rows) {
    SetUp();
    COLORREF icon = 0, face = 0;
    std::string shot = dir.file("box" + std::to_string(row.icon) + ".png");
    ModalScript script({[&] {
      // The row's point counts from the icon's corner: {6, 16} is read at 18, 28 in the box's
      // client area.
      icon = t::client_pixel(box(), kIconAt + row.at.x, kIconAt + row.at.y);
      face = t::client_pixel(button(IDOK), 5, 11);
      EXPECT_TRUE(t::save_png(box(), shot));
      t::press(VK_RETURN);
    }});
    MessageBoxA(nullptr, "Text", "Titel", MB_OK | row.icon);
    EXPECT_EQ(icon, row.colour) << row.icon;
    EXPECT_EQ(face, GetSysColor(COLOR_BTNFACE)) << row.icon;
    EXPECT_TRUE(xrtest::file_exists(shot));
  }
}

}  // namespace
