// The display behind the window system: it shows top-level windows and their surfaces and
// feeds native input into the hardware input queue. Two displays exist, headless and x11;
// which one is chosen on first use: XR_DISPLAY=headless|x11, else x11 when DISPLAY is set.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "gdi/surface.h"
#include "platform/win32.h"

namespace platform {

struct TopLevel {
  HWND hwnd = nullptr;
  HWND owner = nullptr;       // dialogs and message boxes are transient for it
  RECT rect{};                // whole window rectangle, screen coordinates
  RECT client{};              // the part of the surface the display shows as its window
                              // content (x11 leaves caption and frame to the manager)
  DWORD style = 0;
  DWORD ex_style = 0;
  bool popup_menu = false;    // drop-down lists and menus: override-redirect
  std::string title;          // Windows-1252
  std::string class_name;
};

// How a top-level window is to be shown.
struct Showing {
  int state = SW_SHOWNORMAL;  // SW_SHOWNORMAL, SW_SHOWMAXIMIZED or SW_SHOWMINIMIZED
  RECT normal{};              // its restored rectangle, screen coordinates
  bool activate = true;       // false: shown without taking the activation
};

// The selections shared with other programs: the clipboard, and the primary selection
// (the text selected last, pasted with the middle button).
enum class Selection { clipboard, primary };

class Display {
 public:
  virtual ~Display() = default;
  virtual std::string_view name() const = 0;
  virtual SIZE desktop_size() const = 0;

  virtual void create_window(const TopLevel& top, Surface& surface) = 0;
  virtual void destroy_window(HWND hwnd) = 0;
  virtual void show_window(HWND hwnd, bool show, const Showing& how) = 0;
  virtual void move_window(HWND hwnd, const RECT& rect, const RECT& client) = 0;
  virtual void set_title(HWND hwnd, std::string_view title) = 0;
  virtual void set_icon(HWND hwnd, const ICONIMAGEA* icon) = 0;
  virtual void set_cursor(HCURSOR cursor) = 0;
  virtual void set_focus(HWND top) = 0;
  virtual void set_capture(HWND top, bool on) = 0;
  // The surface's dirty rectangle has changed pixels: bring them to the screen.
  virtual void present(HWND hwnd, const Surface& surface, const RECT& dirty) = 0;

  // Called when a message loop has nothing left to do. Waits for native input and pushes
  // it into the input queue (input_event.h), at most `timeout_ms` when that is not -1
  // (a timer is due then). Returns false when nothing can ever arrive, so that a loop
  // reports a deadlock instead of hanging.
  virtual bool wait_input(int timeout_ms) = 0;
  // The same, and it returns as soon as `wake` (a descriptor the layer watches besides
  // the display, readable when a watched folder has changed; -1 for none) is readable.
  virtual bool wait_input_or_wake(int timeout_ms, int wake);
  // Moves native input that has already arrived into the input queue, without waiting.
  virtual void poll_input() {}

  // ---- selections (the headless display has no other programs: it keeps nothing)
  // The layer offers this text (Windows-1252, CR LF line ends) as the selection to other
  // programs until the next offer; none takes the offer back.
  virtual void offer_selection(Selection, const std::optional<std::string>& /*text*/) {}
  // Another program took the selection since the layer's latest offer.
  virtual bool selection_taken(Selection) { return false; }
  // The text another program offers as the selection, converted to Windows-1252 with
  // CR LF line ends; none when no other program offers text.
  virtual std::optional<std::string> foreign_selection(Selection) { return std::nullopt; }
  // The program ends: the clipboard's text goes to a clipboard manager, where one runs.
  virtual void hand_over_clipboard() {}
};

Display& display();
// Opens the display the environment asks for; false with a one-line reason when it
// cannot (x11 asked for and no server reachable).
bool open_display(std::string* reason);
void set_display(std::unique_ptr<Display> display);  // for tests of a display itself

std::unique_ptr<Display> make_headless_display();
std::unique_ptr<Display> make_x11_display(std::string* reason);  // nullptr when unreachable

}  // namespace platform
