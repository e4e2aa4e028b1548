// Share modes, emulated among the process's own open handles: files are told apart by
// device and inode, so two paths of one file (links) meet here as well.
#pragma once

#include <sys/types.h>

#include <string_view>

#include "kernel/objects.h"

namespace platform::kernel {

// True when an open with `access` and `share` of the file collides with a handle already
// open on it: either side asks for what the other's share mode does not allow.
bool share_conflict(KernelObjects& objects, dev_t device, ino_t inode, DWORD access, DWORD share);

// True when a handle without FILE_SHARE_DELETE holds the file at `path` open, so it may
// be neither deleted nor renamed. A path that does not name a file gives false.
bool delete_blocked(KernelObjects& objects, std::string_view path);

}  // namespace platform::kernel
