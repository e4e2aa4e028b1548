// Allocation of the message list's records.
#include "mailstore/mailstore.h"

#include <new>

MessageItem* NewMessageItem() { return new (std::nothrow) MessageItem{}; }

void FreeMessageItem(MessageItem* item) { delete item; }
