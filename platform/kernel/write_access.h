// Whether this process may write a file: its effective user and group ids and its groups,
// a read-only mount and an immutable file all count, as faccessat(2) with AT_EACCESS
// decides. The platform's read-only attribute is given to every file this process may not
// write, as well as to one whose owner may not (attributes.h).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace platform::kernel {

// The open file behind `fd`.
bool descriptor_writable(int fd);
// The entry `name` of the folder `dir` (AT_FDCWD: of the current folder), a link followed.
bool entry_writable(int dir, const char* name);
// The same for an entry of a listing, whose stat(2) data `st` is known: a file of the
// process's own effective user, or any file for root, is decided by its mode alone, so a
// listing of one's own mail asks the system nothing more.
bool listed_entry_writable(int dir, const char* name, const struct stat& st, uid_t effective_user);
// Whether this process may remove (or rename) the entry at `path`, a link as itself: it
// may write and search the folder, and where the folder is sticky (as /tmp is) it owns
// the entry or the folder, or is root.
bool entry_removable(const char* path);

}  // namespace platform::kernel
