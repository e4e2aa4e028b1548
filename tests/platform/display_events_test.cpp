// What the window system tells the display and takes from it: a visible window's change
// of show state reaches the display (so a window manager can maximise it), and a focus
// taken by another program closes an open drop-down list.
#include <vector>

#include "display/display.h"
#include "support/window_fixture.h"
#include "user/input.h"

namespace t = platform::testing;

namespace {

// The headless display, noting the show commands it is given.
class NotingDisplay final : public platform::Display {
 public:
  explicit NotingDisplay(std::vector<int>* shows) : m_shows(shows) {}
  std::string_view name() const override { return "noting"; }
  SIZE desktop_size() const override { return SIZE{1024, 768}; }
  void create_window(const platform::TopLevel&, platform::Surface&) override {}
  void destroy_window(HWND) override {}
  void show_window(HWND, bool show, int command) override { m_shows->push_back(show ? command : SW_HIDE); }
  void move_window(HWND, const RECT&, const RECT&) override {}
  void set_title(HWND, std::string_view) override {}
  void set_icon(HWND, const ICONIMAGEA*) override {}
  void set_cursor(HCURSOR) override {}
  void set_focus(HWND) override {}
  void set_capture(HWND, bool) override {}
  void present(HWND, const platform::Surface&, const RECT&) override {}
  bool wait_input(int) override { return false; }

 private:
  std::vector<int>* m_shows;
};

class DisplayEvents : public xrtest::WindowTest {
 protected:
  void TearDown() override {
    xrtest::WindowTest::TearDown();
    platform::set_display(platform::make_headless_display());
  }
};

TEST_F(DisplayEvents, ShowStateChangesOfAVisibleWindowReachTheDisplay) {
  std::vector<int> shows;
  platform::set_display(std::make_unique<NotingDisplay>(&shows));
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
  bool was_open = false;
  t::set_wait_hook([&] {
    if (!t::modal_window()) return;
    was_open = true;
    platform::input::Event e;
    e.kind = platform::input::Event::focus_out;
    e.window = h;
    platform::input::push(e);
  });
  t::press(VK_DOWN, t::alt);
  t::run_until_idle();
  t::set_wait_hook(nullptr);
  EXPECT_TRUE(was_open);
  EXPECT_EQ(t::modal_window(), nullptr);
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
}

}  // namespace
