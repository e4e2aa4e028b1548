// The mail store's temporary files: made in the folder of the file they become or
// replace, so that putting them in place is a rename within one folder. Their names are
// "kvt", eight hexadecimal digits (capitals) and "-tmp", 15 characters: no dot, so the
// folder's listing of message names sees them (a later session removes those a crash
// left), and never a number, so they are never listed as messages.
#pragma once

#include "mailstore/message_item.h"

// Creates a new temporary file in `folder` (a path with its closing separator), open for
// writing and shared with nobody. It is the owner's alone, or, with a `model` handle,
// takes that file's permission bits. Its path comes back in `path`. INVALID_HANDLE_VALUE
// when none can be made.
HANDLE CreateTempFile(LPCSTR folder, HANDLE model, CHAR (&path)[MessagePathSize]);
// True for a name of the form CreateTempFile makes, and for no other.
BOOL IsTempFileName(LPCSTR name);
