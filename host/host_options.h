// The command line of xr-host: its options, the key script they carry, and the usage text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host_script.h"

namespace xrhost {

struct Options {
  std::string base;             // --base: the host directory; empty for the working copy
  std::string composer;         // --composer: the composer library's name
  bool headless = false;        // --headless
  std::vector<Step> script;     // --keys, then --screenshot as a last shot
  bool help = false;            // --help
  bool version = false;         // --version
};

// Reads the arguments after the program name. False, with a one-line reason in `error`,
// for a usage error: an unknown option, a missing value, an option given twice, an
// argument that is not an option, or a key script with an unknown token.
bool parse_options(const std::vector<std::string_view>& args, Options* options, std::string* error);

// Every option and the whole key script syntax, for --help.
std::string usage_text();

// The program's name and the project's version, for --version.
std::string version_text();

}  // namespace xrhost
