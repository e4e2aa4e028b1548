// The selection handed to other programs: to the clipboard on request, and as the
// desktop's primary selection when a drag ends.
#pragma once

#include "platform/win32.h"
#include "viewer/document.h"

// Puts the selected text on the clipboard as CF_TEXT. FALSE, with the clipboard as it
// was, when nothing is selected or the clipboard does not take it.
BOOL CopySelection(HWND hwnd, const ViewerDocument* document);
// Offers the selected text as the primary selection, when there is any.
void OfferSelection(HWND hwnd, const ViewerDocument* document);
