// Copying, moving and deleting the message selected in the message list.
#pragma once

#include "common/session_record.h"

enum CopyMode { CopyMode_Copy, CopyMode_Move };

// Asks for the target folder and stores the selected message there under the folder's
// next SEQ number; a move removes the entry once its file has been deleted.
void CopyOrMoveMessage(SessionRecord* session, CopyMode mode);
// Asks the host's question "C" and deletes the selected message's file and entry.
void DeleteMessage(SessionRecord* session);
