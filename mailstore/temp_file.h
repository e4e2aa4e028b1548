// The mail store's temporary files: made in the folder of the file they become or
// replace, so that putting them in place is a rename within one folder. Their names are
// "kvt", eight hexadecimal digits (capitals) and "-tmp", 15 characters: no dot, so the
// folder's listing of message names sees them (a later session removes those a crash
// left), and never a number, so they are never listed as messages.
#pragma once

#include "mailstore/mailstore.h"

constexpr int TempNameLength = 15;
// A temporary file's path: the folder of a message path of up to 263 characters and the
// temporary name beside it, which may be longer than the message path itself.
constexpr int TempPathSize = MessagePathSize + TempNameLength;

enum TempFileMode {
  TempForOwner,     // the owner's alone (0600), or, with a `model` handle, that file's permission bits
  TempLikeNewFile,  // the mode every new file of the folder gets from the umask
};

// Creates a new temporary file in `folder` (a path with its closing separator), open for
// writing and shared with nobody, with its permission bits as `mode` says. Its path
// comes back in `path`. INVALID_HANDLE_VALUE when none can be made.
HANDLE CreateTempFile(LPCSTR folder, HANDLE model, CHAR (&path)[TempPathSize], TempFileMode mode = TempForOwner);
// True for a name of the form CreateTempFile makes, and for no other.
BOOL IsTempFileName(LPCSTR name);
