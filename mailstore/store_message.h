// Storing a message file into a mail folder under the folder's next free SEQ number:
// the step of copying and moving that works on files alone.
#pragma once

#include "platform/win32.h"

enum StoreOutcome {
  StoreFailed,  // nothing changed: no new file, the SEQ number as it was, the source kept
  StoreCopied,  // the folder holds a copy and SEQ has advanced past its number
  StoreMoved,   // as StoreCopied, and the source has been deleted
};

// Copies `source` into `targetFolder` (a path with its closing separator) as a new file
// named after the folder's SEQ number; a number whose name is taken is passed over, so
// no existing entry is ever replaced. SEQ then holds the number after the one used. With
// `move` set, the source is deleted once the copy is complete and flushed to disk; a
// source that cannot be deleted leaves StoreCopied.
StoreOutcome StoreMessage(LPCSTR source, LPCSTR targetFolder, BOOL move);
