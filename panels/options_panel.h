// The options panel's font: the session font built from the selectors (ApplyFont) and
// the font choice (font_choice.cpp).
#pragma once

#include "panels/panels.h"

void ApplyFont(SessionRecord* session);
void FillFontSelectors(SessionRecord* session);
void SelectSavedFont(SessionRecord* session);
