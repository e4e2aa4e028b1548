// Copying, moving and deleting through the dialog and the confirmation box, with the
// list refreshed and the message now selected shown.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/vocabulary.h"
#include "support/centre/centre_fixture.h"

namespace t = platform::testing;
using xrtest::CentreTest;

namespace {

// The status line is already in the header, so showing such a message gives its file no new mark,
// and the tests can compare a moved or copied file byte for byte with this text.
std::string mail_text(const std::string& subject) {
  return "From: a\r\nSubject: " + subject + "\r\nStatus: Read\r\n\r\nText\r\n";
}

class MailCommands : public CentreTest {
 protected:
  void SetUp() override {
    CentreTest::SetUp();
    // A hex escape takes in every hex digit that follows; \xF6 ends here because the "s" after it
    // is none.
    profile("texts.ini", "[N]\r\nA=Kopieren nach\r\nB=Verschieben nach\r\nC=Wirklich l\xF6schen?\r\n");
    for (const char* n : {"00000001", "00000002", "00000003"}) message("eingang", n, mail_text(n));
    // The second folder gives the dialog a target to offer while eingang is the current one.
    message("archiv", "00000007", mail_text("alt"));
  }
  // Reads the modal window of the moment, so it has to run in a step after the key that opens the
  // box and before the one that closes it.
  std::string caption() {
    char text[128] = {};
    GetWindowTextA(t::modal_window(), text, sizeof text);
    return text;
  }
};

TEST_F(MailCommands, MoveThroughTheDialog) {
  std::string dialog_caption;
  int count = -1, selection = -1;
  // Each key is a step of its own, so the dialog opened by one is up when the next arrives.
  // Results are copied out by reference within the steps and compared after the run.
  run({[] { t::press(VK_DOWN, t::shift); },  // eingang
       [] { t::press(VK_F6); },
       [&] {
         dialog_caption = caption();
         t::press(VK_DOWN);  // the one folder offered: archiv
       },
       [] { t::press(VK_RETURN); },
       [&] {
         count = list_count();
         selection = list_selection();
       }});
  EXPECT_EQ(dialog_caption, "Verschieben nach");
  EXPECT_EQ(count, 2);
  // 00000001 stood at index 0; once it has gone, 00000002 moves up to that index and is selected.
  EXPECT_EQ(selection, 0);
  EXPECT_FALSE(xrtest::file_exists(message_path("eingang", "00000001")));
  EXPECT_EQ(xrtest::read_file(message_path("archiv", "00000001")), mail_text("00000001"));
  // The length is given because the bytes contain zeros; without it the string would end after the
  // first byte.
  EXPECT_EQ(xrtest::read_file(mail + "archiv/SEQ"), std::string("\x02\x00\x00\x00", 4));
}

TEST_F(MailCommands, CopyKeepsTheListAndCancelChangesNothing) {
  int count = -1;
  run({[] { t::press(VK_DOWN, t::shift); }, [] { t::press(VK_F5); }, [] { t::press(VK_ESCAPE); },
       [] { t::press(VK_F5); }, [] { t::press(VK_DOWN); }, [] { t::press(VK_RETURN); },
       [&] { count = list_count(); }});
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(xrtest::file_exists(message_path("eingang", "00000001")));
  EXPECT_EQ(xrtest::read_file(message_path("archiv", "00000001")), mail_text("00000001"));
  // Had the cancelled F5 copied as well, the confirmed one would have made a second copy, looked
  // for here under the next name.
  EXPECT_FALSE(xrtest::file_exists(message_path("archiv", "00000002"))) << "Escape copied nothing";
}

TEST_F(MailCommands, DeleteAsksAndTheNextMessageTakesThePlace) {
  std::string question_box;
  int count = -1, selection = -1;
  // LB_SETCURSEL counts from 0, so 2 picks 00000003, and the list box sends its parent no
  // selection notice for it. The first F8 is refused with Escape, the second confirmed; a count of
  // 2 at the end shows that only one of them deleted.
  run({[] { t::press(VK_DOWN, t::shift); },
       [&] { SendMessageA(session()->messageList, LB_SETCURSEL, 2, 0); },
       [] { t::press(VK_F8); },
       [&] {
         question_box = caption();
         t::press(VK_ESCAPE);
       },
       [] { t::press(VK_F8); },
       [] { t::press(VK_RETURN); },
       [&] {
         count = list_count();
         selection = list_selection();
       }});
  EXPECT_EQ(question_box, "Best\xE4tigung");
  EXPECT_EQ(count, 2);
  EXPECT_EQ(selection, 1) << "the last entry went; the new last one is selected";
  EXPECT_FALSE(xrtest::file_exists(message_path("eingang", "00000003")));
  EXPECT_TRUE(xrtest::file_exists(message_path("eingang", "00000002")));
}

// What the viewer is told once an entry has gone from the list: the message that now
// takes its place, which is then shown and, when unread, marked.
std::vector<std::string>& shown_paths() {
  // The window procedure is a plain function and can capture nothing, so its records live in a
  // static that outlasts a session and must be cleared between rows.
  static std::vector<std::string> paths;
  return paths;
}
WNDPROC g_viewer_proc = nullptr;
LRESULT CALLBACK recording_viewer(HWND h, UINT m, WPARAM w, LPARAM l) {
  // The path is copied into a string at once, so the record does not depend on the item living on.
  // A null item is recorded as "", which makes a call without a message count in the comparison
  // too.
  if (m == XRM_SHOWMESSAGE) shown_paths().push_back(l ? reinterpret_cast<const MessageItem*>(l)->path : "");
  return CallWindowProcA(g_viewer_proc, h, m, w, l);
}

TEST_F(MailCommands, AnEntryThatGoesHandsTheViewerTheNextMessageAndMarksIt) {
  struct Row {
    const char* label;
    std::vector<std::function<void()>> keys;
    const char* gone;  // in which folder the message 00000001 is afterwards, "" for none
  } rows[] = {
      {"delete", {[] { t::press(VK_F8); }, [] { t::press(VK_RETURN); }}, ""},
      {"move", {[] { t::press(VK_F6); }, [] { t::press(VK_DOWN); }, [] { t::press(VK_RETURN); }}, "archiv"},
  };
  for (const Row& row : rows) {
    // Each row starts from a fresh store, and its eingang messages carry no status line, unlike
    // those of SetUp, so that marking can be seen.
    std::filesystem::remove_all(mail);
    std::filesystem::remove(dir.file("xr.ini"));  // each session starts in the first folder
    for (const char* n : {"00000001", "00000002", "00000003"})
      message("eingang", n, "From: a\r\nSubject: " + std::string(n) + "\r\n\r\nText\r\n");
    message("archiv", "00000007", mail_text("alt"));
    std::vector<std::string> before;
    int selection = -1;
    BYTE read = 0;
    std::vector<std::function<void()>> steps{[] { t::press(VK_DOWN, t::shift); },  // eingang: 00000001 shown
                                             [&] {
                                               // Hooked in only after the folder's first message
                                               // was shown, so that the record holds just what the
                                               // command causes. The procedure returned is kept for
                                               // passing each message on.
                                               g_viewer_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
                                                   session()->viewer, GWLP_WNDPROC,
                                                   reinterpret_cast<LONG_PTR>(recording_viewer)));
                                               before = shown_paths();
                                               shown_paths().clear();
                                             }};
    steps.insert(steps.end(), row.keys.begin(), row.keys.end());
    steps.push_back([&] {
      selection = list_selection();
      LRESULT data = SendMessageA(session()->messageList, LB_GETITEMDATA, 0, 0);
      // LB_ERR is tested before the cast, so an empty list yields 0 and fails the check below
      // instead of being used as a pointer.
      read = data == LB_ERR ? 0 : reinterpret_cast<const MessageItem*>(data)->read;
    });
    shown_paths().clear();
    run(steps);
    EXPECT_EQ(shown_paths(), std::vector<std::string>{message_path("eingang", "00000002")})
        << row.label << ": the viewer is handed the message that took the entry's place, and only that";
    EXPECT_EQ(selection, 0) << row.label;
    EXPECT_EQ(read, 1) << row.label << ": and it is marked read in the list";
    EXPECT_NE(xrtest::read_file(message_path("eingang", "00000002")).find("Status: Read\r\n"), std::string::npos)
        << row.label << ": and in its file";
    EXPECT_EQ(xrtest::read_file(message_path("eingang", "00000003")).find("Status: Read"), std::string::npos)
        << row.label << ": the one after it is left";
    EXPECT_FALSE(xrtest::file_exists(message_path("eingang", "00000001"))) << row.label;
    // Comparing as std::string compares the text, not the pointers: "archiv" expects the file
    // there, "" expects none.
    EXPECT_EQ(xrtest::file_exists(message_path("archiv", "00000001")), std::string(row.gone) == "archiv") << row.label;
  }
}

}  // namespace
