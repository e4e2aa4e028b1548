// Test support for the x11 display: running the X tools (xdotool, xwininfo, xprop, xwd)
// with time limits, reading what they report, pumping the layer's queue until something
// holds, and the fixture every X11 test uses. The tests run under the server that
// run_under_xvfb.sh started; nothing here talks Xlib.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/window_fixture.h"

namespace xrtest::x11 {

// ---- processes
struct Output {
  int status = -1;  // exit status, or -1 when the command could not run or timed out
  std::string out;
};
// Runs a shell command with a time limit (seconds); stdout is returned.
Output run(const std::string& command, int seconds = 10);
std::string hex(unsigned long id);  // "0x..." as the X tools print and accept

// A program running beside the test, its output going to files; killed when the object
// goes unless it has ended.
class Process {
 public:
  // `command` runs through /bin/sh; stdout and stderr go to the files named.
  Process(const std::string& command, const std::string& out_file, const std::string& err_file);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  // Waits for the end while pumping our queue; the exit status, or -1 after the time.
  int wait(int milliseconds);
  int pid() const { return pid_; }

 private:
  int pid_ = -1;
};

// ---- the layer's queue
// Dispatches everything queued and presents the surfaces, until `done` holds or the time
// is up; returns `done()`.
bool pump_until(const std::function<bool()>& done, int milliseconds = 5000);
void pump_for(int milliseconds);

// ---- what the server knows about a window
unsigned long find_window(const std::string& exact_title, int milliseconds = 5000);  // 0 when none
struct WindowInfo {
  bool ok = false;
  int x = 0, y = 0, width = 0, height = 0;  // absolute upper-left and size
  bool override_redirect = false;
  bool viewable = false;
};
WindowInfo window_info(unsigned long id);
std::string property(unsigned long id, const std::string& name);  // xprop's line, "" when unset
unsigned long focused_window();                                    // xdotool getwindowfocus

// ---- screenshots
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
// The window's contents as the server has them (xwd), false when it cannot be read.
bool screenshot(unsigned long id, Picture* out);

// A PNG file's pixels (8-bit RGB or RGBA), false when it cannot be read.
bool read_png(const std::string& path, Picture* out);

// ---- helper clients
// A window of another client (xlogo) at a place of the screen; gone with the object.
class ForeignWindow {
 public:
  ForeignWindow(int x, int y, int width, int height);
  ~ForeignWindow();
  unsigned long id() const { return id_; }
  // Ends the other client and waits until its window is gone, without pumping our queue.
  void close();

 private:
  int pid_ = -1;
  unsigned long id_ = 0;
};

// The small window manager of x11_probe, running while the object lives. With
// `take_focus` it offers the focus with WM_TAKE_FOCUS to the clients that take part in it.
class WindowManager {
 public:
  explicit WindowManager(bool take_focus = false);
  ~WindowManager();
  bool running() const { return pid_ > 0; }
  // Moves a managed window the way a user's drag would (client position in root coordinates).
  void move(unsigned long client, int x, int y);
  // Asks the window to close as a close box would (WM_DELETE_WINDOW).
  static void close(unsigned long client);

 private:
  int pid_ = -1;
  int commands_ = -1;  // the manager's stdin
};

// Window managers from Debian, as people use them, each with its packaged settings.
enum class Wm { openbox, fluxbox, icewm, xfwm4 };
const char* wm_name(Wm wm);  // "Openbox", as a test's name may carry it
inline void PrintTo(Wm wm, std::ostream* os) { *os << wm_name(wm); }

// One of them, running while the object lives, with settings folders of its own; running()
// is false when it is not installed (scripts/deps installs them) or did not come up.
class DesktopManager {
 public:
  explicit DesktopManager(Wm wm);
  ~DesktopManager();
  DesktopManager(const DesktopManager&) = delete;
  DesktopManager& operator=(const DesktopManager&) = delete;
  bool running() const { return pid_ > 0; }
  Wm wm() const { return wm_; }

 private:
  Wm wm_;
  int pid_ = -1;  // leads a process group: xfwm4 runs with a message bus of its own
  std::string home_;
};

class Openbox : public DesktopManager {
 public:
  Openbox() : DesktopManager(Wm::openbox) {}
};

// ---- the fixture
class X11Test : public xrtest::WindowTest {
 protected:
  void SetUp() override;
  // A top-level window of the recording class with the title given.
  HWND window(const char* title, int x, int y, int w, int h, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
              HWND owner = nullptr, DWORD ex_style = 0);
};

}  // namespace xrtest::x11
