// The mail root of a host directory as the message centre will look for it, and a check
// that tells the user at start when it is no folder: the message centre itself then just
// shows an empty list.
#pragma once

#include <string>

namespace xrhost {

// [POP] m= of the mail settings file (default "mail"), read as the message centre reads
// it: an empty value is the host directory itself, a value that begins with a separator
// or has ':' as its second character is complete, any other is relative to the host
// directory (absolute, with a closing "/").
std::string mail_root(const std::string& host_directory, const std::string& mail_settings);

// One line for the user when the mail root does not exist or is not a folder; empty when
// it is a folder.
std::string mail_root_problem(const std::string& root, const std::string& mail_settings);

}  // namespace xrhost
