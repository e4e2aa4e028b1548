// Following the shown folder: the registration, the notifications, and the entries
// brought up to date one by one or, for a combined notification, by comparing the whole
// folder with the list.
#include "mailstore/folder_follow.h"

#include <string>
#include <unordered_set>

#include "mailstore/message_list.h"
#include "mailstore/path_text.h"
#include "mailstore/summary.h"

namespace {

constexpr LONG FollowedEvents =
    SHCNE_CREATE | SHCNE_DELETE | SHCNE_RENAMEITEM | SHCNE_UPDATEITEM | SHCNE_UPDATEDIR | SHCNE_RMDIR | SHCNE_RENAMEFOLDER;

// The entry whose path is `path`, by binary search in the list's order (the main window
// orders the entries by their paths with lstrcmpA); LB_ERR when there is none.
LRESULT FindEntry(HWND list, LPCSTR path) {
  LRESULT lo = 0, hi = SendMessageA(list, LB_GETCOUNT, 0, 0);
  while (lo < hi) {
    LRESULT mid = lo + (hi - lo) / 2;
    MessageItem* item = ItemAt(list, mid);
    if (!item) return LB_ERR;
    int order = lstrcmpA(item->path, path);
    if (order == 0) return mid;
    if (order < 0) lo = mid + 1;
    else hi = mid;
  }
  return LB_ERR;
}

// A posted XRM_SHOWMESSAGE carries a record of the list, which must live until the viewer
// has it: the viewer takes every one that waits before an entry goes.
void HandOverWaitingMessages(HWND viewer) {
  MSG msg;
  while (PeekMessageA(&msg, viewer, XRM_SHOWMESSAGE, XRM_SHOWMESSAGE, PM_REMOVE)) DispatchMessageA(&msg);
}

// Entries above the first row shown keep the rows on the screen in place as they come
// and go.
void KeepRows(HWND list, LRESULT changedAt, int delta) {
  LRESULT top = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
  if (top != LB_ERR && changedAt < top && top + delta >= 0) SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(top + delta), 0);
}

void RemoveEntry(SessionRecord* session, LRESULT index) {
  HandOverWaitingMessages(session->viewer);
  SendMessageA(session->messageList, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
  KeepRows(session->messageList, index, -1);
}

void AddEntry(SessionRecord* session, const MessageItem& summary) {
  MessageItem* item = NewMessageItem();
  if (!item) return;
  *item = summary;
  LRESULT added = SendMessageA(session->messageList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  if (added == LB_ERR || added == LB_ERRSPACE) {
    FreeMessageItem(item);
    return;
  }
  KeepRows(session->messageList, added, 1);
}

// What the summary reads from the header. The size is left out: an entry keeps the size
// its file had when it was listed (the list's own marking grows the file by its status
// line and changes nothing else) until another program changes what the header says.
BOOL SameSummary(const MessageItem& a, const MessageItem& b) {
  return a.read == b.read && lstrcmpA(a.subject, b.subject) == 0 && lstrcmpA(a.from, b.from) == 0 &&
         lstrcmpA(a.replyTo, b.replyTo) == 0 && lstrcmpA(a.date, b.date) == 0;
}

// The entry of the message file `name` as the disk has it now: added, updated or removed.
void RefreshEntry(SessionRecord* session, LPCSTR name) {
  MessageItem fresh{};
  if (!SetPathText(fresh.path, sizeof fresh.path, session->folderPath) ||
      !AppendPathText(fresh.path, sizeof fresh.path, name))
    return;
  BOOL readable = ReadSummary(&fresh);
  HWND list = session->messageList;
  LRESULT index = FindEntry(list, fresh.path);
  if (index == LB_ERR) {
    if (readable) AddEntry(session, fresh);
    return;
  }
  if (!readable) {
    RemoveEntry(session, index);
    return;
  }
  MessageItem* item = ItemAt(list, index);
  if (!item || SameSummary(*item, fresh)) return;
  *item = fresh;
  RECT line;
  if (SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&line)) != LB_ERR)
    InvalidateRect(list, &line, FALSE);
}

