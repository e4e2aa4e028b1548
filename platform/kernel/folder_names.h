// A folder's names read once and sorted as the platform lists them, shared by the
// directory search (FindFirstFileA) and the directory entries of
// GetFileInformationByHandleEx; and the open of a listed regular file that a later
// CreateFileA of that entry takes over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kernel/objects.h"

namespace platform::kernel {

// The names of the folder open as `folder` with their d_type: with a `pattern`, only the
// names it matches that fit MAX_PATH; with none, every name. "." and ".." first, then by
// name as listed_before orders them. False with errno when the folder cannot be read.
bool read_folder_names(int folder, std::string_view pattern, std::vector<std::string>& names,
                       std::vector<unsigned char>& types);

// The file an open will take over, opened as the directory said it is: a regular file.
// O_NOFOLLOW and O_NONBLOCK: a name replaced since the folder was read, by a link or a
// FIFO, is neither followed nor waited for. False when it could not be opened (gone, a
// link now, unreadable): the name is then described as without an open. True with no
// descriptor kept when something else than a regular file stands there now; `listed.st`
// then describes it.
bool open_listed(int folder, const char* name, ListedFile& listed);

}  // namespace platform::kernel
