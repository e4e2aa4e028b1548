// Storing a message file into a mail folder under the folder's next free SEQ number, and
// deleting one: the steps of copying, moving and deleting that work on files alone.
#pragma once

#include "mailstore/mailstore.h"

// Stores `source` into `targetFolder` (a path with its closing separator) as a file
// named after the folder's SEQ number; a number whose name is taken is passed over, so no
// existing entry is ever replaced, and SEQ then holds the number after the one used. The
// source is locked meanwhile (file_lock.h).
// A move first makes sure the source may be removed from its folder (before anything is
// written), then renames it within one file system; across file systems it copies as a
// copy does and then deletes the source, unless another program changed it since it was
// copied or it cannot be removed, in which case the copy is removed again. So a move ends
// with the message in one folder, the target only when the kind is OutcomeDone. An empty
// message is not moved to another file system: a delivering program may still be about
// to write into it.
// A copy writes a temporary file in the target folder, flushes it, names it and flushes
// the folder.
Outcome StoreMessage(LPCSTR source, LPCSTR targetFolder, BOOL move);
// Deletes the message file at `path` under its lock; not when it is locked by another
// program, gone or replaced, or cannot be deleted.
Outcome DeleteMessageFile(LPCSTR path);

// The step every store ends with, under the folder's lock (file_lock.h): renames `file` to
// the first free number of `folder` from `number` on (MoveFileExA with `flags`, never
// replacing an entry); the path it now has comes back in `named` and its number in
// `number`. `otherFileSystem` tells that it failed because `file` lies on another file
// system than the folder.
Outcome RenameToFreeNumber(LPCSTR file, LPCSTR folder, LONG& number, DWORD flags, CHAR (&named)[MessagePathSize],
                           BOOL& otherFileSystem);
// The path of the folder's SEQ file; FALSE when it does not fit.
BOOL SeqPathOf(LPCSTR folder, CHAR (&seqPath)[MessagePathSize]);
