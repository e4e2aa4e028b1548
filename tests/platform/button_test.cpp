// The "Button" control: what a click, Space and BM_CLICK send to the parent for each
// style, BS_CHECKBOX never checking itself, the check and push states, the dialog codes
// and the style switch the dialog manager uses, and the pixels of push buttons and
// check boxes.
#include <functional>

#include "support/window_fixture.h"

using xrtest::Recorder;
namespace t = platform::testing;

namespace {

// The id is given to the button at creation and comes back in the low word of wParam with each
// WM_COMMAND.
constexpr int kId = 901;
constexpr int kWidth = 100;
constexpr int kHeight = 24;

class Buttons : public xrtest::WindowTest {
 protected:
  // Tests with rows call this again for each row, and `parent` then names the new window. Messages
  // recorded for an earlier parent no longer match it.
  void SetUp() override {
    xrtest::WindowTest::SetUp();
    parent = top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  }

  // For a child window the menu argument carries the control's id, hence the cast. The button is
  // run until idle before the record is cleared, so it is already painted when pixels are read,
  // and messages from its creation do not count as notifications. Without `in`, the fixture's
  // parent is used.
  HWND make(DWORD type, const char* text = "&Mit Header", HWND in = nullptr) {
    HWND b = CreateWindowExA(0, "Button", text, WS_CHILD | WS_VISIBLE | type, 10, 10, kWidth, kHeight,
                             in ? in : parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(kId)), instance(),
                             nullptr);
    t::run_until_idle();
    Recorder::clear();
    return b;
  }

  // The WM_COMMAND messages the parent received.
  std::vector<xrtest::Recorded> commands() const {
    std::vector<xrtest::Recorded> out;
    for (const auto& r : Recorder::log())
      if (r.hwnd == parent && r.msg == WM_COMMAND) out.push_back(r);
    return out;
  }

  HWND parent = nullptr;
};

enum class Action { click, click_twice, space, bm_click, released_outside, out_and_back };

// The button is 100 wide, so x = 160 lies outside it and x = 20 to 30 inside. Leaving and coming
// back with the mouse button held must still click, while letting go outside must not.
void perform(Action a, HWND b) {
  switch (a) {
    case Action::click: t::click(b, POINT{20, 12}); break;
    case Action::click_twice:
      t::click(b, POINT{20, 12});
      // The first click is fully processed before the second is made, so a box has changed its
      // state once by then.
      t::run_until_idle();
      t::click(b, POINT{25, 12});
      break;
    case Action::space:
      // Key presses go to the window with the focus, so the button needs it before Space is
      // pressed.
      SetFocus(b);
      t::press(VK_SPACE);
      break;
    case Action::bm_click: SendMessageA(b, BM_CLICK, 0, 0); break;
    case Action::released_outside:
      t::mouse_move(b, POINT{20, 12});
      t::mouse_down(b, POINT{20, 12});
      t::mouse_move(b, POINT{160, 12});
      t::mouse_up(b, POINT{160, 12});
      break;
    case Action::out_and_back:
      t::mouse_move(b, POINT{20, 12});
      t::mouse_down(b, POINT{20, 12});
      t::mouse_move(b, POINT{160, 12});
      t::mouse_move(b, POINT{30, 12});
      t::mouse_up(b, POINT{30, 12});
      break;
  }
  // Simulated input takes effect when its messages are processed; without this the caller would
  // look too early.
  t::run_until_idle();
}

