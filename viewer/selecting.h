// Selecting with the mouse in the viewer pane: a press sets where the selection begins
// (Shift keeps the beginning and moves the end), a drag moves its end, and a drag past
// the top or bottom edge scrolls the pane on the layer's timer while it goes on
// selecting.
#pragma once

#include "platform/win32.h"
#include "viewer/document.h"

// The timer that scrolls while the pointer is held above or below the pane.
constexpr UINT_PTR SelectionScrollTimer = 1;
constexpr UINT SelectionScrollPeriod = 50;  // milliseconds

void BeginSelecting(HWND hwnd, ViewerDocument* document, WPARAM keys, POINT point);
void DragSelection(HWND hwnd, ViewerDocument* document, POINT point);
void EndSelecting(HWND hwnd, ViewerDocument* document);
// The timer's tick: scrolls toward the pointer and moves the selection's end with it.
void ScrollWhileSelecting(HWND hwnd, ViewerDocument* document);
