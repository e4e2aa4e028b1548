// The host directory: one named with --base, or else a working copy of the demo store in
// the user's data folder, made on first use and kept from then on.
#pragma once

#include <string>

namespace xrhost {

// The demo store a working copy is made from: the installed one, at `installed` relative
// to the program's folder, when it is there; otherwise `repository`, the source tree's,
// for a program run from its build (or a copy of it elsewhere).
std::string demo_store(const std::string& program_folder, const std::string& installed, const std::string& repository);

// Where the working copy lives: $XDG_DATA_HOME/depeschenhaus/ when that variable holds an
// absolute path, else $HOME/.local/share/depeschenhaus/; empty when neither is known.
std::string working_copy_folder(const char* xdg_data_home, const char* home);

// Makes `copy` a copy of the whole `demo` tree unless `copy` exists already, in which case
// it is used as it is. The copy is made beside its final place and renamed into it, so an
// interrupted first run leaves no half-made working copy. A `copy` that holds nothing but
// `demo` itself (an installation under the prefix ~/.local) gets the copy's entries moved
// in beside it. False, with the reason, when the copy cannot be made.
bool ensure_working_copy(const std::string& demo, const std::string& copy, std::string* error);

// An existing folder as the record holds it: absolute, normalised, with a closing "/".
// False, with the reason, when it is not a folder.
bool host_directory(const std::string& folder, std::string* directory, std::string* error);

}  // namespace xrhost
