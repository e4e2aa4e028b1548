// DefWindowProcA: the platform's default answers - window text, closing, the end of
// the session, system commands, activation and cursors, background erasing, the frame,
// and the keys that open the menu bar.
#include "user/defwindow.h"

#include <algorithm>
#include <cstring>

#include "display/display.h"
#include "user/class_table.h"
#include "user/cursor.h"
#include "user/focus.h"
#include "user/menu_bar.h"
#include "user/nonclient.h"
#include "user/paint.h"
#include "user/window.h"

namespace platform::user {
namespace {

// Null when no top-level window is found. The keyboard commands below are aimed at the root
// because the focus may be in a child, while the menu bar and closing concern the whole window.
HWND root_of(HWND hwnd) {
  Window* top = top_level_of(find(hwnd));
  return top ? top->hwnd : nullptr;
}

// A null text is stored as the empty string. For a child the text is only stored: nothing is
// repainted here, so a control that shows its text has to invalidate itself.
LRESULT set_text(Window* w, LPCSTR text) {
  w->text = text ? text : "";
  if (!w->is_child()) {
    display().set_title(w->hwnd, w->text);
    invalidate_nonclient(w);
  }
  return TRUE;
}

// The size counts the terminating zero, the result does not: with room for 5, "Settings" is cut to
// "Sett" and 4 is returned.
LRESULT get_text(Window* w, WPARAM size, LPARAM buffer) {
  auto* out = reinterpret_cast<char*>(buffer);
  if (!out || size == 0) return 0;
  size_t n = std::min(static_cast<size_t>(size) - 1, w->text.size());
  std::memcpy(out, w->text.data(), n);
  out[n] = 0;
  return static_cast<LRESULT>(n);
}

LRESULT erase_background(Window* w, HDC dc) {
  HBRUSH brush = w->cls ? w->cls->background : nullptr;
  // Zero tells the sender that the background was not erased.
  if (!brush || !dc) return 0;
  RECT r;
  GetClientRect(w->hwnd, &r);
  FillRect(dc, &r, brush);
  return 1;
}

HCURSOR cursor_for_hit(LRESULT hit) {
  switch (hit) {
    case HTTOP:
    case HTBOTTOM: return system_cursor(IDC_SIZENS);
    case HTLEFT:
    case HTRIGHT: return system_cursor(IDC_SIZEWE);
    default: return system_cursor(IDC_ARROW);
  }
}

LRESULT set_cursor(Window* w, WPARAM wp, LPARAM lp) {
  // The parent is asked first, and a nonzero answer from it ends the search before this window's
  // class cursor is considered.
  if (w->is_child() && send(w->parent, WM_SETCURSOR, wp, lp)) return TRUE;
  // Hit codes can be negative: HTERROR is -2 but arrives in the low word as 65534, so without the
  // cast the comparison below would never match.
  auto hit = static_cast<short>(LOWORD(lp));
  if (hit == HTCLIENT) {
    if (w->cls && w->cls->cursor) {
      SetCursor(w->cls->cursor);
      return TRUE;
    }
    return FALSE;
  }
  if (hit == HTERROR) return FALSE;
  SetCursor(cursor_for_hit(hit));
  return TRUE;
}

LRESULT system_command(Window* w, WPARAM wp, LPARAM lp) {
  // The platform keeps the low four bits of a system command for itself, so 0xF063 must still be
  // read as SC_CLOSE, 0xF060.
  switch (wp & 0xFFF0) {
    case SC_CLOSE: send(w, WM_CLOSE, 0, 0); break;
    case SC_MAXIMIZE: ShowWindow(w->hwnd, SW_MAXIMIZE); break;
    case SC_MINIMIZE: ShowWindow(w->hwnd, SW_MINIMIZE); break;
    case SC_RESTORE: ShowWindow(w->hwnd, SW_RESTORE); break;
    case SC_KEYMENU:
      if (w->menu) {
        // Without a character (F10) the first menu, item 0, opens; with one, a negative result
        // means that no menu matches and nothing opens.
        int item = lp ? menu_bar_mnemonic(w, static_cast<BYTE>(lp)) : 0;
        if (item >= 0) track_menu_bar(w, item, true);
      }
      break;
    case SC_MOUSEMENU:
      if (w->menu) track_menu_bar(w, -1, false);
      break;
    default: break;
  }
  return 0;
}

// GetKeyState is negative while a key is held. The close command is posted, not sent, so the
// window is not destroyed while this key message is still being handled.
LRESULT sys_key_down(Window* w, WPARAM vk) {
  HWND root = root_of(w->hwnd);
  if (vk == VK_F4 && GetKeyState(VK_MENU) < 0)
    PostMessageA(root, WM_SYSCOMMAND, SC_CLOSE, 0);
  else if (vk == VK_F10 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0)
    send(root, WM_SYSCOMMAND, SC_KEYMENU, 0);
  return 0;
}

// The focus goes to the window itself, or back to the window that had it when another
// program took the keyboard.
LRESULT activate_message(Window* w, WPARAM wp) {
  // A nonzero high word means the window is minimised, and then the focus stays where it is.
  if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp)) {
    HWND focus = GetFocus();
    // Focus already on the window or inside it is left alone.
    if (focus != w->hwnd && !is_descendant(w->hwnd, focus)) {
      HWND restore = focus_to_restore(w->hwnd);
      SetFocus(restore ? restore : w->hwnd);
    }
  }
  return 0;
}

