// CopyOrMoveMessage and DeleteMessage: the list's selected entry, the file operation, and
// the entry that takes a removed entry's place.
#include "mailstore/mailstore.h"

#include "common/common.h"
#include "mailstore/folder_dialog.h"
#include "mailstore/mail_root.h"
#include "mailstore/path_text.h"
#include "mailstore/store_message.h"

namespace {

// The entry goes (the main window releases its record); the one now at its place, or
// the new last one, is selected.
void RemoveListEntry(HWND list, LRESULT index) {
  LRESULT remaining = SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
  if (remaining == LB_ERR || remaining <= 0) return;
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index < remaining ? index : remaining - 1), 0);
}

}  // namespace

void CopyOrMoveMessage(SessionRecord* session, CopyMode mode) {
  Str255 name = ChooseFolder(mode == CopyMode_Move ? N_MOVE_CAPTION : N_COPY_CAPTION);
  if (name.empty()) return;
  CHAR folder[MessagePathSize];
  if (!SetMailFolderPath(folder, sizeof folder, session->host, name.view())) return;
  LRESULT index = LB_ERR;
  MessageItem* item = SelectedMessage(session->messageList, &index);
  if (!item) return;
  if (StoreMessage(item->path, folder, mode == CopyMode_Move) == StoreMoved)
    RemoveListEntry(session->messageList, index);
}

void DeleteMessage(SessionRecord* session) {
  if (!ConfirmBox(HostWindowHandle(session->host->mainWindow), HostText(N_DELETE_QUESTION))) return;
  LRESULT index = LB_ERR;
  MessageItem* item = SelectedMessage(session->messageList, &index);
  if (!item || !DeleteMessageFile(item->path)) return;
  RemoveListEntry(session->messageList, index);
}
