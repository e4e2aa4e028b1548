// The headless display: a 1024 x 768 virtual desktop whose windows live only as
// surfaces in memory. It has no input of its own; tests inject it. Nothing but a timer
// can happen while it waits, so the time until the timer passes at once.
#include "display/display.h"
#include "kernel/clock.h"

namespace platform {
namespace {

class HeadlessDisplay final : public Display {
 public:
  std::string_view name() const override { return "headless"; }
  SIZE desktop_size() const override { return SIZE{1024, 768}; }
  void create_window(const TopLevel&, Surface&) override {}
  void destroy_window(HWND) override {}
  void show_window(HWND, bool, const Showing&) override {}
  void move_window(HWND, const RECT&, const RECT&) override {}
  void set_title(HWND, std::string_view) override {}
  void set_icon(HWND, const ICONIMAGEA*) override {}
  void set_cursor(HCURSOR) override {}
  void set_focus(HWND) override {}
  void set_capture(HWND, bool) override {}
  void present(HWND, const Surface&, const RECT&) override {}
  bool wait_input(int timeout_ms) override {
    if (timeout_ms < 0) return false;
    kernel::skip_clock(static_cast<DWORD>(timeout_ms));
    return true;
  }
};

}  // namespace

std::unique_ptr<Display> make_headless_display() { return std::make_unique<HeadlessDisplay>(); }

}  // namespace platform
