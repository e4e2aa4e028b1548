// The viewer pane's window procedure and its loading of a message file.
#pragma once

#include "viewer/document.h"
#include "viewer/viewer.h"

// Loads the file (or none, to empty the pane) into the pane's document, lays it out and
// has it repainted from its first line. A request that arrives while a load is under way
// is dropped.
void ShowMessageFile(HWND hwnd, LPCSTR path);

LRESULT CALLBACK ViewerWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
