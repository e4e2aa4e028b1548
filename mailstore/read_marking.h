// MarkRead: the status line "Status: Read" written into an unread message's file, so that
// it is listed as read from then on.
#pragma once

#include "mailstore/message_item.h"

// The new value of the record's `read`: 1 when the file on disk now holds the status line,
// 0 when it was left as it was (a "NoMark" entry in its folder, a file that is gone or is
// no file, a symbolic link, a file with several hard links, a read-only file, a file that
// another program holds locked or changes while it is being marked, a file with line
// feeds only, any failure on the way).
BYTE MarkRead(const MessageItem* item);
