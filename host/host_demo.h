// The host directory: one named with --base, or else a working copy of the repository's
// demo store in the user's data folder, made on first use and kept from then on.
#pragma once

#include <string>

namespace xrhost {

// Where the working copy lives: $XDG_DATA_HOME/depeschenhaus/ when that variable holds an
// absolute path, else $HOME/.local/share/depeschenhaus/; empty when neither is known.
std::string working_copy_folder(const char* xdg_data_home, const char* home);

// Makes `copy` a copy of the whole `demo` tree unless `copy` exists already, in which case
// it is used as it is. The copy is made beside its final place and renamed into it, so an
// interrupted first run leaves no half-made working copy. False, with the reason, when
// the copy cannot be made.
bool ensure_working_copy(const std::string& demo, const std::string& copy, std::string* error);

// An existing folder as the record holds it: absolute, normalised, with a closing "/".
// False, with the reason, when it is not a folder.
bool host_directory(const std::string& folder, std::string* directory, std::string* error);

}  // namespace xrhost
