// What must hold of a viewer document after loading and layout, whatever the file held,
// and a walk over every scroll position of a pane, painting each.
#pragma once

#include <string>
#include <string_view>

#include "platform/win32.h"
#include "viewer/document.h"

namespace oracle {

// The first rule the document breaks, or empty. The text must be the file's bytes, the
// parts and lines inside it and in order, nothing between two lines of a part but the
// blank or CR that ends the first and line feeds skipped at the start of the next, the
// open line at a part's end empty, header kinds up to the part's first empty line of the
// file and body kinds after it, every line visible as the switches say, and the index of
// visible lines complete (or absent, when there was no memory for it).
std::string DocumentFault(const ViewerDocument* document, std::string_view file);

// Moves the pane's view from position 0 to one past the largest, a line step at a time,
// painting at every position; the first thing that goes wrong, or empty.
std::string PaintEveryPosition(HWND pane);
// Paints at a few positions only, for documents of hundreds of thousands of lines: 0, 1,
// the middle, the largest and one past it, each set on the scroll bar directly.
std::string PaintSampledPositions(HWND pane);

}  // namespace oracle
