// The message centre's window routines: the error and confirmation boxes, centring a
// window on the desktop and invalidating a client area.
#pragma once

#include "common/str255.h"
#include "platform/win32.h"

// A message box with the text, the caption "Fehler", the stop icon and an OK button.
void ErrorBox(HWND owner, const Str255& text);
// A message box with the text, the caption "Bestätigung", the question icon and the
// buttons OK and Cancel; TRUE only when the answer is OK (a box that could not be shown,
// or was closed otherwise, confirms nothing).
BOOL ConfirmBox(HWND owner, const Str255& text);
// Moves the window, keeping its size and place in the z-order, to the middle of the
// desktop window's rectangle; each coordinate is rounded toward zero.
void CentreWindow(HWND window);
// Invalidates the whole client area, with erasing of the background.
void InvalidateClient(HWND window);
