// The advisory locks of the mail store and the check that a name still leads to the file
// that was read. The convention, which a delivering program may follow too: a program
// holds an exclusive lock on a message file while it rewrites, replaces, moves or deletes
// it, and on a folder while it chooses a number there and updates its SEQ. The platform's
// lock is both kinds at once (flock and a record lock), so a program of either kind is
// kept out and keeps the message centre out.
#pragma once

#include "common/common.h"

// How long a user's command waits for another holder of a lock, in milliseconds.
constexpr DWORD CommandPatience = 1000;

// Takes the exclusive lock on an open file or folder, waiting up to `patience`
// milliseconds (0: not at all) while another program holds it.
BOOL LockWhole(HANDLE file, DWORD patience);
// The folder (a path with its closing separator) opened and locked into `folder`; the
// outcome says why not (ReasonLocked, or ReasonTargetUnusable with the platform's code).
// Closing the handle releases the lock.
Outcome LockFolder(LPCSTR path, DWORD patience, HANDLE& folder);
// Opens the file at `path` for reading, shared for reading and for deletion (so that the
// holder may rename or delete it), locks it and reads what it is into `info`. The outcome
// says why not: ReasonGone, ReasonCannotOpen (with the platform's code), ReasonLocked when
// the lock is not had in time, ReasonChanged when, once it is, `path` no longer leads to
// the file that was locked (another program replaced or moved it meanwhile).
Outcome OpenLockedFile(LPCSTR path, DWORD patience, HANDLE& file, BY_HANDLE_FILE_INFORMATION& info);
// True when `path` leads to the file `info` describes and it is unchanged: the same
// volume and file index, size, last write time and number of links. `followLinks` FALSE: a link there
// counts as another file, whatever it names.
BOOL StillTheSameFile(LPCSTR path, const BY_HANDLE_FILE_INFORMATION& info, BOOL followLinks);
// Whether this process may remove the entry at `path` (a link as itself) from its folder:
// ReasonNotRemovable where the folder's rights or its sticky rule forbid it, ReasonLocked
// where a handle of this process that does not share deletion holds it.
Outcome MayRemove(LPCSTR path);
