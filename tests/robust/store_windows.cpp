// The store windows fixture: the panes over the stand-in main window, and the helpers.
#include "store_windows.h"

#include "common/common.h"
#include "mailstore/mailstore.h"
#include "mailstore/message_list.h"
#include "platform/testing.h"
#include "viewer/viewer.h"

namespace xrtest {

// Builds the selector, viewer and message list as children of one main window and drives them with
// window messages. The session record gets the selector and viewer before the list is created from
// it. The helpers end by running the queue until idle, so a test sees the panes after the posted
// requests have been handled.
void StoreWindowsTest::SetUp() {
  WindowTest::SetUp();
  LibraryInstance = instance();
  ExitProc = nullptr;
  ASSERT_TRUE(RegisterViewerClass());
  main = CreateStandInMain(0, 0, 800, 600);
  store.host().mainWindow = HostHandleField(main);
  selector = CreateWindowExA(0, "Combobox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 3, 3, 250, 200,
                             main, nullptr, instance(), nullptr);
  viewer = CreateWindowExA(0, ViewerClassName, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 0,
                           250, 780, 300, main, nullptr, instance(), nullptr);
  SessionRecord& session = store.session();
  session.folderSelector = selector;
  session.viewer = viewer;
  list = CreateMessageList(main, &session);
  session.messageList = list;
  ASSERT_TRUE(viewer && list && selector);
}

void StoreWindowsTest::TearDown() {
  WindowTest::TearDown();  // the panes go first, so the viewer's class can be unregistered
  RunExitProcedures();
}

void StoreWindowsTest::list_folder(const std::string& name) {
  FillFolderList(selector, &store.session());
  MSG msg;
  // Takes any queued load request away, so that the folder is read by the ScanFolder call below
  // and not once more when the queue runs.
  while (PeekMessageA(&msg, list, XRM_LOADFOLDER, XRM_LOADFOLDER, PM_REMOVE)) {
  }
  std::string entry = "Mail:" + name;
  LRESULT index = SendMessageA(selector, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(entry.c_str()));
  // An entry that is not found gives CB_ERR, which is -1, and that clears the selection.
  SendMessageA(selector, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  ScanFolder(&store.session());
  platform::testing::run_until_idle();
}

void StoreWindowsTest::show(int index) {
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  MessageItem* entry = item(index);
  // Posted, so MarkRead below has run before the viewer handles the request in run_until_idle; the
  // entry must stay alive until then.
  PostMessageA(viewer, XRM_SHOWMESSAGE, 0, reinterpret_cast<LPARAM>(entry));
  if (entry && !entry->read) entry->read = MarkRead(entry);
  platform::testing::run_until_idle();
}

void StoreWindowsTest::show_with_flags(int index, DWORD flags) {
  // Sent, not posted, so the flags are set before show() queues its request.
  SendMessageA(viewer, XRM_REPLACEVIEWFLAGS, 0, static_cast<LPARAM>(flags));
  show(index);
}

int StoreWindowsTest::count() const { return static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); }

MessageItem* StoreWindowsTest::item(int index) const { return ItemAt(list, index); }

int StoreWindowsTest::selected() const { return static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0)); }

const ViewerDocument* StoreWindowsTest::document() const {
  return reinterpret_cast<const ViewerDocument*>(GetWindowLongPtrA(viewer, GWLP_USERDATA));
}

}  // namespace xrtest