TEST_F(Buttons, ClicksNotifyTheParentAndOnlyAutomaticBoxesCheckThemselves) {
  struct Row {
    const char* name;
    DWORD type;
    Action action;
    size_t clicks;
    // The state after the whole action: an automatic box clicked twice goes from unchecked to
    // checked and back, so it ends unchecked with two notifications.
    LRESULT check;
  } rows[] = {
      {"push button click", BS_PUSHBUTTON, Action::click, 1, BST_UNCHECKED},
      {"default push button Space", BS_DEFPUSHBUTTON, Action::space, 1, BST_UNCHECKED},
      {"push button BM_CLICK", BS_PUSHBUTTON, Action::bm_click, 1, BST_UNCHECKED},
      {"push button released outside", BS_PUSHBUTTON, Action::released_outside, 0, BST_UNCHECKED},
      {"push button dragged out and back", BS_PUSHBUTTON, Action::out_and_back, 1, BST_UNCHECKED},
      {"check box click", BS_CHECKBOX, Action::click, 1, BST_UNCHECKED},
      {"check box Space", BS_CHECKBOX, Action::space, 1, BST_UNCHECKED},
      {"check box BM_CLICK", BS_CHECKBOX, Action::bm_click, 1, BST_UNCHECKED},
      {"check box two clicks", BS_CHECKBOX, Action::click_twice, 2, BST_UNCHECKED},
      {"automatic check box click", BS_AUTOCHECKBOX, Action::click, 1, BST_CHECKED},
      {"automatic check box Space", BS_AUTOCHECKBOX, Action::space, 1, BST_CHECKED},
      {"automatic check box BM_CLICK", BS_AUTOCHECKBOX, Action::bm_click, 1, BST_CHECKED},
      {"automatic check box two clicks", BS_AUTOCHECKBOX, Action::click_twice, 2, BST_UNCHECKED},
      {"automatic check box released outside", BS_AUTOCHECKBOX, Action::released_outside, 0, BST_UNCHECKED},
  };
  for (const Row& row : rows) {
    SetUp();
    HWND b = make(row.type);
    perform(row.action, b);
    auto seen = commands();
    ASSERT_EQ(seen.size(), row.clicks) << row.name << ": " << Recorder::names(Recorder::messages(parent));
    for (const auto& c : seen) {
      EXPECT_EQ(c.wp, MAKEWPARAM(kId, BN_CLICKED)) << row.name;
      EXPECT_EQ(c.lp, reinterpret_cast<LPARAM>(b)) << row.name;
    }
    // A BS_CHECKBOX stays unchecked even after its notification, because changing the state is
    // left to the parent. The automatic kind has already changed it.
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), row.check) << row.name;
    EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << row.name << ": not left pushed";
    // A capture left behind would keep sending mouse input to this button after the click is over.
    EXPECT_EQ(GetCapture(), nullptr) << row.name;
  }
}

TEST_F(Buttons, AClickTakesTheFocusAndShowsThePress) {
  HWND other = child(parent, 150, 10, 50, 50);
  HWND b = make(BS_PUSHBUTTON);
  // The focus starts on another window, so finding it on the button afterwards shows that the
  // press moved it.
  SetFocus(other);
  t::mouse_move(b, POINT{20, 12});
  t::mouse_down(b, POINT{20, 12});
  t::run_until_idle();
  EXPECT_EQ(GetFocus(), b);
  // The state is compared whole, without a mask, so any additional bit would fail.
  EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0), BST_PUSHED | BST_FOCUS);
  // The corner pixel tells the two looks apart: shadow colour at the top left while pressed,
  // highlight once released.
  EXPECT_EQ(t::client_pixel(b, 0, 0), GetSysColor(COLOR_BTNSHADOW)) << "drawn sunk in";
  t::mouse_up(b, POINT{20, 12});
  t::run_until_idle();
  EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0), BST_FOCUS);
  EXPECT_EQ(t::client_pixel(b, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT)) << "raised again";
  SetFocus(other);
  EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0), 0);
}

