// Writing part of a surface as a PNG file, for the window system's screenshots.
#pragma once

#include <string>

#include "gdi/surface.h"

namespace platform {

// The part of `area` that lies on the surface, as 8-bit RGB; false when that part is
// empty or the file cannot be written.
bool write_png(const Surface& s, const RECT& area, const std::string& path);

}  // namespace platform
