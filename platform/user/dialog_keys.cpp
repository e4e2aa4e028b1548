// IsDialogMessageA: the dialog keys - Tab and Shift+Tab over the tab stops, the arrows
// within a group, Enter for the default button, Escape for Cancel, and the "&" mnemonics
// with Alt or alone - for every message of a dialog, which it also translates and
// dispatches.
#include "user/dialog.h"
#include "user/window.h"

namespace platform::user {
namespace {

LRESULT dialog_code(const MSG& m) { return send(m.hwnd, WM_GETDLGCODE, m.wParam, reinterpret_cast<LPARAM>(&m)); }

bool has_style(HWND hwnd, DWORD bits) {
  Window* w = find(hwnd);
  return w && (w->style & bits);
}

// ---- focus movement

// The next control of the focus control's group (from one WS_GROUP control to the next),
// wrapping inside the group; labels do not take the focus.
HWND next_in_group(HWND dialog, HWND from, bool backwards) {
  std::vector<HWND> c = controls_of(dialog);
  const int n = static_cast<int>(c.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (c[i] == from) at = i;
  if (at < 0) return nullptr;
  int first = at, end = at + 1;
  while (first > 0 && !has_style(c[first], WS_GROUP)) --first;
  while (end < n && !has_style(c[end], WS_GROUP)) ++end;
  const int size = end - first;
  for (int k = 1; k < size; ++k) {
    int i = first + ((at - first + (backwards ? -k : k)) % size + size) % size;
    if (can_take_focus(c[i]) && !(send(c[i], WM_GETDLGCODE, 0, 0) & DLGC_STATIC)) return c[i];
  }
  return nullptr;
}

void move_focus(HWND to) {
  if (to) SetFocus(to);
}

// A control reached with Tab that has a selection (an edit control) selects all of it.
void tab_to(HWND to) {
  move_focus(to);
  if (to && IsWindow(to) && (send(to, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)) SendMessageA(to, EM_SETSEL, 0, -1);
}

// ---- commands

void send_command(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  if (control && !IsWindowEnabled(control)) return;
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// Enter presses the focused push button, else the dialog's default button, else IDOK.
void press_default(HWND dialog, const MSG& m, LRESULT code) {
  if (m.hwnd != dialog && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
    send_command(dialog, GetDlgCtrlID(m.hwnd));
    return;
  }
  LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  send_command(dialog, HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK);
}

bool navigation_key(HWND dialog, const MSG& m) {
  LRESULT code = dialog_code(m);
  if (code & DLGC_WANTMESSAGE) return false;
  bool shift = GetKeyState(VK_SHIFT) < 0;
  switch (m.wParam) {
    case VK_TAB:
      if (code & DLGC_WANTTAB) return false;
      tab_to(next_tab_stop(dialog, m.hwnd, shift));
      return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if (code & DLGC_WANTARROWS) return false;
      move_focus(next_in_group(dialog, m.hwnd, m.wParam == VK_LEFT || m.wParam == VK_UP));
      return true;
    case VK_RETURN: press_default(dialog, m, code); return true;
    case VK_ESCAPE: send_command(dialog, IDCANCEL); return true;
    default: return false;
  }
}

// ---- mnemonics

BYTE fold(BYTE c) {
  if (c >= 'a' && c <= 'z') return static_cast<BYTE>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<BYTE>(c - 32);
  return c;
}

// The character after the first single "&" of the control's text, folded; 0 for none.
BYTE mnemonic_of(HWND control) {
  Window* w = find(control);
  if (!w) return 0;
  const std::string& t = w->text;
  for (size_t i = 0; i + 1 < t.size(); ++i) {
    if (t[i] != '&') continue;
    if (t[i + 1] != '&') return fold(static_cast<BYTE>(t[i + 1]));
    ++i;
  }
  return 0;
}

constexpr DWORD kStaticTypeMask = 0x1F;

// Buttons and text statics take part; icons and statics without prefixes do not.
bool has_mnemonic(HWND control, BYTE ch) {
  if (!can_take_focus(control) || mnemonic_of(control) != ch) return false;
  LRESULT code = send(control, WM_GETDLGCODE, 0, 0);
  if (code & DLGC_BUTTON) return true;
  Window* w = find(control);
  return (code & DLGC_STATIC) && !(w->style & SS_NOPREFIX) && (w->style & kStaticTypeMask) != SS_ICON;
}

// A button is clicked; a label hands the focus to the tab stop after it.
void use_mnemonic(HWND dialog, HWND control) {
  if (send(control, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)
    SendMessageA(control, BM_CLICK, 0, 0);
  else
    move_focus(next_tab_stop(dialog, control, false));
}

// Searches from the control after the focus onward, wrapping, as the platform does.
bool mnemonic(HWND dialog, const MSG& m) {
  auto ch = fold(static_cast<BYTE>(m.wParam));
  if (ch <= ' ') return false;
  std::vector<HWND> c = controls_of(dialog);
  const int n = static_cast<int>(c.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (c[i] == m.hwnd || IsChild(c[i], m.hwnd)) at = i;
  for (int k = 1; k <= n; ++k) {
    HWND candidate = c[(at + k + n) % n];
    if (has_mnemonic(candidate, ch)) {
      use_mnemonic(dialog, candidate);
      return true;
    }
  }
  return false;
}

bool dialog_key(HWND dialog, const MSG& m) {
  switch (m.message) {
    case WM_KEYDOWN: return navigation_key(dialog, m);
    case WM_SYSCHAR: return mnemonic(dialog, m);
    case WM_CHAR: return !(dialog_code(m) & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) && mnemonic(dialog, m);
    default: return false;
  }
}

}  // namespace
}  // namespace platform::user

using namespace platform::user;

BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG msg) {
  if (!msg || !msg->hwnd || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  remember_dialog_focus(dialog);
  if (!dialog_key(dialog, *msg)) {
    TranslateMessage(msg);
    DispatchMessageA(msg);
  }
  if (IsWindow(dialog)) remember_dialog_focus(dialog);
  return TRUE;
}
