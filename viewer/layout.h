// LayoutDocument: the parts of a loaded message cut into display lines, wrapped at
// blanks to the pane's width, classified and made visible under the view switches.
#pragma once

#include "platform/win32.h"
#include "viewer/document.h"

// The most characters a display line holds: a longer line (a run without blank or CR)
// is split into several lines, each continuing with the next character.
constexpr DWORD MaxDisplayLineLength = 0xFFFF;

// Rebuilds every part's display lines and the index of visible lines, sets visibleLines,
// lineHeight and pageLines, the vertical scroll range 0 .. visibleLines - pageLines,
// and has the whole pane repainted. A document without text shows only the window
// colour and has no scroll range.
void LayoutDocument(ViewerDocument* document, HWND hwnd);
