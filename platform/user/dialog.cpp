// The dialog manager: the dialog class "#32770" with its default procedure DefDlgProcA,
// the default push button that follows the focus, the modal loop that DialogBoxParamA
// and MessageBoxA run, EndDialog and SendDlgItemMessageA.
//
// Sections: slots and controls | default button and focus | DefDlgProcA | modal loop
#include "user/class_table.h"
#include "user/dialog.h"
#include "user/modal.h"
#include "user/nonclient.h"
#include "user/system_class.h"
#include "user/window.h"

namespace platform::user {
namespace {

const bool registered =
    (add_system_class({kDialogClass, 0, DefDlgProcA, kDialogExtra, IDC_ARROW, COLOR_BTNFACE + 1}), true);

LONG_PTR slot(HWND dialog, int index) { return GetWindowLongPtrA(dialog, index); }
void set_slot(HWND dialog, int index, LONG_PTR value) { SetWindowLongPtrA(dialog, index, value); }

bool has_flag(HWND dialog, LONG_PTR flag) { return (slot(dialog, kSlotFlags) & flag) != 0; }

}  // namespace

// ---------------------------------------------------------------- slots and controls

std::vector<HWND> controls_of(HWND dialog) {
  Window* d = find(dialog);
  return d ? d->children : std::vector<HWND>{};
}

bool is_dialog(HWND hwnd) {
  Window* w = find(hwnd);
  return w && w->cls && w->cls->system && w->cls->name == kDialogClass;
}

bool can_take_focus(HWND control) {
  Window* w = find(control);
  return w && !w->destroying && w->visible() && w->enabled;
}

bool is_tab_stop(HWND control) {
  Window* w = find(control);
  return w && (w->style & WS_TABSTOP) && can_take_focus(control);
}

bool is_push_button(HWND control) {
  return (send(control, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

HWND next_tab_stop(HWND dialog, HWND from, bool backwards) {
  std::vector<HWND> c = controls_of(dialog);
  const int n = static_cast<int>(c.size());
  int at = backwards ? n : -1;
  for (int i = 0; i < n; ++i)
    if (c[i] == from) at = i;
  for (int k = 1; k <= n; ++k) {
    int i = ((at + (backwards ? -k : k)) % n + n) % n;
    if (is_tab_stop(c[i])) return c[i];
  }
  return nullptr;
}

void set_client_size(HWND hwnd, int cx, int cy) {
  Window* w = find(hwnd);
  if (!w) return;
  NonClient nc = nonclient_metrics(w);
  SetWindowPos(hwnd, nullptr, 0, 0, cx + 2 * nc.frame, cy + 2 * nc.frame + nc.caption + nc.menu,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------- default button and focus
namespace {

// The dialog's own default button: the one DM_SETDEFID named, or the template's
// BS_DEFPUSHBUTTON.
HWND own_default_button(HWND dialog) {
  auto id = static_cast<int>(slot(dialog, kSlotDefId));
  return id ? GetDlgItem(dialog, id) : nullptr;
}

// Gives `chosen` the default push button style and every other push button the plain one.
void make_default(HWND dialog, HWND chosen) {
  for (HWND c : controls_of(dialog)) {
    if (!is_push_button(c)) continue;
    bool is_default = (send(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
    if (is_default != (c == chosen)) SendMessageA(c, BM_SETSTYLE, c == chosen ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }
}

bool focus_on_push_button(HWND dialog) {
  HWND focus = GetFocus();
  return focus && IsChild(dialog, focus) && is_push_button(focus);
}

}  // namespace

void dialog_focus_moved(HWND dialog, HWND focus) {
  if (!is_dialog(dialog) || !focus || !IsChild(dialog, focus)) return;
  set_slot(dialog, kSlotFocus, reinterpret_cast<LONG_PTR>(focus));
  make_default(dialog, is_push_button(focus) ? focus : own_default_button(dialog));
}

void remember_dialog_focus(HWND dialog) {
  HWND focus = GetFocus();
  if (is_dialog(dialog) && focus && IsChild(dialog, focus)) set_slot(dialog, kSlotFocus, reinterpret_cast<LONG_PTR>(focus));
}

namespace {

// The control that had the focus when the dialog was left, else its first tab stop.
void restore_focus(HWND dialog) {
  auto saved = reinterpret_cast<HWND>(slot(dialog, kSlotFocus));
  if (!saved || !IsChild(dialog, saved) || !can_take_focus(saved)) saved = next_tab_stop(dialog, nullptr, false);
  if (saved) SetFocus(saved);
}

LRESULT default_id(HWND dialog) {
  if (auto id = slot(dialog, kSlotDefId)) return MAKELONG(id, DC_HASDEFID);
  for (HWND c : controls_of(dialog))
    if (send(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return MAKELONG(GetDlgCtrlID(c), DC_HASDEFID);
  return 0;
}

LRESULT set_default_id(HWND dialog, WPARAM id) {
  set_slot(dialog, kSlotDefId, static_cast<LONG_PTR>(LOWORD(id)));
  if (!focus_on_push_button(dialog)) make_default(dialog, own_default_button(dialog));
  return TRUE;
}

// ---------------------------------------------------------------- DefDlgProcA

// Closing is Cancel: the platform posts the Cancel button's click, unless that button is
// disabled.
void close_as_cancel(HWND dialog) {
  HWND cancel = GetDlgItem(dialog, IDCANCEL);
  if (cancel && !IsWindowEnabled(cancel)) return;
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
}

LRESULT activate(HWND dialog, WPARAM wp) {
  if (LOWORD(wp) == WA_INACTIVE)
    remember_dialog_focus(dialog);
  else if (!HIWORD(wp))
    restore_focus(dialog);
  return 0;
}

LRESULT set_font(HWND dialog, WPARAM font, LPARAM redraw) {
  set_slot(dialog, kSlotFont, static_cast<LONG_PTR>(font));
  if (LOWORD(redraw)) InvalidateRect(dialog, nullptr, TRUE);
  return 0;
}

LRESULT final_destroy(HWND dialog, WPARAM wp, LPARAM lp) {
  if (auto font = slot(dialog, kSlotOwnedFont)) DeleteObject(reinterpret_cast<HGDIOBJ>(font));
  set_slot(dialog, kSlotOwnedFont, 0);
  return DefWindowProcA(dialog, WM_NCDESTROY, wp, lp);
}

// What a dialog does with a message its procedure answered FALSE. Commands have no
// effect of their own: only the dialog procedure decides what a button or a list's
// notification means.
LRESULT dialog_default(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CLOSE: close_as_cancel(dialog); return 0;
    case WM_ACTIVATE: return activate(dialog, wp);
    case WM_SETFOCUS: restore_focus(dialog); return 0;
    case DM_GETDEFID: return default_id(dialog);
    case DM_SETDEFID: return set_default_id(dialog, wp);
    case WM_SETFONT: return set_font(dialog, wp, lp);
    case WM_GETFONT: return slot(dialog, kSlotFont);
    case WM_COMMAND: return 0;
    case WM_NCDESTROY: return final_destroy(dialog, wp, lp);
    default: return DefWindowProcA(dialog, msg, wp, lp);
  }
}

// Messages whose answer is the dialog procedure's own return value rather than
// DWLP_MSGRESULT.
bool answers_directly(UINT msg) { return msg == WM_INITDIALOG || msg == WM_COMPAREITEM; }

}  // namespace
}  // namespace platform::user

using namespace platform::user;

LRESULT WINAPI DefDlgProcA(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  if (!is_dialog(dialog)) return DefWindowProcA(dialog, msg, wp, lp);
  if (auto proc = reinterpret_cast<DLGPROC>(slot(dialog, DWLP_DLGPROC))) {
    set_slot(dialog, DWLP_MSGRESULT, 0);
    intptr_t handled = proc(dialog, msg, wp, lp);
    if (handled) return answers_directly(msg) ? handled : (IsWindow(dialog) ? slot(dialog, DWLP_MSGRESULT) : 0);
    if (!IsWindow(dialog)) return 0;
  }
  return dialog_default(dialog, msg, wp, lp);
}

BOOL WINAPI EndDialog(HWND dialog, intptr_t result) {
  if (!is_dialog(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  set_slot(dialog, kSlotResult, result);
  set_slot(dialog, kSlotFlags, slot(dialog, kSlotFlags) | kDialogEnded);
  // The loop may be waiting for input when EndDialog comes from outside its dispatch.
  PostMessageA(dialog, WM_NULL, 0, 0);
  return TRUE;
}

LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wp, LPARAM lp) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SendMessageA(control, msg, wp, lp) : 0;
}

// ---------------------------------------------------------------- modal loop
namespace platform::user {

intptr_t run_modal_dialog(HWND dialog) {
  HWND owner = GetWindow(dialog, GW_OWNER);
  bool disabled_owner = owner && IsWindowEnabled(owner);
  if (disabled_owner) EnableWindow(owner, FALSE);
  if (IsWindow(dialog) && !has_flag(dialog, kDialogEnded)) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    push_modal(dialog);
    while (IsWindow(dialog) && !has_flag(dialog, kDialogEnded) && modal_step(dialog)) {
    }
    pop_modal();
  }
  intptr_t result = -1;
  if (IsWindow(dialog)) result = has_flag(dialog, kDialogEnded) ? slot(dialog, kSlotResult) : 0;
  // The owner is enabled before the dialog goes, so that it can take the activation back.
  if (disabled_owner && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  if (owner && IsWindowVisible(owner) && IsWindowEnabled(owner) && GetActiveWindow() != owner)
    SetActiveWindow(owner);
  return result;
}

}  // namespace platform::user
