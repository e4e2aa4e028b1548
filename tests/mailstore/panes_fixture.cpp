// The panes fixture: the stand-in main window's procedure and the helpers.
#include "panes_fixture.h"

#include <cstring>

#include "common/library.h"
#include "common/session_record.h"
#include "common/vocabulary.h"
#include "mailstore/folder_list.h"
#include "mailstore/message_list.h"
#include "mainwin/main_window.h"
#include "resources/resources.h"

namespace xrtest {
namespace {

const char* kMainClass = "MailstoreMain";

// The main window's own routines for the list (compare by path, release a record whose
// entry leaves); commands are logged.
LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMPAREITEM: return CompareListLines(reinterpret_cast<const COMPAREITEMSTRUCT*>(lp));
    case WM_DELETEITEM: {
      ++main_deleted_items();
      return DeleteListLine(reinterpret_cast<const DELETEITEMSTRUCT*>(lp));
    }
    case WM_DRAWITEM: return 0;
    case WM_COMMAND: main_commands().push_back(wp); return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

std::string name_of(const MessageItem* item) {
  const char* slash = std::strrchr(item->path, '/');
  return slash ? slash + 1 : item->path;
}

}  // namespace

std::vector<WPARAM>& main_commands() {
  static std::vector<WPARAM> c;
  return c;
}

int& main_deleted_items() {
  static int n = 0;
  return n;
}

void PanesTest::SetUp() {
  WindowTest::SetUp();
  main_commands().clear();
  main_deleted_items() = 0;
  LibraryInstance = GetModuleHandleA(nullptr);
  RegisterLibraryResources(LibraryInstance);
  WNDCLASSA wc{};
  wc.lpfnWndProc = MainProc;
  wc.hInstance = instance();
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kMainClass;
  RegisterClassA(&wc);
  main = CreateWindowExA(0, kMainClass, "Depeschenhaus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 700, 400, nullptr,
                         nullptr, instance(), nullptr);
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
  FillFolderList(selector);
  platform::testing::run_until_idle();
}

void PanesTest::list_folder(const char* entry) {
  LRESULT index = SendMessageA(selector, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry));
  SendMessageA(selector, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  ScanFolder(&store.session());
}

std::vector<std::string> PanesTest::listed() const {
  std::vector<std::string> names;
  LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) names.push_back(name_of(item(static_cast<int>(i))));
  return names;
}

MessageItem* PanesTest::item(int index) const {
  LRESULT data = SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
  return data == LB_ERR ? nullptr : reinterpret_cast<MessageItem*>(data);
}

int PanesTest::selected() const { return static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0)); }

std::vector<std::string> PanesTest::selector_entries() const {
  std::vector<std::string> entries;
  LRESULT count = SendMessageA(selector, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char text[300] = "";
    SendMessageA(selector, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    entries.push_back(text);
  }
  return entries;
}

std::vector<LPARAM> PanesTest::shown() const {
  std::vector<LPARAM> out;
  for (const Recorded& r : Recorder::log())
    if (r.hwnd == viewer && r.msg == XRM_SHOWMESSAGE) out.push_back(r.lp);
  return out;
}

}  // namespace xrtest
