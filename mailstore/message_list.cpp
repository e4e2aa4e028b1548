// The message list box: its creation and subclassing, its window procedure, and the
// listing of a folder (ScanFolder, AddMessageItem).
#include "mailstore/message_list.h"

#include <cstring>
#include <vector>

#include "common/common.h"
#include "mailstore/folder_follow.h"
#include "mailstore/folder_list.h"
#include "mailstore/mail_root.h"
#include "mailstore/mailstore.h"
#include "mailstore/path_text.h"
#include "mailstore/stale_temp.h"
#include "mailstore/summary.h"
#include "mailstore/summary_cache.h"

namespace {

constexpr int FolderTextSize = 254;  // at most 253 characters
constexpr DWORD EntryBufferSize = 64 * 1024;

// The platform's list box procedure, which MessageListProc passes everything on to.
WNDPROC ListBoxProc = nullptr;

SessionRecord* SessionOf(HWND list) { return reinterpret_cast<SessionRecord*>(GetWindowLongPtrA(list, GWLP_USERDATA)); }

void FocusMainWindow(HWND list) {
  SessionRecord* session = SessionOf(list);
  if (session) SetFocus(HostWindowHandle(session->host->mainWindow));
}

// The folder's path becomes the session's folder path; FALSE, with the session's path as
// it was, when it does not fit the field.
BOOL SetFolderPath(SessionRecord* session, LPCSTR folderName) {
  CHAR path[sizeof session->folderPath];
  if (!SetMailFolderPath(path, sizeof path, session->host, folderName)) return FALSE;
  SetPathText(session->folderPath, sizeof session->folderPath, path);
  return TRUE;
}

// The entry's name in the code page of the message centre's paths; false when it has a
// character that code page lacks (no message name has).
BOOL EntryName(const FILE_ID_EXTD_DIR_INFO& entry, CHAR (&name)[MAX_PATH]) {
  int wide = static_cast<int>(entry.FileNameLength / sizeof(WCHAR));
  if (wide <= 0 || wide >= MAX_PATH) return FALSE;
  BOOL lacking = FALSE;
  if (WideCharToMultiByte(CP_ACP, 0, entry.FileName, wide, name, MAX_PATH - 1, nullptr, &lacking) != wide) return FALSE;
  name[wide] = '\0';
  return !lacking;
}

// Every entry of the folder, as the pattern "*." finds them (names without an
// extension: message files are named with a number alone), each with its identity, size
// and times, so that a message in the cache needs no call of its own.
void ListFolder(SessionRecord* session) {
  ULONGLONG start = CurrentTicks();
  HANDLE folder = CreateFileA(session->folderPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return;
  ListingCache cache(session->folderPath, folder, start);
  std::vector<ULONGLONG> buffer(EntryBufferSize / sizeof(ULONGLONG));
  while (GetFileInformationByHandleEx(folder, FileIdExtdDirectoryInfo, buffer.data(), EntryBufferSize)) {
    const BYTE* at = reinterpret_cast<const BYTE*>(buffer.data());
    for (;;) {
      const auto& entry = *reinterpret_cast<const FILE_ID_EXTD_DIR_INFO*>(at);
      CHAR name[MAX_PATH];
      if (EntryName(entry, name) && !std::strchr(name, '.')) {
        AddMessageItem(session, name, entry, cache);
        RemoveStaleTempFile(session->folderPath, name, entry.FileAttributes, entry.LastWriteTime.QuadPart);
      }
      if (!entry.NextEntryOffset) break;
      at += entry.NextEntryOffset;
    }
  }
  cache.finish();
  CloseHandle(folder);
}

LRESULT FirstUnread(HWND list, LRESULT count) {
  for (LRESULT i = 0; i < count; ++i) {
    MessageItem* item = ItemAt(list, i);
    if (item && !item->read) return i;
  }
  return 0;
}

// The first unread entry (the first entry when all are read) is selected, shown and
// marked; an empty list empties the viewer.
void ShowFirstUnread(SessionRecord* session) {
  HWND list = session->messageList;
  LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  if (count <= 0) {
    PostMessageA(session->viewer, XRM_SHOWMESSAGE, 0, 0);
    return;
  }
  LRESULT index = FirstUnread(list, count);
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  MessageItem* item = ItemAt(list, index);
  PostMessageA(session->viewer, XRM_SHOWMESSAGE, 0, reinterpret_cast<LPARAM>(item));
  if (!item || item->read) return;
  Outcome marked = MarkReadOutcome(item);
  item->read = marked.kind == OutcomeDone ? 1 : 0;
  // The main window decides what is said of it.
  OutcomeReport report = ReportOf(MailMarking, marked, item->path);
  SendMessageA(GetParent(list), XRM_REPORTOUTCOME, 0, reinterpret_cast<LPARAM>(&report));
}

}  // namespace

// A name that does not fit a Str255 is no number the list could read.
BOOL IsMessageName(LPCSTR name) {
  if (name[0] == '.' || lstrlenA(name) > static_cast<int>(Str255::MaxLength)) return FALSE;
  return TextToNumber(CStringToText(name)) != 0;
}

HWND CreateMessageList(HWND mainWindow, SessionRecord* session) {
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT | LBS_OWNERDRAWFIXED |
                      LBS_NOINTEGRALHEIGHT;
  HWND list = CreateWindowExA(0, "ListBox", nullptr, style, 0, 50, 400, 200, mainWindow, nullptr, LibraryInstance,
                              nullptr);
  if (!list) return nullptr;
  ListBoxProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MessageListProc)));
  SetWindowLongPtrA(list, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(session));
  return list;
}

