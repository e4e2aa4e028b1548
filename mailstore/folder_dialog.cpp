// ChooseFolder: the dialog's procedure offers every mail folder of the folder selector
// except the one being shown; OK needs a chosen entry, Cancel in every form chooses none.
#include "mailstore/folder_dialog.h"

#include "common/common.h"
#include "mailstore/folder_list.h"

namespace {

// The dialog's request and answer, reached through the dialog's user slot.
struct FolderChoice {
  const SessionRecord* session;
  const TextSetting* caption;
  Str255 folder;
};

FolderChoice* ChoiceOf(HWND dialog) { return reinterpret_cast<FolderChoice*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

// The selector's mail entries in its order, without their prefix, except the selected one.
void FillFolderChoices(HWND dialog, HWND selector) {
  LRESULT count = SendMessageA(selector, CB_GETCOUNT, 0, 0);
  LRESULT shown = SendMessageA(selector, CB_GETCURSEL, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    LRESULT length = SendMessageA(selector, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    if (i == shown || length <= 0 || length > static_cast<LRESULT>(Str255::MaxLength)) continue;
    CHAR entry[Str255BufferSize] = "";
    SendMessageA(selector, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
    LPCSTR name = MailEntryFolder(entry);
    if (!name) continue;
    SendDlgItemMessageA(dialog, IDC_MMAIL_FOLDERS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  }
}

void OpenFolderDialog(HWND dialog, FolderChoice* choice) {
  SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(choice));
  CentreWindow(dialog);
  SetWindowTextA(dialog, CText(HostText(choice->session->host, *choice->caption)).chars);
  FillFolderChoices(dialog, choice->session->folderSelector);
}

// OK closes the dialog only when a folder is chosen.
void TakeChosenFolder(HWND dialog) {
  LRESULT index = SendDlgItemMessageA(dialog, IDC_MMAIL_FOLDERS, LB_GETCURSEL, 0, 0);
  if (index == LB_ERR) return;
  LRESULT length = SendDlgItemMessageA(dialog, IDC_MMAIL_FOLDERS, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0 || length > static_cast<LRESULT>(Str255::MaxLength)) return;
  CHAR name[Str255BufferSize] = "";
  SendDlgItemMessageA(dialog, IDC_MMAIL_FOLDERS, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name));
  ChoiceOf(dialog)->folder = CStringToText(name);
  EndDialog(dialog, IDOK);
}

void CancelFolderDialog(HWND dialog) {
  ChoiceOf(dialog)->folder = Str255();
  EndDialog(dialog, IDCANCEL);
}

intptr_t CALLBACK FolderDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OpenFolderDialog(dialog, reinterpret_cast<FolderChoice*>(lParam));
      return TRUE;  // the platform sets the first focus
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        TakeChosenFolder(dialog);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        CancelFolderDialog(dialog);
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      CancelFolderDialog(dialog);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

Str255 HostText(const HostRecord* host, const TextSetting& text) { return ReadSettingText(host->textFile, text); }

Str255 ChooseFolder(const SessionRecord* session, const TextSetting& caption) {
  FolderChoice choice{session, &caption, Str255()};
  HWND owner = HostWindowHandle(session->host->mainWindow);
  if (DialogBoxParamA(LibraryInstance, MmailDialogName, owner, FolderDialogProc, reinterpret_cast<LPARAM>(&choice)) != IDOK)
    return Str255();
  return choice.folder;
}
