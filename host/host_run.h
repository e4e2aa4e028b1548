// One run of xr-host after its command line has been read: the display, the host
// directory and record, the host window, and the message centre's session.
#pragma once

#include <string>

#include "host_options.h"
#include "host_status.h"

namespace xrhost {

// The folder of the demo store: the installed one beside the program, else the source
// tree's (see demo_store).
std::string demo_folder();

// The host directory as the record holds it: `base` (--base), or else the working copy
// of the demo store, made on first use. False, with the reason, when it cannot be used.
bool host_directory_for(const std::string& base, std::string* directory, std::string* error);

// Runs the message centre for the options; every failure is reported in one line on
// standard error and gives its exit status.
int run_host(const Options& options);

}  // namespace xrhost
