// The host directory: one named with --base, or else a working copy of the demo store in
// the user's data folder, made on first use and kept from then on.
#pragma once

#include <string>

namespace xrhost {

// The demo store a working copy is made from, at `installed` relative to the program's
// folder, with every link in its path resolved; empty when it is not there. An installed
// program finds the one installed with it; a program run from its build finds the
// repository's, which the build links into the same place beside it. No path of the
// tree the program was built in is kept in the program.
std::string demo_store(const std::string& program_folder, const std::string& installed);

// The host's text file for a host directory (absolute, with a closing "/"): its own
// texts.ini when it has one, whatever it holds; otherwise the demo store's, whose German
// texts give the copy and move dialogs their captions and the delete question its text;
// the host directory's missing texts.ini when the demo store has none either (or its
// path would not fit the record, `longest` characters).
std::string texts_file(const std::string& host_directory, const std::string& demo, size_t longest);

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
