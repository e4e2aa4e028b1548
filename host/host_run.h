// One run of xr-host after its command line has been read: the display, the host
// directory and record, the host window, and the message centre's session.
#pragma once

#include "host_options.h"
#include "host_status.h"

namespace xrhost {

// The folder of the repository's demo store, from the build.
const char* demo_folder();

// Runs the message centre for the options; every failure is reported in one line on
// standard error and gives its exit status.
int run_host(const Options& options);

}  // namespace xrhost