TEST_F(Buttons, LosingTheFocusDuringSpaceCancelsTheClick) {
  HWND other = child(parent, 150, 10, 50, 50);
  HWND b = make(BS_PUSHBUTTON);
  SetFocus(b);
  t::key_down(VK_SPACE);
  t::run_until_idle();
  EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
  // The focus leaves between key down and key up. The click would come with the release, so the
  // button must drop its pushed state now, and the later key up must not notify.
  SetFocus(other);
  t::key_up(VK_SPACE);
  t::run_until_idle();
  EXPECT_TRUE(commands().empty());
  EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

TEST_F(Buttons, CheckStateIsSetWithoutNotifyingAndPushButtonsHaveNone) {
  struct Row {
    DWORD type;
    WPARAM set;
    LRESULT expected;
  } rows[] = {
      {BS_CHECKBOX, BST_CHECKED, BST_CHECKED},       {BS_CHECKBOX, BST_UNCHECKED, BST_UNCHECKED},
      {BS_AUTOCHECKBOX, BST_CHECKED, BST_CHECKED},   {BS_AUTOCHECKBOX, TRUE, BST_CHECKED},
      {BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED},   {BS_DEFPUSHBUTTON, BST_CHECKED, BST_UNCHECKED},
  };
  for (const Row& row : rows) {
    SetUp();
    HWND b = make(row.type);
    // A new box is unchecked anyway, so it is checked first; otherwise clearing it would prove
    // nothing.
    if (row.set == BST_UNCHECKED) SendMessageA(b, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(b, BM_SETCHECK, row.set, 0);
    t::run_until_idle();
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), row.expected) << row.type << " " << row.set;
    // The mask 3 keeps the check bits of the state and leaves out the pushed and focus bits.
    EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0) & 3, row.expected);
    EXPECT_TRUE(commands().empty()) << "BM_SETCHECK is no click";
  }
}

