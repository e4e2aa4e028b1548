// Storing a message file into a mail folder under the folder's next free SEQ number, and
// deleting one: the steps of copying, moving and deleting that work on files alone.
#pragma once

#include "mailstore/mailstore.h"

enum StoreOutcome {
  StoreFailed,  // nothing changed: no new file, the SEQ number as it was, the source kept
  StoreCopied,  // the folder holds a copy and SEQ has advanced past its number
  StoreMoved,   // the folder holds the message, SEQ has advanced, the source is gone
};

// Stores `source` into `targetFolder` (a path with its closing separator) as a file
// named after the folder's SEQ number; a number whose name is taken is passed over, so no
// existing entry is ever replaced, and SEQ then holds the number after the one used.
// A move within one file system renames the file. A copy, and a move across file
// systems, writes a temporary file in the target folder, flushes it, names it and
// flushes the folder; a move then deletes the source, unless another program changed it
// since it was copied (StoreCopied). The source is locked meanwhile (file_lock.h).
StoreOutcome StoreMessage(LPCSTR source, LPCSTR targetFolder, BOOL move);
// Deletes the message file at `path` under its lock; FALSE when it is locked by another
// program, gone or replaced, or cannot be deleted.
BOOL DeleteMessageFile(LPCSTR path);

// The step every store ends with: renames `file` to the first free number of `folder` from
// `number` on (MoveFileExA with `flags`, never replacing an entry), the path it now has in
// `target` and its number in `number`. ERROR_SUCCESS, or the error that stopped it:
// ERROR_BUFFER_OVERFLOW when the path does not fit, ERROR_NOT_SAME_DEVICE across file
// systems. Run it under the folder's lock (file_lock.h).
DWORD RenameToFreeNumber(LPCSTR file, LPCSTR folder, LONG& number, DWORD flags, CHAR (&target)[MessagePathSize]);
// The path of the folder's SEQ file; FALSE when it does not fit.
BOOL SeqPathOf(LPCSTR folder, CHAR (&seqPath)[MessagePathSize]);
