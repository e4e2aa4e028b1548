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

OutcomeReport CopyOrMoveMessage(SessionRecord* session, CopyMode mode) {
  MailOperation operation = mode == CopyMode_Move ? MailMoving : MailCopying;
  Str255 name = ChooseFolder(mode == CopyMode_Move ? N_MOVE_CAPTION : N_COPY_CAPTION);
  if (name.empty()) return ReportOf(operation, Undone(OutcomeSkipped, ReasonNothingChosen), "");
  LRESULT index = LB_ERR;
  MessageItem* item = SelectedMessage(session->messageList, &index);
  if (!item) return ReportOf(operation, Undone(OutcomeSkipped, ReasonNothingChosen), "");
  // The report names the message before its record may go with its entry.
  OutcomeReport report = ReportOf(operation, Undone(OutcomeRefused, ReasonPathTooLong), item->path);
  CHAR folder[MessagePathSize];
  if (!SetMailFolderPath(folder, sizeof folder, session->host, name.view())) return report;
  report.outcome = StoreMessage(item->path, folder, mode == CopyMode_Move);
  if (mode == CopyMode_Move && report.outcome.kind == OutcomeDone) RemoveListEntry(session->messageList, index);
  return report;
}

OutcomeReport DeleteMessage(SessionRecord* session) {
  if (!ConfirmBox(HostWindowHandle(session->host->mainWindow), HostText(N_DELETE_QUESTION)))
    return ReportOf(MailDeleting, Undone(OutcomeSkipped, ReasonNothingChosen), "");
  LRESULT index = LB_ERR;
  MessageItem* item = SelectedMessage(session->messageList, &index);
  if (!item) return ReportOf(MailDeleting, Undone(OutcomeSkipped, ReasonNothingChosen), "");
  OutcomeReport report = ReportOf(MailDeleting, DeleteMessageFile(item->path), item->path);
  if (report.outcome.kind == OutcomeDone) RemoveListEntry(session->messageList, index);
  return report;
}
