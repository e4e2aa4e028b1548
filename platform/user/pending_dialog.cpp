// Stand-in for the dialog manager until dialog.cpp exists: no dialog keys.
#include "platform/win32.h"

BOOL WINAPI IsDialogMessageA(HWND, LPMSG) { return FALSE; }
