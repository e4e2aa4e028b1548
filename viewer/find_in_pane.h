// The viewer's part of a search: the next occurrence among the lines the pane shows,
// selected and scrolled into view.
#pragma once

#include "common/common.h"
#include "viewer/document.h"

// TRUE when an occurrence of the request's text shows at or after the start and is now
// the selection, in view; FALSE, with the selection as it was, when none does.
BOOL FindInPane(HWND hwnd, ViewerDocument* document, const FindRequest* request, WPARAM start);
