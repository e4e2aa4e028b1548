// Choosing the display: XR_DISPLAY=headless or x11; unset, x11 when DISPLAY is set.
#include "display/display.h"

#include <dlfcn.h>
#include <poll.h>

#include <cstdlib>
#include <cstring>

#include "kernel/modules.h"

namespace platform {
namespace {

// Built on first use, so it does not depend on the order in which static objects are initialised.
std::unique_ptr<Display>& current() {
  static std::unique_ptr<Display> d;
  return d;
}

bool wants_x11() {
  const char* choice = std::getenv("XR_DISPLAY");
  // A non-empty XR_DISPLAY decides alone: any word but "x11" means headless, even with DISPLAY
  // set. An empty one counts as unset.
  if (choice && *choice) return std::strcmp(choice, "x11") == 0;
  const char* x = std::getenv("DISPLAY");
  return x && *x;
}

}  // namespace

bool open_display(std::string* reason) {
  if (current()) return true;
  if (!wants_x11()) {
    current() = make_headless_display();
    return true;
  }
  std::string why;
  current() = make_x11_display(&why);
  if (current()) return true;
  if (reason) *reason = why;
  return false;
}

Display& display() {
  // When x11 is wanted but cannot be opened, the headless display takes its place here, without a
  // message. Call open_display first to learn the reason.
  if (!current() && !open_display(nullptr)) current() = make_headless_display();
  return *current();
}

void set_display(std::unique_ptr<Display> d) { current() = std::move(d); }

// A display that cannot wait on another descriptor looks at it once and then waits as it
// always does.
bool Display::wait_input_or_wake(int timeout_ms, int wake) {
  if (wake >= 0) {
    pollfd p{wake, POLLIN, 0};
    if (::poll(&p, 1, 0) > 0) return true;
  }
  return wait_input(timeout_ms);
}

#ifdef PLATFORM_X11_MODULE
// The X11 display, with Xlib and the libraries it needs, is a module beside the layer,
// loaded when a program first opens it: one that never shows a window (a delivery, the
// headless display) does not load them.
std::unique_ptr<Display> make_x11_display(std::string* reason) {
  static void* module = nullptr;
  if (!module) {
    std::string path = kernel::layer_folder() + "/" PLATFORM_X11_MODULE;
    module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      if (reason) *reason = std::string("cannot load the X11 display: ") + ::dlerror();
      return nullptr;
    }
  }
  using Make = Display* (*)(std::string*);
  auto make = reinterpret_cast<Make>(::dlsym(module, "platform_x11_display"));
  if (!make) {
    if (reason) *reason = "the X11 display module lacks its entry";
    return nullptr;
  }
  return std::unique_ptr<Display>(make(reason));
}
#else
std::unique_ptr<Display> make_x11_display(std::string* reason) {
  if (reason) *reason = "this build has no X11 display";
  return nullptr;
}
#endif

}  // namespace platform
