// The hardware input queue. Displays (real input) and the testing API (injected input)
// push events (display/input_event.h) that it takes; the message queue turns them into
// messages when a loop asks for one.
#pragma once

#include "display/input_event.h"

namespace platform::input {

bool pending();

}  // namespace platform::input
