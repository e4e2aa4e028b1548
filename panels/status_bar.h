// The status bar "ZEPs": a coloured strip between the options panel and the list that
// shows no text and swallows clicks.
#pragma once

#include "common/session_record.h"

constexpr char StatusBarClassName[] = "ZEPs";

BOOL RegisterStatusBarClass();
void UnregisterStatusBarClass();
HWND CreateStatusBar(HWND mainWindow, SessionRecord* session);
