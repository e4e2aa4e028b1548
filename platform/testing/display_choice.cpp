// The display choice as the testing API reports it, so a program can tell before it
// makes a window whether anyone will see it.
#include "display/display.h"
#include "platform/testing.h"

namespace platform::testing {

bool open_display(std::string* reason) { return platform::open_display(reason); }

std::string display_name() { return std::string(platform::display().name()); }

}  // namespace platform::testing
