// The advisory locks of the mail store and the check that a name still leads to the file
// that was read. The convention, which a delivering program may follow too: a program
// holds the exclusive lock (flock) on a message file while it rewrites, replaces, moves or
// deletes it, and on a folder while it chooses a number there and updates its SEQ.
#pragma once

#include "platform/win32.h"

// How long a user's command waits for another holder of a lock, in milliseconds.
constexpr DWORD CommandPatience = 1000;

// Takes the exclusive lock on an open file or folder, waiting up to `patience`
// milliseconds (0: not at all) while another program holds it.
BOOL LockWhole(HANDLE file, DWORD patience);
// The folder (a path with its closing separator) opened and locked; INVALID_HANDLE_VALUE
// when it cannot be had. Closing the handle releases the lock.
HANDLE LockFolder(LPCSTR folder, DWORD patience);
// Opens the file at `path` for reading, shared for reading and for deletion (so that the
// holder may rename or delete it), locks it and reads what it is into `info`. Fails when
// the lock is not had in time or, once it is, when `path` no longer leads to the file that
// was locked (another program replaced or moved it meanwhile).
HANDLE OpenLockedFile(LPCSTR path, DWORD patience, BY_HANDLE_FILE_INFORMATION& info);
// True when `path` leads to the file `info` describes and it is unchanged: the same
// volume and file index, size, last write time and number of links. `followLinks` FALSE: a link there
// counts as another file, whatever it names.
BOOL StillTheSameFile(LPCSTR path, const BY_HANDLE_FILE_INFORMATION& info, BOOL followLinks);
