// Allocation of the message list's records (`MessageItem`, common/vocabulary.h).
#pragma once

#include "common/vocabulary.h"

// A zero-filled record (empty texts, size 0, unread), or none when memory is exhausted.
MessageItem* NewMessageItem();
void FreeMessageItem(MessageItem* item);
