// `MessageItem`: one entry of the message list, the summary of one message file. The
// list box entry refers to it; the main window releases it when the entry goes.
#pragma once

#include "platform/win32.h"

constexpr int MessagePathSize = 264;   // at most 263 characters and the NUL
constexpr int SummaryTextLength = 100; // subject, from, replyTo
constexpr int DateTextLength = 30;

struct MessageItem {
  char path[MessagePathSize];            // the list's sort key; NUL-terminated
  DWORD size;                            // the file's size when it was listed
  char subject[SummaryTextLength + 1];   // NUL-terminated texts
  char from[SummaryTextLength + 1];
  char replyTo[SummaryTextLength + 1];
  char date[DateTextLength + 1];
  BYTE read;                             // 1 once the message has been read
};

// A zero-filled record (empty texts, size 0, unread), or none when memory is exhausted.
MessageItem* NewMessageItem();
void FreeMessageItem(MessageItem* item);