LRESULT mouse_activate(Window* w, WPARAM wp, LPARAM lp) {
  if (w->is_child()) {
    // The MA_ codes start at 1, so zero from the parent means no decision and the window's own
    // style decides.
    if (LRESULT r = send(w->parent, WM_MOUSEACTIVATE, wp, lp)) return r;
  }
  return (w->ex_style & WS_EX_NOACTIVATE) ? MA_NOACTIVATE : MA_ACTIVATE;
}

// Tests watch which messages reach default processing.
DefaultHook g_default_hook;

}  // namespace

void set_default_hook(DefaultHook hook) { g_default_hook = std::move(hook); }

}  // namespace platform::user

using namespace platform::user;

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (g_default_hook) g_default_hook(hwnd, msg);
  Window* w = find(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) set_text(w, cs->lpszName);
      return TRUE;
    }
    case WM_NCPAINT: paint_nonclient(w); return 0;
    case WM_NCHITTEST: return nonclient_hit_test(w, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
    case WM_NCLBUTTONDOWN:
      nonclient_button_down(w, static_cast<int>(wp), POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      return 0;
    case WM_NCLBUTTONDBLCLK:
      // A quick second press on a scroll bar scrolls again, as the first did.
      if (wp == HTVSCROLL || wp == HTHSCROLL) {
        nonclient_button_down(w, static_cast<int>(wp), POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
      }
      if (wp == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
        send(w, WM_SYSCOMMAND, w->show_state == SW_SHOWMAXIMIZED ? SC_RESTORE : SC_MAXIMIZE, lp);
      return 0;
    case WM_NCACTIVATE: invalidate_nonclient(w); return TRUE;
    case WM_ACTIVATE: return activate_message(w, wp);
    case WM_MOUSEACTIVATE: return mouse_activate(w, wp, lp);
    case WM_SETCURSOR: return set_cursor(w, wp, lp);
    case WM_ERASEBKGND: return erase_background(w, reinterpret_cast<HDC>(wp));
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_QUERYENDSESSION: return TRUE;  // a window agrees unless its procedure says otherwise
    case WM_SYSCOMMAND: return system_command(w, wp, lp);
    case WM_SYSKEYDOWN: return sys_key_down(w, wp);
    case WM_SYSCHAR:
      // Alt + a letter opens the menu whose mnemonic it is, from whichever window has the
      // focus.
      if (wp != VK_RETURN && wp != VK_ESCAPE && wp != ' ')
        send(root_of(hwnd), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wp));
      return 0;
    case WM_SETTEXT: return set_text(w, reinterpret_cast<LPCSTR>(lp));
    case WM_GETTEXT: return get_text(w, wp, lp);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_MOUSEWHEEL:
      if (w->is_child()) return send(w->parent, msg, wp, lp);
      return 0;
    default: return 0;
  }
}
