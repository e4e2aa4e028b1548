// The options panel's font: the session font built from the selectors (ApplyFont) and
// the font choice (font_choice.cpp).
#pragma once

#include "panels/panels.h"

void ApplyFont(SessionRecord* session);
void FillFontSelectors(SessionRecord* session);
// Which of the two settings held a value when the saved font was selected.
struct SavedFont {
  bool face, size;
};
SavedFont SelectSavedFont(SessionRecord* session);
// After the first ApplyFont: what an empty selector stands for, shown in it.
void ShowFontInUse(SessionRecord* session, SavedFont saved);
