// The message list on the real list box: its creation, which files are listed and in
// which order, the first unread message selected, shown and marked, news entries,
// over-long paths, and the keys the list's own procedure takes.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/vocabulary.h"
#include "mailstore/message_list.h"
#include "panes_fixture.h"

namespace {

using Names = std::vector<std::string>;
namespace testing_api = platform::testing;

// Each test writes real message files into a folder of the temporary store, has the pane list
// them, and compares the list box's entries, the messages recorded on the way and the bytes left
// on disk. The recorder's log outlives a listing, so a test that looks at the messages of a second
// listing clears it first. Posted messages arrive only when the loop runs, so steps that post are
// followed by run_until_idle before anything is checked.
const std::string kUnread = "Subject: unread\r\nFrom: a@b\r\n\r\nbody\r\n";
// The Status line is what makes the listing count this message as read.
const std::string kRead = "Subject: read\r\nStatus: Read\r\n\r\nbody\r\n";
const std::string kMarked = "Subject: unread\r\nFrom: a@b\r\nStatus: Read\r\n\r\nbody\r\n\r\n";

// The brackets keep the borders of the entries visible: "a", "b" gives [a][b] and "ab" gives [ab],
// and a name with leading blanks shows them as [  12].
std::string joined(const Names& names) {
  std::string s;
  for (const std::string& n : names) s += "[" + n + "]";
  return s;
}

class MessageListTest : public xrtest::PanesTest {
 protected:
  // Made while the fixture is constructed, after the base class with its store and before SetUp
  // runs. The path ends in a separator, so a file's path is folder + name.
  std::string folder = store.folder("priv");
};

TEST_F(MessageListTest, IsASortedOwnerDrawnListBoxThatKeepsTheSession) {
  char name[32] = "";
  GetClassNameA(list, name, sizeof name);
  EXPECT_STREQ(name, "ListBox");
  const DWORD wanted = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT | LBS_OWNERDRAWFIXED |
                       LBS_NOINTEGRALHEIGHT;
  auto style = static_cast<DWORD>(GetWindowLongA(list, GWL_STYLE));
  // Only the wanted bits are compared; the window may carry further styles.
  EXPECT_EQ(style & wanted, wanted);
  // Without LBS_HASSTRINGS an owner-drawn list box keeps the item data itself instead of a text,
  // which lets the entries be pointers to message records.
  EXPECT_EQ(style & LBS_HASSTRINGS, 0u);
  EXPECT_EQ(GetDlgCtrlID(list), 0);
  EXPECT_EQ(GetParent(list), main);
  EXPECT_EQ(GetWindowLongPtrA(list, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&store.session()));
  EXPECT_EQ(GetWindowLongPtrA(list, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(MessageListProc));
  RECT r;
  GetWindowRect(list, &r);
  POINT corner{r.left, r.top};
  // GetWindowRect answers in screen coordinates, so the corner is converted to the main window's
  // client area. Width and height are differences and need no conversion.
  ScreenToClient(main, &corner);
  EXPECT_EQ(corner.x, 0);
  EXPECT_EQ(corner.y, 50);
  EXPECT_EQ(r.right - r.left, 400);
  EXPECT_EQ(r.bottom - r.top, 200);
}

// One folder's contents and what a listing must make of them. Where a file is marked, it is the
// selected one, as selecting is what shows and marks a message.
struct ListingCase {
  const char* label;
  std::vector<std::pair<std::string, std::string>> files;  // name, bytes
  std::vector<std::string> directories;
  Names listed;
  int selected;         // -1: nothing
  const char* marked;   // the file MarkRead rewrote, or nullptr
};

TEST_F(MessageListTest, ListsNumberedFilesAndSelectsTheFirstUnread) {
  // A name is listed when it reads as a number other than 0, in a form that allows leading blanks,
  // a sign and $ for hexadecimal; a trailing blank as in "12 " or a sign in the middle as in
  // "000000-5" rules it out. The order is that of texts: "10" comes before "9" because '1' sorts
  // before '9', while "00000009" comes before "00000010" because padding to equal length makes
  // both orders agree.
  const ListingCase cases[] = {
      {"unread first, SEQ left out", {{"00000003", kRead}, {"00000001", kUnread}, {"SEQ", "\x05\0\0\0"}}, {},
       {"00000001", "00000003"}, 0, "00000001"},
      {"the first unread in list order", {{"00000001", kRead}, {"00000002", kUnread}, {"00000003", kUnread}}, {},
       {"00000001", "00000002", "00000003"}, 1, "00000002"},
      {"all read: the first entry, nothing rewritten", {{"00000005", kRead}, {"00000002", kRead}}, {},
       {"00000002", "00000005"}, 0, nullptr},
      {"names sort as texts", {{"9", kRead}, {"10", kRead}}, {}, {"10", "9"}, 0, nullptr},
      {"eight digits sort as numbers", {{"00000010", kRead}, {"00000009", kRead}}, {}, {"00000009", "00000010"}, 0,
       nullptr},
      {"names that are no number other than 0",
       {{"00000001", kRead}, {"0", kUnread}, {"000000-5", kUnread}, {"12 ", kUnread}, {"abc", kUnread},
        {"1.txt", kUnread}, {".5", kUnread}, {"NoMarks", kUnread}},
       {}, {"00000001"}, 0, nullptr},
      {"a sign", {{"-3", kRead}}, {}, {"-3"}, 0, nullptr},
      {"leading blanks", {{"  12", kRead}}, {}, {"  12"}, 0, nullptr},
      {"hexadecimal", {{"$1F", kRead}}, {}, {"$1F"}, 0, nullptr},
      {"a directory named like a message", {{"00000002", kRead}}, {"00000001"}, {"00000002"}, 0, nullptr},
      {"an empty file is an unread message, left as it is", {{"00000001", ""}}, {}, {"00000001"}, 0, nullptr},
      {"an empty folder", {}, {}, {}, -1, nullptr},
  };
  for (const ListingCase& c : cases) {
    // The folder is removed and made again under the same path, so no file of the previous case is
    // listed and the string in folder stays valid.
    std::filesystem::remove_all(folder);
    store.folder("priv");
    for (const auto& [name, bytes] : c.files) store.message(folder, name, bytes);
    for (const std::string& d : c.directories) store.folder("priv/" + d);
    xrtest::Recorder::clear();
    fill_and_list();

    EXPECT_EQ(joined(listed()), joined(c.listed)) << c.label;
    EXPECT_EQ(selected(), c.selected) << c.label;
    LPARAM expected = c.selected < 0 ? 0 : reinterpret_cast<LPARAM>(item(c.selected));
    // Exactly one message to show something is expected, also for an empty folder, where its
    // parameter is 0 and tells the display that there is nothing.
    EXPECT_EQ(shown(), std::vector<LPARAM>{expected}) << c.label;
    for (const auto& [name, bytes] : c.files) {
      // The null test must come first, since comparing a std::string with a null pointer is
      // undefined.
      bool marked = c.marked && name == c.marked;
      std::string now = xrtest::read_file(folder + name);
      if (!marked) {
        // This covers the files that are not listed too: a listing may change the bytes of the
        // selected message and of nothing else.
        EXPECT_EQ(now, bytes) << c.label << ": " << name << " untouched";
      } else {
        EXPECT_NE(now.find("Status: Read\r\n\r\n"), std::string::npos) << c.label << ": " << name << " marked";
      }
    }
    // An empty file has no line to mark and stays unread; any other selected one is read.
    if (c.selected >= 0) {
      EXPECT_EQ(item(c.selected)->read, xrtest::read_file(folder + c.listed[c.selected]).empty() ? 0 : 1) << c.label;
    }
  }
}

TEST_F(MessageListTest, RecordsHoldTheSummaryAndTheFullPath) {
  // The sender is split into the quoted name and the address between the angle brackets. The date
  // loses its weekday up to the comma but keeps the blank after it. A status of RO counts as read
  // just as Read does.
  store.message(folder, "00000001", "Subject: Treffen\r\nFrom: \"Erika Muster\" <erika.muster>\r\n"
                                    "Date: Mon, 3 Mar 2025\r\nStatus: RO\r\n\r\nbody\r\n");
  fill_and_list();
  ASSERT_EQ(listed().size(), 1u);
  const MessageItem* m = item(0);
  EXPECT_EQ(std::string(m->path), folder + "00000001");
  EXPECT_STREQ(m->subject, "Treffen");
  EXPECT_STREQ(m->from, "Erika Muster");
  EXPECT_STREQ(m->replyTo, "erika.muster");
  EXPECT_STREQ(m->date, " 3 Mar 2025");
  EXPECT_EQ(m->read, 1);
  EXPECT_EQ(m->size, xrtest::read_file(folder + "00000001").size());
  EXPECT_EQ(std::string(store.session().folderPath), folder);
}

// What the commands act on: the selected entry's record, and its index for the entry
// that takes a removed one's place.
TEST_F(MessageListTest, TheSelectedMessageIsTheSelectedEntrysRecord) {
  for (const char* name : {"00000001", "00000002", "00000003"}) store.message(folder, name, kRead);
  fill_and_list();
  ASSERT_EQ(listed().size(), 3u);
  const struct {
    LRESULT select;
    int item;  // -1: none
  } rows[] = {{1, 1}, {2, 2}, {-1, -1}, {0, 0}};
  for (const auto& row : rows) {
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(row.select), 0);
    // 7 is neither an index of the three entries nor LB_ERR, so a call that leaves the variable
    // alone is noticed.
    LRESULT index = 7;
    MessageItem* selected = SelectedMessage(list, &index);
    EXPECT_EQ(selected, row.item < 0 ? nullptr : item(row.item)) << row.select;
    // The index is optional; the record must be the same without it.
    EXPECT_EQ(SelectedMessage(list), selected) << row.select;
    EXPECT_EQ(index, row.item < 0 ? LB_ERR : row.item) << row.select;
    EXPECT_EQ(ItemAt(list, row.select), row.item < 0 ? nullptr : item(row.item)) << row.select;
  }
  EXPECT_EQ(ItemAt(list, 3), nullptr) << "past the last entry";
}

TEST_F(MessageListTest, MarksTheShownMessageOnlyWhenMarkingIsAllowed) {
  store.message(folder, "00000001", kUnread);
  // The mere presence of a file of this name, even an empty one, turns marking off for the folder.
  // The message is still selected and shown, but its file and its record stay unread.
  xrtest::write_file(folder + "NoMark", "");
  fill_and_list();
  EXPECT_EQ(xrtest::read_file(folder + "00000001"), kUnread);
  EXPECT_EQ(item(0)->read, 0);
  EXPECT_EQ(shown(), std::vector<LPARAM>{reinterpret_cast<LPARAM>(item(0))});
}

TEST_F(MessageListTest, EveryListingIsSavedAndANewsEntryListsNothing) {
  store.message(folder, "00000001", kRead);
  fill_and_list();
  EXPECT_EQ(store.setting("D"), "Mail:priv");
  ASSERT_EQ(listed().size(), 1u);

  xrtest::Recorder::clear();
  list_folder("News: ampr.de.talk");
  testing_api::run_until_idle();
  EXPECT_TRUE(listed().empty());
  // The single record of the folder listed before is released when the list is emptied for the
  // news entry.
  EXPECT_EQ(xrtest::main_deleted_items(), 1);
  EXPECT_EQ(shown(), std::vector<LPARAM>{0});
  EXPECT_EQ(store.setting("D"), "News: ampr.de.talk");
  EXPECT_EQ(std::string(store.session().folderPath), folder) << "left as it was";
}

TEST_F(MessageListTest, AFolderThatIsGoneListsNothing) {
  store.message(folder, "00000001", kRead);
  fill_and_list();
  std::filesystem::remove_all(folder);
  xrtest::Recorder::clear();
  // The directory vanished after it was listed, so the old entry must go as well and the display
  // is told that nothing is selected.
  ScanFolder(&store.session());
  testing_api::run_until_idle();
  EXPECT_TRUE(listed().empty());
  EXPECT_EQ(shown(), std::vector<LPARAM>{0});
}

TEST_F(MessageListTest, AFileWhosePathDoesNotFitIsLeftOut) {
  // The mail root and folder take 250 characters; 263 remain for the whole path.
  std::string deep = std::string(250 - store.root().size() - 1, 'd');
  std::string longFolder = store.folder(deep);
  ASSERT_EQ(longFolder.size(), 250u);
  // The names have 13 and 14 characters, so the paths have 250 + 13 = 263 and 250 + 14 = 264. The
  // longer one must be left out whole, as a shortened path would name another file.
  const std::string fits = std::string(12, '0') + "1", tooLong = std::string(13, '0') + "2";
  store.message(longFolder, fits, kRead);
  store.message(longFolder, tooLong, kRead);
  fill_and_list();
  EXPECT_EQ(joined(listed()), joined({fits}));
  EXPECT_EQ(std::string(item(0)->path).size(), 263u);
}

TEST_F(MessageListTest, RelistingReleasesEveryRecord) {
  for (const char* name : {"00000001", "00000002", "00000003"}) store.message(folder, name, kRead);
  fill_and_list();
  ASSERT_EQ(listed().size(), 3u);
  ScanFolder(&store.session());
  // Three, not six: the records of the first listing are released, those of the second are in the
  // list.
  EXPECT_EQ(xrtest::main_deleted_items(), 3);
  EXPECT_EQ(listed().size(), 3u);
}

TEST_F(MessageListTest, LoadFolderNeedsTheSessionInTheUserData) {
  store.message(folder, "00000001", kRead);
  SendMessageA(selector, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Mail:priv"));
  SendMessageA(selector, CB_SETCURSEL, 0, 0);
  // The selector already has a valid selection, so the missing session pointer is the only thing
  // that keeps the list from loading. With the pointer put back the same message fills it.
  SetWindowLongPtrA(list, GWLP_USERDATA, 0);
  EXPECT_EQ(SendMessageA(list, XRM_LOADFOLDER, 0, 0), 0);
  EXPECT_TRUE(listed().empty());
  SetWindowLongPtrA(list, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&store.session()));
  PostMessageA(list, XRM_LOADFOLDER, 0, 0);
  testing_api::run_until_idle();
  EXPECT_EQ(joined(listed()), joined({"00000001"}));
}

TEST_F(MessageListTest, TabGoesToTheMainWindowAndDeleteSendsTheDeleteCommand) {
  for (const char* name : {"00000001", "00000002"}) store.message(folder, name, kRead);
  fill_and_list();
  // The key presses go to the window with the focus, so the list needs it before the first one.
  SetFocus(list);
  testing_api::press(VK_DELETE);
  testing_api::run_until_idle();
  EXPECT_EQ(xrtest::main_commands(), std::vector<WPARAM>{408});

  // The delete command is dropped from the record so that the next comparison sees only what the
  // Down key causes.
  xrtest::main_commands().clear();
  testing_api::press(VK_DOWN);
  testing_api::run_until_idle();
  EXPECT_EQ(selected(), 1) << "other keys are the list box's";
  // The low word is the list's control id, 0, and the high word the notification that a list box
  // with LBS_NOTIFY sends when the user changes the selection.
  EXPECT_EQ(xrtest::main_commands(), std::vector<WPARAM>{MAKEWPARAM(0, LBN_SELCHANGE)});

  testing_api::press(VK_TAB);
  testing_api::run_until_idle();
  EXPECT_EQ(GetFocus(), main);
}

}  // namespace
