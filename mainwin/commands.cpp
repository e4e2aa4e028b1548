// The main window's commands (menu, accelerators, the list's selection changes) and the
// keys it handles while it has the focus.
#include "common/common.h"
#include "composer/composer.h"
#include "mailstore/mailstore.h"
#include "mainwin/main_window.h"

namespace {

// Shows the selected message and marks it read; its line turns from blue at once.
void ShowSelectedMessage(const SessionRecord* session) {
  MessageItem* item = SelectedMessage(session->messageList);
  if (!item) return;
  // Posted, so the viewer loads the message from its queue later and `item` must still exist then.
  // SelectFoundMessage relies on this order: it posts its XRM_FINDTEXT after this command has
  // returned, so the text is sought in the new message.
  PostMessageA(session->viewer, XRM_SHOWMESSAGE, 0, reinterpret_cast<LPARAM>(item));
  if (item->read) return;
  Outcome marked = MarkReadOutcome(item);
  // After a failed marking the message stays unread, so selecting it again makes another attempt.
  item->read = marked.kind == OutcomeDone ? 1 : 0;
  ReportOutcome(ReportOf(MailMarking, marked, item->path));
  if (item->read) InvalidateRect(session->messageList, nullptr, FALSE);
}

// Acts as if the user had selected the current entry, so that the viewer follows the list. The
// notification is posted and is handled by MainWindowCommand after the running command has
// returned.
void RefreshList(HWND mainWindow, const SessionRecord* session) {
  SetFocus(session->messageList);
  PostMessageA(mainWindow, WM_COMMAND, MAKEWPARAM(0, LBN_SELCHANGE), reinterpret_cast<LPARAM>(session->messageList));
}

// The flags are fetched with a send because the answer is needed here. The change carries the new
// state in wParam and the flag in lParam: a flag now set is posted with 0, a clear one with 1.
void ToggleViewFlag(const SessionRecord* session, DWORD flag) {
  DWORD flags = static_cast<DWORD>(SendMessageA(session->viewer, XRM_GETVIEWFLAGS, 0, 0));
  PostMessageA(session->viewer, XRM_SETVIEWFLAGS, (flags & flag) ? 0 : 1, static_cast<LPARAM>(flag));
}

// The composer starts only when its request has been written; otherwise the focus stays where it
// is.
void Compose(HWND mainWindow, const SessionRecord* session, ComposerRequest kind) {
  if (WriteComposerRequest(session, kind, SelectedMessage(session->messageList))) {
    ComposeRequest(mainWindow, session->host);
    SetFocus(session->messageList);
  }
}

// The key goes straight to the control's window procedure, so the control reacts without having
// the focus.
void SendKey(HWND target, WPARAM vk) { SendMessageA(target, WM_KEYDOWN, vk, 0); }

}  // namespace

LRESULT MainWindowCommand(HWND mainWindow, SessionRecord* session, WPARAM wp, LPARAM lp) {
  WORD command = LOWORD(wp);
  // Identifier 0 is kept for the list's notification, which RefreshList and SelectFoundMessage
  // also imitate. The window handle in `lp` must be the list's, so other senders with identifier 0
  // are ignored.
  if (command == 0) {
    if (HIWORD(wp) == LBN_SELCHANGE && reinterpret_cast<HWND>(lp) == session->messageList)
      ShowSelectedMessage(session);
    return 0;
  }
  switch (command) {
    case IDM_CLOSE: PostMessageA(mainWindow, WM_CLOSE, 0, 0); break;
    case IDM_LIST_PAGEUP: SendKey(session->messageList, VK_PRIOR); break;
    case IDM_LIST_PAGEDOWN: SendKey(session->messageList, VK_NEXT); break;
    case IDM_LIST_UP: SendKey(session->messageList, VK_UP); break;
    case IDM_LIST_DOWN: SendKey(session->messageList, VK_DOWN); break;
    case IDM_TO_HOST: PostMessageA(HostWindowHandle(session->host->hostWindow), WM_COMMAND, wp, lp); break;
    case IDM_NEXT_FOLDER: SendKey(session->folderSelector, VK_DOWN); break;
    case IDM_PREVIOUS_FOLDER: SendKey(session->folderSelector, VK_UP); break;
    case IDM_FORWARD: Compose(mainWindow, session, ComposerRequest::Forward); break;
    case IDM_NEW_MESSAGE: Compose(mainWindow, session, ComposerRequest::NewMessage); break;
    case IDM_REPLY_TO_SENDER: Compose(mainWindow, session, ComposerRequest::ReplyToSender); break;
    case IDM_COPY:
      // The list is refreshed whether or not the copy succeeded, as with moving and deleting
      // below.
      ReportOutcome(CopyOrMoveMessage(session, CopyMode_Copy));
      RefreshList(mainWindow, session);
      break;
    case IDM_MOVE:
      ReportOutcome(CopyOrMoveMessage(session, CopyMode_Move));
      RefreshList(mainWindow, session);
      break;
    case IDM_DELETE:
      ReportOutcome(DeleteMessage(session));
      RefreshList(mainWindow, session);
      break;
    case IDM_HEADER_KEY:
    // The high word is 0, which is BN_CLICKED, so the panel sees a click on its check box.
    // ViewFlagsChanged sets the menu mark and the box from the flags the viewer reports.
    case IDM_VIEW_HEADER: PostMessageA(session->optionsPanel, WM_COMMAND, IDC_HEADER_CHECKBOX, 0); break;
    case IDM_VIEW_BASE64: ToggleViewFlag(session, ShowBase64); break;
    case IDM_VIEW_COLOUR: ToggleViewFlag(session, UseColour); break;
    case IDM_COPY_TEXT: SendMessageA(session->viewer, XRM_COPYSELECTION, 0, 0); break;
    case IDM_FIND: ShowFindDialog(mainWindow, session); break;
    case IDM_FIND_NEXT:
      // FindNext returns silently on an empty text, so without an earlier search the dialog is
      // opened instead.
      if (session->find.text[0])
        FindNext(mainWindow, session, mainWindow);
      else
        ShowFindDialog(mainWindow, session);
      break;
    default: break;  // every other command is accepted and does nothing
  }
  return 0;
}

void MainWindowKey(HWND mainWindow, SessionRecord* session, WPARAM vk) {
  switch (vk) {
    case VK_TAB: SetFocus(session->folderSelector); break;
    case VK_UP: SendMessageA(session->viewer, WM_VSCROLL, SB_LINEUP, 0); break;
    case VK_DOWN: SendMessageA(session->viewer, WM_VSCROLL, SB_LINEDOWN, 0); break;
    case VK_PRIOR: SendMessageA(session->viewer, WM_VSCROLL, SB_PAGEUP, 0); break;
    case VK_NEXT: SendMessageA(session->viewer, WM_VSCROLL, SB_PAGEDOWN, 0); break;
    // Takes the same path as the menu command, with its report and list refresh.
    case VK_DELETE: SendMessageA(mainWindow, WM_COMMAND, IDM_DELETE, 0); break;
    default: break;
  }
}
