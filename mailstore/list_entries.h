// Within mailstore/: the message list's entries going, and the viewer taking the records
// posted to it before entries go on a change from outside.
#pragma once

#include "mailstore/mailstore.h"

// Removes the entry `index` (its record is released with it); the list box's answer, the
// number of entries left or LB_ERR.
LRESULT RemoveMessageEntry(const SessionRecord* session, LRESULT index);
// Removes every entry.
void EmptyMessageList(const SessionRecord* session);
// Lets the viewer take every XRM_SHOWMESSAGE that waits for it, so that the records they
// carry may go.
void HandOverWaitingMessages(const SessionRecord* session);
