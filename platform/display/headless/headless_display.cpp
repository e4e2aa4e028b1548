// The headless display: a 1024 x 768 virtual desktop whose windows live only as
// surfaces in memory. It has no input of its own; tests inject it. Nothing but a timer
// or a change of a watched folder can happen while it waits: the time until the timer
// passes at once, and a change is waited for in real time.
#include <poll.h>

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
  // A watched folder may still change when nothing else can happen; a loop that waits
  // longer than that for a change is taken to wait for nothing.
  bool wait_input_or_wake(int timeout_ms, int wake) override {
    if (wake < 0) return wait_input(timeout_ms);
    pollfd p{wake, POLLIN, 0};
    if (::poll(&p, 1, timeout_ms < 0 ? LongestChangeWait : 0) > 0) return true;
    return timeout_ms >= 0 && wait_input(timeout_ms);
  }

 private:
  static constexpr int LongestChangeWait = 30000;
};

}  // namespace

std::unique_ptr<Display> make_headless_display() { return std::make_unique<HeadlessDisplay>(); }

}  // namespace platform
