// The options panel "ZEPo": the folder selector, the font-name and font-size selectors
// and the check box "&Mit Header"; it builds the session font (ApplyFont).
#pragma once

#include "common/session_record.h"

constexpr char OptionsPanelClassName[] = "ZEPo";

// At library start-up: installs the panel's exit procedure and registers the class.
BOOL RegisterOptionsPanelClass();
void UnregisterOptionsPanelClass();

HWND CreateOptionsPanel(HWND mainWindow, SessionRecord* session);
void ApplyFont(SessionRecord* session);

// The font choice (font_choice.cpp).
void FillFontSelectors(SessionRecord* session);
void SelectSavedFont(SessionRecord* session);
