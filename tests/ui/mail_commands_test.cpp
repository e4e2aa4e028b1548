// Copying, moving and deleting through the dialog and the confirmation box, with the
// list refreshed and the message now selected shown.
#include "support/centre/centre_fixture.h"

namespace t = platform::testing;
using xrtest::CentreTest;

namespace {

// The messages are marked as read from the start, and the tests compare copied and moved files
// with exactly this text.
std::string mail_text(const std::string& subject) {
  return "From: a\r\nSubject: " + subject + "\r\nStatus: Read\r\n\r\nText\r\n";
}

// Starts with three messages in eingang and one in archiv, each in eingang having its file name as
// subject, so a file's content tells which message it came from. The settings supply the dialog
// captions the tests expect.
class MailCommands : public CentreTest {
 protected:
  void SetUp() override {
    CentreTest::SetUp();
    profile("texts.ini", "[N]\r\nA=Kopieren nach\r\nB=Verschieben nach\r\nC=Wirklich l\xF6schen?\r\n");
    for (const char* n : {"00000001", "00000002", "00000003"}) message("eingang", n, mail_text(n));
    message("archiv", "00000007", mail_text("alt"));
  }
  // Must be called from a step that runs while a dialog or box is open, because it reads the
  // caption of the window that is modal at that moment.
  std::string caption() {
    char text[128] = {};
    GetWindowTextA(t::modal_window(), text, sizeof text);
    return text;
  }
};

TEST_F(MailCommands, MoveThroughTheDialog) {
  std::string dialog_caption;
  int count = -1, selection = -1;
  // Each lambda is a separate step, because the dialog opened by F6 has to be up before its
  // caption can be read and its folder chosen.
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
  // The first of three messages left, so index 0 now holds what was the second one.
  EXPECT_EQ(selection, 0);
  EXPECT_FALSE(xrtest::file_exists(message_path("eingang", "00000001")));
  EXPECT_EQ(xrtest::read_file(message_path("archiv", "00000001")), mail_text("00000001"));
  // The length is given because the text contains zero bytes; without it the string would end
  // after the first byte. The four bytes are the number 2, lowest byte first: after 00000001 was
  // stored, the next number is 2, whatever the existing 00000007.
  EXPECT_EQ(xrtest::read_file(mail + "archiv/SEQ"), std::string("\x02\x00\x00\x00", 4));
}

TEST_F(MailCommands, CopyKeepsTheListAndCancelChangesNothing) {
  int count = -1;
  // The dialog is opened twice, first left with Escape and then confirmed with Return. Had the
  // first one copied as well, the second copy would have been stored as 00000002, which the last
  // check rules out.
  run({[] { t::press(VK_DOWN, t::shift); }, [] { t::press(VK_F5); }, [] { t::press(VK_ESCAPE); },
       [] { t::press(VK_F5); }, [] { t::press(VK_DOWN); }, [] { t::press(VK_RETURN); },
       [&] { count = list_count(); }});
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(xrtest::file_exists(message_path("eingang", "00000001")));
  EXPECT_EQ(xrtest::read_file(message_path("archiv", "00000001")), mail_text("00000001"));
  EXPECT_FALSE(xrtest::file_exists(message_path("archiv", "00000002"))) << "Escape copied nothing";
}

TEST_F(MailCommands, DeleteAsksAndTheNextMessageTakesThePlace) {
  std::string question_box;
  int count = -1, selection = -1;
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
  // Index 2 no longer exists with two messages left, so the selection moves back to 1.
  EXPECT_EQ(selection, 1) << "the last entry went; the new last one is selected";
  EXPECT_FALSE(xrtest::file_exists(message_path("eingang", "00000003")));
  EXPECT_TRUE(xrtest::file_exists(message_path("eingang", "00000002")));
}

}  // namespace
