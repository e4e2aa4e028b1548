// The x11 display: every top-level window of the layer is an X window, surfaces reach
// the server through staging images at the connection's scale, and X events become the
// layer's hardware input. Window requests live in x11_display.cpp, event handling in
// events.cpp, the keyboard focus in focus.cpp, the window manager's states in states.cpp.
#pragma once

#include <X11/Xlib.h>

#include <deque>
#include <map>
#include <memory>
#include <unordered_map>

#include "display/display.h"
#include "display/x11/connection.h"
#include "display/x11/cursors.h"
#include "display/x11/input_method.h"
#include "display/x11/keyboard.h"
#include "display/x11/native_window.h"
#include "display/x11/selections.h"

namespace platform::x11 {

class X11Display final : public Display {
 public:
  explicit X11Display(std::unique_ptr<Connection> connection);
  ~X11Display() override;

  std::string_view name() const override { return "x11"; }
  SIZE desktop_size() const override;

  void create_window(const TopLevel& top, Surface& surface) override;
  void destroy_window(HWND hwnd) override;
  void show_window(HWND hwnd, bool show, const Showing& how) override;
  void move_window(HWND hwnd, const RECT& rect, const RECT& client) override;
  void set_title(HWND hwnd, std::string_view title) override;
  void set_icon(HWND hwnd, const ICONIMAGEA* icon) override;
  void set_cursor(HCURSOR cursor) override;
  void set_focus(HWND top) override;
  void set_capture(HWND top, bool on) override;
  void present(HWND hwnd, const Surface& surface, const RECT& dirty) override;

  bool wait_input(int timeout_ms) override;
  bool wait_input_or_wake(int timeout_ms, int wake) override;
  void poll_input() override;

  void offer_selection(Selection which, const std::optional<std::string>& text) override;
  bool selection_taken(Selection which) override;
  std::optional<std::string> foreign_selection(Selection which) override;
  void hand_over_clipboard() override;

 private:
  NativeWindow* find(HWND hwnd);
  NativeWindow* find(::Window id);
  const Scale& scale() const { return m_connection->scale(); }
  POINT to_layer(int x_root, int y_root) const;
  void request_geometry(NativeWindow& w, const Geometry& g);
  void map(NativeWindow& w, const Showing& how);
  void unmap(NativeWindow& w);
  void send_due_maps();
  void repaint(NativeWindow& w, const RECT& window_area);  // X window coordinates
  void fill_beyond_surface(NativeWindow& w);

  // ---- events.cpp
  void convert_pending();
  void handle(XEvent& e);
  void on_key(XKeyEvent& e);
  void follow_modifiers(unsigned state);
  void on_button(const XButtonEvent& e);
  void on_motion(const XMotionEvent& e);
  void on_configure(const XConfigureEvent& e);
  void on_expose(const XExposeEvent& e);
  void on_client_message(const XClientMessageEvent& e);
  void forget_vanished();

  // ---- focus.cpp
  void on_focus_in(const XFocusChangeEvent& e);
  void on_focus_out(const XFocusChangeEvent& e);
  void on_take_focus(NativeWindow& w, Time time);
  void settle_focus();  // after a batch of events: tells the layer where the focus went
  void settle_activation();
  void ask_for_focus(NativeWindow& w);
  void forget_focus_of(::Window id);

  // ---- states.cpp
  void on_property(const XPropertyEvent& e);
  void settle_states();  // after a batch of events: states and moves of the window manager
  int reported_state(NativeWindow& w, bool* partly);
  bool waits_for_answer(const NativeWindow& w, bool partly, DWORD now) const;
  void follow_moves(NativeWindow& w, input::Event& e, bool changed, DWORD now);
  void ask_for_state(NativeWindow& w, const Showing& how);
  int next_state_check() const;  // milliseconds, -1: none

  std::unique_ptr<Connection> m_connection;
  GC m_gc = nullptr;
  Cursors m_cursors;
  HCURSOR m_cursor = nullptr;  // 0 is the invisible cursor, once the layer has set one
  bool m_cursor_set = false;
  std::map<HWND, std::unique_ptr<NativeWindow>> m_windows;
  std::unordered_map<::Window, NativeWindow*> m_ids;
  Keyboard m_keyboard;
  std::unique_ptr<InputMethod> m_input_method;
  std::unique_ptr<Selections> m_selections;
  // How the clicks outside our windows reach a window holding the capture.
  enum class Capture { none, buttons, pointer };
  Capture m_capture = Capture::none;
  bool pass_on_press(const XButtonEvent& e);  // x11_display.cpp

  // The keyboard focus (focus.cpp).
  struct FocusRequest {
    ::Window id;
    DWORD asked;  // GetTickCount() when asked
  };
  ::Window m_focus = 0;         // ours that has the server's focus, as the events so far tell
  ::Window m_layer_active = 0;  // what the layer has active, as far as we told it or it asked
  std::deque<FocusRequest> m_focus_requests;  // ours not yet answered, oldest first
  bool m_focus_moved = false;   // the server's focus changed in this batch of events
  bool m_maps_due = false;      // a window's first map waits (send_due_maps)
  bool m_resync_keys = false;   // ... and came to us, or a grab that held the keyboard ended
};

}  // namespace platform::x11