// The whole folder against the list: entries for new names, none for names that went,
// and those whose size changed read again.
void CompareFolder(SessionRecord* session) {
  HWND list = session->messageList;
  std::unordered_set<std::string> names;
  CHAR pattern[sizeof session->folderPath + 2];
  if (SetPathText(pattern, sizeof pattern, session->folderPath) && AppendPathText(pattern, sizeof pattern, "*.")) {
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA(pattern, &entry);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        if (!IsMessageName(entry.cFileName)) continue;
        names.insert(entry.cFileName);
        CHAR path[MessagePathSize];
        if (!SetPathText(path, sizeof path, session->folderPath) || !AppendPathText(path, sizeof path, entry.cFileName))
          continue;
        LRESULT index = FindEntry(list, path);
        MessageItem* item = index == LB_ERR ? nullptr : ItemAt(list, index);
        if (!item || item->size != entry.nFileSizeLow) RefreshEntry(session, entry.cFileName);
      } while (FindNextFileA(search, &entry));
      FindClose(search);
    }
  }
  size_t folderLength = static_cast<size_t>(lstrlenA(session->folderPath));
  for (LRESULT i = SendMessageA(list, LB_GETCOUNT, 0, 0) - 1; i >= 0; --i) {
    MessageItem* item = ItemAt(list, i);
    if (item && !names.count(item->path + folderLength)) RemoveEntry(session, i);
  }
}

// The name of an item in the followed folder; none for another place or the folder itself.
LPCSTR NameInFolder(const SessionRecord* session, LPCSTR path) {
  size_t folderLength = static_cast<size_t>(lstrlenA(session->folderPath));
  size_t length = static_cast<size_t>(lstrlenA(path));
  if (length <= folderLength || std::string_view(path, folderLength) != session->folderPath) return nullptr;
  LPCSTR name = path + folderLength;
  for (LPCSTR c = name; *c; ++c)
    if (*c == '/' || *c == '\\') return nullptr;
  return name;
}

}  // namespace

void FollowFolder(SessionRecord* session) {
  StopFollowingFolder(session);
  PIDLIST_ABSOLUTE folder = ILCreateFromPathA(session->folderPath);
  if (!folder) return;
  SHChangeNotifyEntry entry{folder, FALSE};
  session->folderWatch = SHChangeNotifyRegister(session->messageList, SHCNRF_InterruptLevel | SHCNRF_NewDelivery,
                                                FollowedEvents, XRM_FOLDERCHANGED, 1, &entry);
  ILFree(folder);
}

void StopFollowingFolder(SessionRecord* session) {
  if (session->folderWatch) SHChangeNotifyDeregister(session->folderWatch);
  session->folderWatch = 0;
}

void FollowFolderChange(SessionRecord* session, WPARAM change, LPARAM processId) {
  PIDLIST_ABSOLUTE* items = nullptr;
  LONG event = 0;
  HANDLE lock = SHChangeNotification_Lock(reinterpret_cast<HANDLE>(change), static_cast<DWORD>(processId), &items, &event);
  if (!lock) return;
  BOOL whole = event == SHCNE_UPDATEDIR || event == SHCNE_RMDIR || event == SHCNE_RENAMEFOLDER;
  CHAR names[2][MAX_PATH] = {};
  int count = event == SHCNE_RENAMEITEM ? 2 : 1;
  for (int i = 0; i < count && !whole; ++i)
    if (!items[i] || !SHGetPathFromIDListA(items[i], names[i])) whole = TRUE;  // a path too long to be told
  SHChangeNotification_Unlock(lock);
  if (whole) {
    CompareFolder(session);
    return;
  }
  for (int i = 0; i < count; ++i) {
    LPCSTR name = NameInFolder(session, names[i]);
    if (name && IsMessageName(name)) RefreshEntry(session, name);
  }
}