TEST_F(Buttons, DialogCodesFollowTheStyleThatBmSetStyleSwitches) {
  struct Row {
    DWORD type;
    LRESULT code;
  } rows[] = {
      {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
      {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
      {BS_CHECKBOX, DLGC_BUTTON},
      {BS_AUTOCHECKBOX, DLGC_BUTTON},
  };
  for (const Row& row : rows) {
    SetUp();
    HWND b = make(row.type);
    EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), row.code) << row.type;
  }
  SetUp();
  HWND b = make(BS_PUSHBUTTON | WS_TABSTOP);
  EXPECT_EQ(t::client_pixel(b, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
  // The dialog manager uses this message to move the default mark between buttons. TRUE asks for a
  // repaint, which the pixel checks below need.
  SendMessageA(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  t::run_until_idle();
  EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLongA(b, GWL_STYLE) & (WS_TABSTOP | WS_VISIBLE), WS_TABSTOP | WS_VISIBLE)
      << "only the type changes";
  EXPECT_EQ(t::client_pixel(b, 0, 0), GetSysColor(COLOR_WINDOWFRAME)) << "the default button's outline";
  // The outline takes the outermost pixels, so the raised edge that began at 0,0 now begins one
  // pixel further in.
  EXPECT_EQ(t::client_pixel(b, 1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(Buttons, PushButtonIsRaisedFaceWithCentredTextAndAFocusFrame) {
  HWND b = make(BS_PUSHBUTTON, "&Ok");
  EXPECT_EQ(t::client_pixel(b, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(t::client_pixel(b, kWidth - 1, kHeight - 1), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(t::client_pixel(b, kWidth - 2, kHeight - 2), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(t::client_pixel(b, 6, 12), GetSysColor(COLOR_BTNFACE));
  // The bounds start crossed over, so the first differing pixel sets both, and `ink_right` stays
  // -1 if nothing is drawn. The scan leaves out four pixels on each side, which keeps the raised
  // edge and the focus frame at 3,3 from counting as text.
  int ink_left = kWidth, ink_right = -1;
  for (int y = 4; y < kHeight - 4; ++y)
    for (int x = 4; x < kWidth - 4; ++x)
      if (t::client_pixel(b, x, y) != GetSysColor(COLOR_BTNFACE)) {
        ink_left = std::min(ink_left, x);
        ink_right = std::max(ink_right, x);
      }
  ASSERT_GE(ink_right, 0) << "the text is drawn";
  // Text from 42 to 57, for example, has its middle at 49, one pixel from 50 and within the two
  // allowed for rounding and letter shapes.
  EXPECT_LE(std::abs((ink_left + ink_right) / 2 - kWidth / 2), 2) << "and centred";
  EXPECT_EQ(t::client_pixel(b, 3, 3), GetSysColor(COLOR_BTNFACE));
  SetFocus(b);
  t::run_until_idle();
  EXPECT_EQ(t::client_pixel(b, 3, 3), GetSysColor(COLOR_BTNTEXT)) << "the focus frame";
}

// The panel handles nothing itself, so its background comes from the class brush and the default
// procedure.
LRESULT CALLBACK plain_proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

TEST_F(Buttons, CheckBoxDrawsItsBoxAndMarkOnTheParentsBackground) {
  struct Row {
    const char* name;
    // A system colour stands in for a brush as its index plus 1, because 0 means no brush. In that
    // last case the check box is expected on the button face colour.
    HBRUSH parent_brush;
    COLORREF background;
  } rows[] = {
      {"window brush", reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), GetSysColor(COLOR_WINDOW)},
      {"info brush", reinterpret_cast<HBRUSH>(COLOR_INFOBK + 1), GetSysColor(COLOR_INFOBK)},
      {"no brush", nullptr, GetSysColor(COLOR_BTNFACE)},
  };
  for (const Row& row : rows) {
    // The class is registered under the same name with a different brush in each row, so this
    // set-up must have removed the earlier registration or the assertion below fails.
    SetUp();
    WNDCLASSA wc{};
    wc.lpfnWndProc = plain_proc;
    wc.hInstance = instance();
    wc.hbrBackground = row.parent_brush;
    wc.lpszClassName = "PanelLike";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND panel = CreateWindowExA(0, "PanelLike", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, parent, nullptr,
                                 instance(), nullptr);
    HWND b = make(BS_CHECKBOX, "&Mit Header", panel);
    // The box is 13 pixels high and centred: (24 - 13) / 2 gives 5, so it covers rows 5 to 17. The
    // pixel 6,11 tested below is its centre, and 5,13 lies on the check mark.
    const int box_top = (kHeight - 13) / 2;
    EXPECT_EQ(t::client_pixel(b, kWidth - 2, 2), row.background) << row.name;
    EXPECT_EQ(t::client_pixel(b, 0, box_top), GetSysColor(COLOR_BTNSHADOW)) << row.name << ": the box's edge";
    EXPECT_EQ(t::client_pixel(b, 6, box_top + 2 + 4), GetSysColor(COLOR_WINDOW)) << row.name << ": unchecked";
    SendMessageA(b, BM_SETCHECK, BST_CHECKED, 0);
    t::run_until_idle();
    EXPECT_EQ(t::client_pixel(b, 5, box_top + 2 + 6), GetSysColor(COLOR_WINDOWTEXT)) << row.name << ": the mark";
  }
}

TEST_F(Buttons, NewTextIsPainted) {
  HWND b = make(BS_PUSHBUTTON, "");
  RECT update;
  // `make` has already painted the button, so nothing is waiting to be drawn. The update area
  // found after the new text must therefore come from that text.
  EXPECT_FALSE(GetUpdateRect(b, &update, FALSE));
  SetWindowTextA(b, "Neu");
  EXPECT_TRUE(GetUpdateRect(b, &update, FALSE)) << "WM_SETTEXT repaints";
  char text[16];
  GetWindowTextA(b, text, sizeof text);
  EXPECT_STREQ(text, "Neu");
  t::run_until_idle();
  bool ink = false;
  // One row through the middle of the button is enough, and the search stops at the first pixel
  // that is not the face colour. The button began without text, so such a pixel comes from the new
  // one.
  for (int x = 30; x < 70 && !ink; ++x) ink = t::client_pixel(b, x, 12) != GetSysColor(COLOR_BTNFACE);
  EXPECT_TRUE(ink);
}

}  // namespace
