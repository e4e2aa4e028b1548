// Allocation of the message list's records.
#include "mailstore/message_item.h"

#include <new>

MessageItem* NewMessageItem() { return new (std::nothrow) MessageItem{}; }

void FreeMessageItem(MessageItem* item) { delete item; }
