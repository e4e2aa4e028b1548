// FillFolderList and AddFolderEntry: the mail root's sub-directories as "Mail:" entries,
// the news entries, and the saved selection searched as the combo box searches.
#include "mailstore/folder_list.h"

#include <cstring>

#include "common/common.h"
#include "mailstore/folder_entries.h"
#include "mailstore/mail_root.h"
#include "mailstore/path_text.h"

namespace {

constexpr LPCSTR NewsEntries[] = {"News: ampr.de.talk", "News: ampr.de.regional.llptcp"};

void AddMailFolders(HWND folderSelector, const Str255& mailRoot) {
  CHAR pattern[Str255::MaxLength + sizeof "*.*"];
  SetPathText(pattern, sizeof pattern, mailRoot.view());
  AppendPathText(pattern, sizeof pattern, "*.*");
  ForEachFolderEntry(pattern, [&](const WIN32_FIND_DATAA& entry) { AddFolderEntry(folderSelector, entry); });
}

// The first entry that begins with the saved text, searched from the second entry on
// and wrapping round to the first; an empty text matches none. The first entry when
// nothing matches.
LRESULT SelectSavedFolder(HWND folderSelector, const Str255& saved) {
  CText text(saved);
  LRESULT index = saved.empty() ? CB_ERR
                                : SendMessageA(folderSelector, CB_SELECTSTRING, 0, reinterpret_cast<LPARAM>(text.chars));
  if (index == CB_ERR) {
    index = 0;
    SendMessageA(folderSelector, CB_SETCURSEL, 0, 0);
  }
  return index;
}

}  // namespace

void AddFolderEntry(HWND folderSelector, const WIN32_FIND_DATAA& entry) {
  if (entry.cFileName[0] == '.' || !(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return;
  Str255 text(MailEntryPrefix);
  text.append(CStringToText(entry.cFileName).view());
  SendMessageA(folderSelector, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(CText(text).chars));
}

LPCSTR MailEntryFolder(LPCSTR entry) {
  const size_t prefix = sizeof MailEntryPrefix - 1;
  return std::strncmp(entry, MailEntryPrefix, prefix) == 0 ? entry + prefix : nullptr;
}

void FillFolderList(HWND folderSelector, const SessionRecord* session) {
  SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  SendMessageA(folderSelector, CB_RESETCONTENT, 0, 0);
  AddMailFolders(folderSelector, MailRoot(session->host));
  for (LPCSTR news : NewsEntries) SendMessageA(folderSelector, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(news));
  LRESULT index = SelectSavedFolder(folderSelector, ReadSettingText(session->host->settingsFile, XR_LAST_FOLDER_READ));
  PostMessageA(session->messageList, XRM_LOADFOLDER, static_cast<WPARAM>(index), 0);
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}
