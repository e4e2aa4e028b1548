// One run of xr-host after its command line has been read: the display, the host
// directory and record, the host window, and the message centre's session.
#pragma once

#include <string>
#include <string_view>

#include "host_options.h"
#include "host_record.h"
#include "host_status.h"

namespace xrhost {

// The folder the running program lies in; empty when it cannot be told.
std::string program_folder();
// The folder of the demo store beside the program (see demo_store); empty without one.
std::string demo_folder();

// The host directory as the record holds it: `base` (--base), or else the working copy
// of the demo store, made on first use. False, with the reason, when it cannot be used.
bool host_directory_for(const std::string& base, std::string* directory, std::string* error);

// The record for a host directory (absolute, with a closing "/") as xr-host fills it: the
// directory's files (see fill_record), and xr-host's own German texts, the demo store's,
// when the directory has no texts.ini of its own.
bool fill_host_record(HostRecord& record, const std::string& directory, std::string_view composer,
                      std::string* error);

// Runs the message centre for the options; every failure is reported in one line on
// standard error and gives its exit status.
int run_host(const Options& options);

}  // namespace xrhost
