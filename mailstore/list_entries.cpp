// The message list's records from their making to their release: the mail store makes
// them, orders them (WM_COMPAREITEM), hands one to the viewer (XRM_SHOWMESSAGE), removes
// entries and releases their records (WM_DELETEITEM); the main window forwards the list
// box's notifications here and only draws the lines.
#include <new>

#include "mailstore/list_entries.h"
#include "mailstore/mailstore.h"

namespace {

const MessageItem* ItemOf(ULONG_PTR data) { return reinterpret_cast<const MessageItem*>(data); }

}  // namespace

MessageItem* NewMessageItem() { return new (std::nothrow) MessageItem{}; }

void FreeMessageItem(MessageItem* item) { delete item; }

LRESULT CompareMessageItems(const COMPAREITEMSTRUCT* items) {
  if (!items || !items->itemData1 || !items->itemData2) return 0;
  return lstrcmpA(ItemOf(items->itemData1)->path, ItemOf(items->itemData2)->path);
}

LRESULT ReleaseMessageItem(const DELETEITEMSTRUCT* item) {
  if (item && item->itemData) FreeMessageItem(reinterpret_cast<MessageItem*>(item->itemData));
  return 0;
}

// The record begins with its path, so the path's address is the record's: the viewer
// reads a path, and whoever sees the message sees the record it was posted for.
LPARAM ShowMessageParam(const MessageItem* item) { return item ? reinterpret_cast<LPARAM>(item->path) : 0; }

bool ShowMessageEntry(const SessionRecord* session, MessageItem* item, OutcomeReport& marking) {
  PostMessageA(session->viewer, XRM_SHOWMESSAGE, 0, ShowMessageParam(item));
  if (!item || item->read) return false;
  Outcome marked = MarkReadOutcome(item);
  item->read = marked.kind == OutcomeDone ? 1 : 0;
  marking = ReportOf(MailMarking, marked, item->path);
  return true;
}

// Posted messages are taken before input, so a record posted to the viewer has been read
// before the user's next command can remove its entry; only changes from outside the
// centre remove entries meanwhile, and they hand the waiting messages over first. Only
// those: peeking converts the input that waits too, which would then go to the window
// that has the focus now instead of the one that has it when the input's turn comes.
void HandOverWaitingMessages(const SessionRecord* session) {
  MSG msg;
  while (PeekMessageA(&msg, session->viewer, XRM_SHOWMESSAGE, XRM_SHOWMESSAGE, PM_REMOVE)) DispatchMessageA(&msg);
}

LRESULT RemoveMessageEntry(const SessionRecord* session, LRESULT index) {
  return SendMessageA(session->messageList, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void EmptyMessageList(const SessionRecord* session) { SendMessageA(session->messageList, LB_RESETCONTENT, 0, 0); }
