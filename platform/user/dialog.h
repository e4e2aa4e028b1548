// The dialog manager's internal face: the dialog class's window slots and the services
// that dialogs from templates, message boxes and push buttons share.
#pragma once

#include <vector>

#include "platform/win32.h"

namespace platform::user {

inline constexpr const char* kDialogClass = "#32770";

// Window extra slots of the dialog class, after DWLP_MSGRESULT, DWLP_DLGPROC and DWLP_USER.
enum DialogSlot : int {
  kSlotResult = 24,     // EndDialog's result
  kSlotFlags = 32,      // DialogFlag bits
  kSlotFocus = 40,      // the control that had the focus last, restored on activation
  kSlotFont = 48,       // the dialog font (WM_SETFONT, WM_GETFONT)
  kSlotDefId = 56,      // the default button's id (DM_SETDEFID); 0 for none
  kSlotOwnedFont = 64,  // the font the dialog made from its template, deleted with it
};
inline constexpr int kDialogExtra = 72;

enum DialogFlag : LONG_PTR { kDialogEnded = 1 };

bool is_dialog(HWND hwnd);
// The dialog's controls in creation order, which is the tab order.
std::vector<HWND> controls_of(HWND dialog);

// Controls that can take the focus from the keyboard: visible (by style: the dialog may
// still be hidden) and enabled.
bool can_take_focus(HWND control);
bool is_tab_stop(HWND control);
bool is_push_button(HWND control);
// The first tab stop after (or, backwards, before) `from` in creation order, wrapping;
// `from` may be null or the dialog itself to start at either end.
HWND next_tab_stop(HWND dialog, HWND from, bool backwards);

// The focus moved to `focus`: a push button of the dialog that gets it becomes the
// default button; when it moves on to another control of the dialog, the dialog's own
// default button is the default again. Remembers the focus for reactivation.
void dialog_focus_moved(HWND dialog, HWND focus);
void remember_dialog_focus(HWND dialog);

// Gives a top-level window the size that makes its client area cx by cy.
void set_client_size(HWND hwnd, int cx, int cy);
// Runs a created, still hidden dialog modally: disables its owner, shows it, dispatches
// until EndDialog, enables and activates the owner again and destroys the dialog.
// Returns EndDialog's result; 0 when WM_QUIT ended the loop, -1 when the dialog went
// away without EndDialog.
intptr_t run_modal_dialog(HWND dialog);

}  // namespace platform::user
