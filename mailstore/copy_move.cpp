// CopyOrMoveMessage and DeleteMessage: the list's selected entry, the file operation, and
// the entry that takes a removed entry's place.
#include "mailstore/copy_move.h"

#include "common/paths.h"
#include "common/windows.h"
#include "mailstore/folder_dialog.h"
#include "mailstore/mail_root.h"
#include "mailstore/message_item.h"
#include "mailstore/path_text.h"
#include "mailstore/store_message.h"

namespace {

// The selected entry's record and index; none when nothing is selected.
MessageItem* SelectedMessage(HWND list, LRESULT& index) {
  index = SendMessageA(list, LB_GETCURSEL, 0, 0);
  if (index == LB_ERR) return nullptr;
  LRESULT data = SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
  return data == LB_ERR ? nullptr : reinterpret_cast<MessageItem*>(data);
}

// The entry goes (the main window releases its record); the one now at its place, or
// the new last one, is selected.
void RemoveListEntry(HWND list, LRESULT index) {
  LRESULT remaining = SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
  if (remaining == LB_ERR || remaining <= 0) return;
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index < remaining ? index : remaining - 1), 0);
}

// The mail root, the folder's name and a separator; FALSE when it does not fit.
BOOL TargetFolder(SessionRecord* session, const Str255& name, CHAR (&folder)[MessagePathSize]) {
  const CHAR separator[] = {PathSeparator(), '\0'};
  return SetPathText(folder, sizeof folder, MailRoot(session->host).view()) &&
         AppendPathText(folder, sizeof folder, name.view()) && AppendPathText(folder, sizeof folder, separator);
}

}  // namespace

void CopyOrMoveMessage(SessionRecord* session, CopyMode mode) {
  Str255 name = ChooseFolder(mode == CopyMode_Move ? "B" : "A");
  if (name.empty()) return;
  CHAR folder[MessagePathSize];
  if (!TargetFolder(session, name, folder)) return;
  LRESULT index = LB_ERR;
  MessageItem* item = SelectedMessage(session->messageList, index);
  if (!item) return;
  if (StoreMessage(item->path, folder, mode == CopyMode_Move) == StoreMoved)
    RemoveListEntry(session->messageList, index);
}

void DeleteMessage(SessionRecord* session) {
  if (!ConfirmBox(HostWindowHandle(session->host->mainWindow), HostText("C"))) return;
  LRESULT index = LB_ERR;
  MessageItem* item = SelectedMessage(session->messageList, index);
  if (!item || !DeleteMessageFile(item->path)) return;
  RemoveListEntry(session->messageList, index);
}
