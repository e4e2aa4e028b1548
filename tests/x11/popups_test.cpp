// Pop-ups on the X server: a combo box's drop-down list is an override-redirect window at
// its screen rectangle, a click on one of its items chooses it, and a click anywhere
// else - another client's window or the bare desktop - closes it.
#include <functional>
#include <string>

#include "x11_harness.h"

namespace xrtest::x11 {
namespace {

class Popups : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    parent_ = window("with a combo box", 100, 100, 320, 240);
    combo_ = CreateWindowExA(0, "Combobox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_HASSTRINGS, 20, 20,
                             200, 150, parent_, reinterpret_cast<HMENU>(7), instance(), nullptr);
    ASSERT_NE(combo_, nullptr);
    for (const char* item : {"Posteingang", "Postausgang", "Archiv"})
      SendMessageA(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessageA(combo_, CB_SETCURSEL, 0, 0);
    parent_id_ = find_window("with a combo box");
    ASSERT_NE(parent_id_, 0u);
    pump_for(50);
  }

  void TearDown() override {
    platform::testing::set_wait_hook(nullptr);
    X11Test::TearDown();
  }

  static void click_screen(POINT p) {
    ASSERT_EQ(run("xdotool mousemove --sync " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1").status,
              0);
  }

  bool dropped() const { return SendMessageA(combo_, CB_GETDROPPEDSTATE, 0, 0) != 0; }

  // Clicks the field; once the list shows, `while_open` runs with the list's X window.
  // The list runs no loop of its own: the test's pumping serves it until it has closed,
  // or closes it and fails after 10 seconds.
  void click_field_then(const std::function<void(unsigned long list)>& while_open) {
    RECT field;
    GetWindowRect(combo_, &field);
    click_screen(POINT{field.left + 30, field.top + 8});
    ASSERT_TRUE(pump_until([&] { return dropped(); })) << "the list did not open";
    Output r = run("xdotool search --onlyvisible --class ComboLBox");
    while_open(r.status == 0 ? std::strtoul(r.out.c_str(), nullptr, 10) : 0);
    if (!pump_until([&] { return !dropped(); }, 10000)) {
      ADD_FAILURE() << "the list stayed open";
      SendMessageA(combo_, CB_SHOWDROPDOWN, FALSE, 0);
    }
  }

  HWND parent_ = nullptr, combo_ = nullptr;
  unsigned long parent_id_ = 0;
};

TEST_F(Popups, TheDropDownListIsAnOverrideRedirectWindowBelowTheField) {
  RECT field;
  GetWindowRect(combo_, &field);
  WindowInfo info;
  click_field_then([&](unsigned long list) {
    info = window_info(list);
    click_screen(POINT{950, 80});
  });
  ASSERT_TRUE(info.ok);
  EXPECT_TRUE(info.viewable);
  EXPECT_TRUE(info.override_redirect);
  EXPECT_EQ(info.x, field.left);
  EXPECT_EQ(info.y, field.bottom);
  EXPECT_EQ(info.width, field.right - field.left);
}

TEST_F(Popups, AClickOnAnItemChoosesIt) {
  unsigned long shown = 0;
  click_field_then([&](unsigned long list) {
    shown = list;
    WindowInfo info = window_info(list);
    int row = (info.height - 2) / 3;
    click_screen(POINT{info.x + 20, info.y + 1 + row * 2 + row / 2});  // the third item
  });
  EXPECT_EQ(SendMessageA(combo_, CB_GETCURSEL, 0, 0), 2);
  ASSERT_NE(shown, 0u);
  EXPECT_TRUE(pump_until([&] { return !window_info(shown).viewable; }));
}

TEST_F(Popups, AClickElsewhereClosesTheList) {
  ForeignWindow other(650, 450, 150, 120);
  ASSERT_NE(other.id(), 0u);
  const POINT elsewhere[] = {{700, 500}, {950, 80}};  // another client's window, the desktop
  for (POINT p : elsewhere) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    unsigned long shown = 0;
    click_field_then([&](unsigned long list) {
      shown = list;
      click_screen(p);
    });
    EXPECT_EQ(SendMessageA(combo_, CB_GETCURSEL, 0, 0), 0) << "nothing chosen";
    ASSERT_NE(shown, 0u);
    EXPECT_TRUE(pump_until([&] { return !window_info(shown).viewable; }));
  }
}

}  // namespace
}  // namespace xrtest::x11
