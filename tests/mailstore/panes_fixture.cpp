// The panes fixture: the panes over the stand-in main window, and the helpers.
#include "panes_fixture.h"

#include <cstring>

#include "common/common.h"
#include "mailstore/mailstore.h"
#include "mailstore/message_list.h"
#include "resources/resources.h"

namespace xrtest {
namespace {

// Returns a copy of the part after the last slash, or the whole path when it has none.
std::string name_of(const MessageItem* item) {
  const char* slash = std::strrchr(item->path, '/');
  return slash ? slash + 1 : item->path;
}

}  // namespace

// The base class goes first, then the resources, then the windows. Viewer and selector are entered
// in the session before CreateMessageList receives it, and the list's own handle follows once it
// exists.
void PanesTest::SetUp() {
  WindowTest::SetUp();
  LibraryInstance = GetModuleHandleA(nullptr);
  RegisterLibraryResources(LibraryInstance);
  main = CreateStandInMain(20, 20, 700, 400);
  SessionRecord& session = store.session();
  store.host().mainWindow = HostHandleField(main);
  viewer = child(main, 0, 300, 700, 60);
  selector = CreateWindowExA(0, "Combobox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 3, 3, 250, 200,
                             main, nullptr, instance(), nullptr);
  session.viewer = viewer;
  session.folderSelector = selector;
  list = CreateMessageList(main, &session);
  session.messageList = list;
}

void PanesTest::fill_and_list() {
  FillFolderList(selector, &store.session());
  // The folder is listed by a posted message, so the list is not filled until the queue has run.
  platform::testing::run_until_idle();
}

void PanesTest::list_folder(const char* entry) {
  // The search starts at the top and wants the whole text. Without a match it returns -1, which
  // CB_SETCURSEL takes as "clear the selection".
  LRESULT index = SendMessageA(selector, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry));
  SendMessageA(selector, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  // CB_SETCURSEL sends the parent no selection notice, so the scan is called directly.
  ScanFolder(&store.session());
}

std::vector<std::string> PanesTest::listed() const {
  std::vector<std::string> names;
  LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) names.push_back(name_of(item(static_cast<int>(i))));
  return names;
}

MessageItem* PanesTest::item(int index) const { return ItemAt(list, index); }

// Gives -1 (LB_ERR) when nothing is selected.
int PanesTest::selected() const { return static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0)); }

std::vector<std::string> PanesTest::selector_entries() const {
  std::vector<std::string> entries;
  LRESULT count = SendMessageA(selector, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // CB_GETLBTEXT is given no buffer size, so entries must stay below 300 characters.
    char text[300] = "";
    SendMessageA(selector, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    entries.push_back(text);
  }
  return entries;
}

std::vector<LPARAM> PanesTest::shown() const {
  std::vector<LPARAM> out;
  // The log is shared by the recording windows, hence the check of the handle; it is not emptied
  // here, so a later call returns the earlier messages too.
  for (const Recorded& r : Recorder::log())
    if (r.hwnd == viewer && r.msg == XRM_SHOWMESSAGE) out.push_back(r.lp);
  return out;
}

}  // namespace xrtest
