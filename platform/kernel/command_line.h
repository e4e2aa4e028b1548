// A command line split into a program and its arguments by the rules of the platform's C
// run-time, so a program started from one text receives the words its author quoted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::kernel {

// The first word ends at a blank or tab, or, when it begins with a double quote, at the
// next double quote, with no backslash rule; the other words follow the C run-time's
// rules (see CreateProcessA in win32.h).
std::vector<std::string> split_command_line(std::string_view line);

}  // namespace platform::kernel
