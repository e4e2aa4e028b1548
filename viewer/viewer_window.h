// The viewer pane, window class "xMail": owns one document, loads message files into it
// on request, lays it out, paints and scrolls it, and keeps the view switches.
#pragma once

#include "platform/win32.h"
#include "viewer/document.h"

constexpr char ViewerClassName[] = "xMail";

// At library start-up: installs UnregisterViewerClass in the exit chain and registers
// the class for the library's instance. FALSE when the class cannot be registered; the
// exit chain is then as it was before the call.
BOOL RegisterViewerClass();
// In the exit chain: puts back the exit procedure it replaced and unregisters the class.
void UnregisterViewerClass();

// Loads the file (or none, to empty the pane) into the pane's document, lays it out and
// has it repainted from its first line. A request that arrives while a load is under way
// is dropped.
void ShowMessageFile(HWND hwnd, LPCSTR path);

LRESULT CALLBACK ViewerWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
