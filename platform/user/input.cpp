// Hardware input: raw events from the display or the testing API become keyboard and
// mouse messages when a loop asks for them - routed to the focus, the capture or the
// window under the pointer, with hit testing, activation, cursors and double clicks.
//
// Sections: raw queue | key state | keyboard | mouse | window-manager events |
// conversion | the display's side | API
#include <algorithm>
#include <array>
#include <deque>

#include "display/display.h"
#include "user/class_table.h"
#include "user/focus.h"
#include "user/geometry.h"
#include "user/input.h"
#include "user/keyboard.h"
#include "user/queue.h"
#include "user/window.h"

namespace platform::user {
namespace {

// ---------------------------------------------------------------- raw queue
std::deque<input::Event> g_raw;

// ---------------------------------------------------------------- key state
// `async` follows the raw stream as it is converted; `sync` follows the messages as the
// application removes them, which is what GetKeyState reports.
std::array<BYTE, 256> g_async{};
std::array<BYTE, 256> g_sync{};
POINT g_cursor{0, 0};

void apply_key(std::array<BYTE, 256>& state, UINT vk, bool down) {
  vk &= 0xFF;
  if (down && !(state[vk] & 0x80)) state[vk] ^= 0x01;
  state[vk] = static_cast<BYTE>(down ? (state[vk] | 0x80) : (state[vk] & ~0x80));
  auto side = [&](UINT generic, UINT left, UINT right) {
    if (vk == left || vk == right)
      state[generic] = static_cast<BYTE>((state[left] | state[right]) & 0x80) | (state[generic] & 0x01);
  };
  side(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
  side(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
  side(VK_MENU, VK_LMENU, VK_RMENU);
}

bool down(const std::array<BYTE, 256>& s, int vk) { return (s[vk & 0xFF] & 0x80) != 0; }

WPARAM mouse_keys(const std::array<BYTE, 256>& s) {
  WPARAM k = 0;
  if (down(s, VK_LBUTTON)) k |= MK_LBUTTON;
  if (down(s, VK_RBUTTON)) k |= MK_RBUTTON;
  if (down(s, VK_MBUTTON)) k |= MK_MBUTTON;
  if (down(s, VK_SHIFT)) k |= MK_SHIFT;
  if (down(s, VK_CONTROL)) k |= MK_CONTROL;
  return k;
}

// ---------------------------------------------------------------- keyboard
struct KeyChar {
  MSG msg;
  BYTE ch;
};
std::deque<KeyChar> g_key_chars;  // the characters of recently converted key messages

bool alt_menu_key(UINT vk) { return vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU || vk == VK_F10; }

void convert_key(const input::Event& e, std::deque<MSG>& out) {
  bool is_down = e.kind == input::Event::key_down;
  bool was_down = down(g_async, static_cast<int>(e.vk));
  apply_key(g_async, e.vk, is_down);
  HWND target = GetFocus();
  bool sys = down(g_async, VK_MENU) && !down(g_async, VK_CONTROL);
  // Alt itself and F10 are system keys when pressed; Alt's release comes as WM_KEYUP.
  if (alt_menu_key(e.vk) && !down(g_async, VK_CONTROL) && (is_down || e.vk == VK_F10)) sys = true;
  if (!target) {
    target = active_window();
    sys = true;  // keys without a focus window go to the active window as system keys
  }
  // A key no window hears of (no window of ours is active) still changes what the key
  // state reports, or a release would leave the key held for good.
  if (!target || !find(target)) {
    apply_key(g_sync, e.vk, is_down);
    return;
  }
  LPARAM lp = 1 | (static_cast<LPARAM>(e.scan & 0xFF) << 16);
  if (e.extended) lp |= 1 << 24;
  if (down(g_async, VK_MENU)) lp |= 1 << 29;
  if (was_down) lp |= 1 << 30;
  if (!is_down) lp |= static_cast<LPARAM>(3u << 30);
  UINT message = is_down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  MSG m{target, message, e.vk, lp, e.time, g_cursor};
  out.push_back(m);
  if (!is_down) return;
  BYTE ch = e.has_char ? e.ch
                       : key_char(e.vk, down(g_async, VK_SHIFT), (g_async[VK_CAPITAL] & 1) != 0,
                                  down(g_async, VK_CONTROL), down(g_async, VK_MENU));
  g_key_chars.push_back(KeyChar{m, ch});
  if (g_key_chars.size() > 64) g_key_chars.pop_front();
}

// ---------------------------------------------------------------- mouse
struct LastClick {
  HWND hwnd = nullptr;
  int button = -1;
  DWORD time = 0;
  POINT pt{0, 0};
  bool nonclient = false;
} g_last_click;

UINT button_message(int button, int phase, bool nonclient) {  // phase 0 down, 1 up, 2 double
  static const UINT client[3][3] = {{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
                                    {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
                                    {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK}};
  if (nonclient) {
    if (button != 0) return 0;
    return phase == 0 ? WM_NCLBUTTONDOWN : phase == 1 ? WM_NCLBUTTONUP : WM_NCLBUTTONDBLCLK;
  }
  return client[button][phase];
}

bool is_double(HWND hwnd, const input::Event& e, bool nonclient) {
  const LastClick& c = g_last_click;
  if (c.hwnd != hwnd || c.button != e.button || c.nonclient != nonclient) return false;
  if (e.time - c.time > GetDoubleClickTime()) return false;
  if (std::abs(e.pt.x - c.pt.x) > GetSystemMetrics(SM_CXDOUBLECLK) / 2 ||
      std::abs(e.pt.y - c.pt.y) > GetSystemMetrics(SM_CYDOUBLECLK) / 2)
    return false;
  if (nonclient) return true;
  Window* w = find(hwnd);
  return w && w->cls && (w->cls->style & CS_DBLCLKS);
}

// A click on a window that a modal loop has disabled brings the modal window forward.
HWND enabled_popup_of(HWND top) {
  for (HWND h : top_levels()) {
    Window* w = find(h);
    if (w && w->owner == top && w->visible() && w->enabled) return h;
  }
  return nullptr;
}

// Returns false when the click is eaten by activation.
bool activate_for_click(HWND target, LRESULT hit, UINT message) {
  Window* top = top_level_of(find(target));
  if (!top || top->hwnd == active_window()) return true;
  LRESULT ma = send(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->hwnd), MAKELPARAM(hit, message));
  if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) activate(top->hwnd, WA_CLICKACTIVE);
  return ma != MA_ACTIVATEANDEAT && ma != MA_NOACTIVATEANDEAT;
}

void convert_mouse(const input::Event& e, std::deque<MSG>& out) {
  g_cursor = e.pt;
  bool is_down = e.kind == input::Event::button_down;
  bool is_up = e.kind == input::Event::button_up;
  static const int button_vk[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
  int button = (e.button >= 0 && e.button <= 2) ? e.button : 0;
  if (is_down || is_up) apply_key(g_async, static_cast<UINT>(button_vk[button]), is_down);

  HWND target = GetCapture();
  LRESULT hit = HTCLIENT;
  if (!target) {
    target = window_at(e.pt, true);
    if (!target || target == desktop()) return;
    Window* top = top_level_of(find(target));
    if (top && !top->enabled) {
      if (is_down)
        if (HWND popup = enabled_popup_of(top->hwnd)) activate(popup, WA_ACTIVE);
      return;
    }
    hit = send(target, WM_NCHITTEST, 0, MAKELPARAM(e.pt.x, e.pt.y));
    if (!find(target)) return;
  }
  UINT phase_msg = is_down ? button_message(button, 0, hit != HTCLIENT) : WM_MOUSEMOVE;
  if (is_down && !GetCapture() && !activate_for_click(target, hit, phase_msg)) return;
  if (!find(target)) return;
  if (!GetCapture() && (e.kind == input::Event::mouse_move || is_down))
    send(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, phase_msg));
  if (!find(target)) return;

  bool nonclient = hit != HTCLIENT;
  UINT message = 0;
  if (e.kind == input::Event::mouse_move) {
    message = nonclient ? WM_NCMOUSEMOVE : WM_MOUSEMOVE;
  } else if (is_down) {
    bool dbl = is_double(target, e, nonclient);
    message = button_message(button, dbl ? 2 : 0, nonclient);
    g_last_click = dbl ? LastClick{} : LastClick{target, button, e.time, e.pt, nonclient};
  } else {
    message = button_message(button, 1, nonclient);
  }
  if (!message) return;
  WPARAM wp = nonclient ? static_cast<WPARAM>(hit) : mouse_keys(g_async);
  LPARAM lp = MAKELPARAM(e.pt.x, e.pt.y);
  if (!nonclient) {
    POINT c = e.pt;
    ScreenToClient(target, &c);
    lp = MAKELPARAM(c.x, c.y);
  }
  out.push_back(MSG{target, message, wp, lp, e.time, e.pt});
}

// The wheel turns what is under the pointer, as the platform does by default, whichever
// window has the focus; a window holding the capture (an open drop-down list) keeps it.
// Over no window of an enabled top-level window (a dialog's owner, another program) the
// focus window gets it.
HWND wheel_target(POINT screen) {
  if (HWND captured = GetCapture()) return captured;
  HWND under = window_at(screen, true);
  Window* top = under && under != desktop() ? top_level_of(find(under)) : nullptr;
  if (top && top->enabled) return under;
  return GetFocus();
}

void convert_wheel(const input::Event& e, std::deque<MSG>& out) {
  HWND target = wheel_target(e.pt);
  if (!target) return;
  WPARAM wp = MAKEWPARAM(mouse_keys(g_async), static_cast<WORD>(static_cast<short>(e.wheel_delta)));
  out.push_back(MSG{target, WM_MOUSEWHEEL, wp, MAKELPARAM(e.pt.x, e.pt.y), e.time, e.pt});
}

// ---------------------------------------------------------------- window-manager events
void convert_window_event(const input::Event& e, std::deque<MSG>& out) {
  Window* w = find(e.window);
  if (!w) return;
  switch (e.kind) {
    case input::Event::close_request:
      if (w->enabled) out.push_back(MSG{e.window, WM_SYSCOMMAND, SC_CLOSE, 0, e.time, g_cursor});
      break;
    case input::Event::configured:
      if (!w->is_child()) take_position(w, e.rect, e.partly_maximised, e.normal);
      break;
    case input::Event::state_changed:
      if (!w->is_child()) take_show_state(w, e.show_state, e.rect, e.partly_maximised, e.normal);
      break;
    case input::Event::focus_in:
      if (w->enabled)
        activate_from_display(e.window);
      else if (HWND popup = enabled_popup_of(e.window))
        activate(popup, WA_ACTIVE);
      break;
    case input::Event::focus_out:
      // Another program took the keyboard: an open menu or drop-down list closes, as a
      // click elsewhere would close it, and our windows are inactive until it comes back.
      if (Window* held = top_level_of(find(GetCapture())); held && (held->ex_style & WS_EX_TOOLWINDOW))
        ReleaseCapture();
      deactivate_for_other_program();
      break;
    case input::Event::expose:
      if (w->surface) display().present(e.window, *w->surface, RECT{0, 0, w->surface->width, w->surface->height});
      break;
    default: break;
  }
}

bool is_focus_report(const input::Event& e) {
  return e.kind == input::Event::focus_in || e.kind == input::Event::focus_out;
}

}  // namespace

// ---------------------------------------------------------------- conversion

bool raw_input_pending() { return !g_raw.empty(); }

bool convert_input(std::deque<MSG>& out) {
  size_t before = out.size();
  while (out.size() == before && !g_raw.empty()) {
    input::Event e = g_raw.front();
    g_raw.pop_front();
    // Only the latest word of the display on the focus counts: acting on an older one
    // would move the activation back and forth.
    if (is_focus_report(e) && std::any_of(g_raw.begin(), g_raw.end(), is_focus_report)) continue;
    switch (e.kind) {
      case input::Event::key_down:
      case input::Event::key_up: convert_key(e, out); break;
      case input::Event::mouse_move:
      case input::Event::button_down:
      case input::Event::button_up: convert_mouse(e, out); break;
      case input::Event::wheel: convert_wheel(e, out); break;
      default: convert_window_event(e, out); break;
    }
  }
  return out.size() != before;
}

void note_removed_message(const MSG& m) {
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: apply_key(g_sync, static_cast<UINT>(m.wParam), true); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: apply_key(g_sync, static_cast<UINT>(m.wParam), false); break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: apply_key(g_sync, VK_LBUTTON, true); break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP: apply_key(g_sync, VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN: apply_key(g_sync, VK_RBUTTON, true); break;
    case WM_RBUTTONUP: apply_key(g_sync, VK_RBUTTON, false); break;
    default: break;
  }
}

bool character_for(const MSG& msg, BYTE* ch) {
  for (auto it = g_key_chars.rbegin(); it != g_key_chars.rend(); ++it) {
    const MSG& m = it->msg;
    if (m.hwnd == msg.hwnd && m.message == msg.message && m.wParam == msg.wParam && m.lParam == msg.lParam &&
        m.time == msg.time) {
      *ch = it->ch;
      return true;
    }
  }
  return false;
}

bool key_down_now(int vk) { return down(g_sync, vk); }

void reset_input() {
  g_raw.clear();
  g_async.fill(0);
  g_sync.fill(0);
  g_key_chars.clear();
  g_last_click = LastClick{};
}

}  // namespace platform::user

// ---------------------------------------------------------------- the display's side

namespace platform::input {
namespace {

void take(const Event& event) {
  Event e = event;
  if (!e.time) e.time = GetTickCount();
  user::g_raw.push_back(e);
}

// The displays' input comes here from the moment the layer loads.
[[maybe_unused]] const bool g_registered = (set_sink(&take), true);

}  // namespace

bool pending() { return !user::g_raw.empty(); }

}  // namespace platform::input

// ---------------------------------------------------------------- API

using namespace platform::user;

SHORT WINAPI GetKeyState(int virtualKey) {
  BYTE s = g_sync[virtualKey & 0xFF];
  return static_cast<SHORT>(((s & 0x80) ? 0x8000 : 0) | (s & 0x01));
}

BOOL WINAPI GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  *point = g_cursor;
  return TRUE;
}

UINT WINAPI GetDoubleClickTime(void) { return 500; }
