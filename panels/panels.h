// The face of panels/: the options panel "ZEPo" with the folder selector, the font
// selectors and the check box "&Mit Header", and the status bar "ZEPs", a coloured strip
// between the panel and the list that shows no text and swallows clicks.
#pragma once

#include "common/common.h"

constexpr char OptionsPanelClassName[] = "ZEPo";
constexpr char StatusBarClassName[] = "ZEPs";

// The panes' heights in pixels, kept in the session record, above the message list.
constexpr int32_t OptionsPanelHeight = 30;
constexpr int32_t StatusBarHeight = 20;

// At library start-up: each installs its class's exit procedure and registers the class;
// FALSE, with the exit chain as it was, when the class cannot be registered.
BOOL RegisterOptionsPanelClass();
void UnregisterOptionsPanelClass();
BOOL RegisterStatusBarClass();
void UnregisterStatusBarClass();

// The panes as children of the main window, for the session.
HWND CreateOptionsPanel(HWND mainWindow, SessionRecord* session);
HWND CreateStatusBar(HWND mainWindow, SessionRecord* session);