LRESULT CALLBACK MessageListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_TAB) {
        FocusMainWindow(hwnd);
        return 0;
      }
      if (wParam == VK_DELETE) SendMessageA(GetParent(hwnd), WM_COMMAND, IDM_DELETE, 0);
      break;
    case XRM_LOADFOLDER:
      if (SessionRecord* session = SessionOf(hwnd)) ScanFolder(session);
      return 0;
    case XRM_FOLDERCHANGED:
      if (SessionRecord* session = SessionOf(hwnd)) FollowFolderChange(session, wParam, lParam);
      return 0;
    case WM_DESTROY:
      if (SessionRecord* session = SessionOf(hwnd)) StopFollowingFolder(session);
      RenewPendingEntries();
      break;
  }
  return CallWindowProcA(ListBoxProc, hwnd, message, wParam, lParam);
}

MessageItem* ItemAt(HWND list, LRESULT index) {
  LRESULT data = SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
  return data == LB_ERR ? nullptr : reinterpret_cast<MessageItem*>(data);
}

MessageItem* SelectedMessage(HWND list, LRESULT* index) {
  LRESULT selected = SendMessageA(list, LB_GETCURSEL, 0, 0);
  if (index) *index = selected;
  return selected == LB_ERR ? nullptr : ItemAt(list, selected);
}

void ScanFolder(SessionRecord* session) {
  SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  RenewPendingEntries();
  SendMessageA(session->messageList, LB_RESETCONTENT, 0, 0);
  CHAR text[FolderTextSize] = "";
  GetWindowTextA(session->folderSelector, text, sizeof text);
  WriteSettingText(session->host->settingsFile, XR_LAST_FOLDER, CStringToText(text));
  LPCSTR folderName = MailEntryFolder(text);
  // Followed from before it is read, so that no change on the way is missed.
  if (folderName && SetFolderPath(session, folderName)) {
    FollowFolder(session);
    ListFolder(session);
  } else {
    StopFollowingFolder(session);
  }
  ShowFirstUnread(session);
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

// A message in the cache in the state its entry shows is taken from there; any other is
// read, and kept in the cache. A link is always read: the file it names may change while
// the link stays as it was. Sub-folders are no messages.
void AddMessageItem(SessionRecord* session, LPCSTR name, const FILE_ID_EXTD_DIR_INFO& entry, ListingCache& cache) {
  if (!IsMessageName(name) || (entry.FileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return;
  MessageItem* item = NewMessageItem();
  if (!item) return;
  // A path that does not fit the record's field leaves the file out of the list.
  BOOL listed = SetPathText(item->path, sizeof item->path, session->folderPath) &&
                AppendPathText(item->path, sizeof item->path, name);
  if (listed) {
    FileState state = StateOfEntry(entry);
    if (entry.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      listed = ReadSummary(item);
    } else if (!cache.take(name, state, item)) {
      listed = ReadListedSummary(item, static_cast<DWORD>(state.size));
      if (listed) cache.keep(name, state, *item);
    }
  }
  if (!listed) {
    FreeMessageItem(item);
    return;
  }
  LRESULT added = SendMessageA(session->messageList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  if (added == LB_ERR || added == LB_ERRSPACE) FreeMessageItem(item);
}
