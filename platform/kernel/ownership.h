// A new file taking over the permission bits, owner and group of the file it stands in
// for, and the process's file creation mask.
#pragma once

#include <sys/stat.h>

namespace platform::kernel {

// Gives the file open at `fd` the owner and group of `model` where the process may set
// them (the group alone when only that is allowed), then its permission bits. The owner
// goes first: a change of owner clears the set-user and set-group bits.
void take_mode_and_owner(int fd, const struct stat& model);
// The same for a file named by `path`, which is not followed when it is a link.
void take_mode_and_owner(const char* path, const struct stat& model);

// The process's umask, read without widening it for other threads meanwhile.
mode_t creation_mask();

}  // namespace platform::kernel
