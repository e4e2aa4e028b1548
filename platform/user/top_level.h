// A top-level window as the display is told of it, when it is made and when it moves.
#pragma once

#include "display/display.h"

namespace platform::user {

struct Window;  // window.h

TopLevel describe_top_level(Window* w);

}  // namespace platform::user
