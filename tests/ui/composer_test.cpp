// The composer link seen from the keys: F4, F2 and F9 write the request into section "M"
// and call the composer library; the four failures of a composer.
#include <cstdio>
#include <filesystem>

#include "support/centre/centre_fixture.h"

namespace t = platform::testing;
using xrtest::CentreTest;

namespace {

class Composer : public CentreTest {
 protected:
  void SetUp() override {
    CentreTest::SetUp();
    message("eingang", "00000001",
            "From: \"Erika Muster\" <erika.muster>\r\nSubject: Treffen\r\nStatus: Read\r\n\r\nBis bald\r\n");
    profile("xr.ini", "[M]\r\nL=5\r\n");
  }
  std::string m(const char* key) { return profile_value("xr.ini", "M", key); }
};

TEST_F(Composer, NewMessageWritesAnEmptyRequestAndCallsTheComposer) {
  use_composer("recording");
  HWND focus_after = nullptr, list = nullptr;
  run({[] { t::press(VK_F4); }, [&] {
         focus_after = GetFocus();
         list = session()->messageList;
       }});
  for (const char* key : {"A", "G", "S", "F", "R"}) EXPECT_EQ(m(key), "") << key;
  EXPECT_EQ(m("L"), "5") << "a new message leaves L alone";
  EXPECT_EQ(composer_log(), "GV 9\nMailDlg window S=\n");
  EXPECT_EQ(focus_after, list);
}

TEST_F(Composer, ForwardAndReplyCarryTheSelectedMessage) {
  use_composer("recording");
  // Forward leaves address and quote mark empty. Reply takes the address from between the angle
  // brackets of the From line and sets "> " as the mark. Both set L to 0, unlike a new message.
  struct Row {
    UINT key;
    const char *a, *s, *r;
  } rows[] = {{VK_F2, "", "Fwd: Treffen", ""}, {VK_F9, "erika.muster", "Re: Treffen", "> "}};
  for (const Row& row : rows) {
    run({[&] { t::press(row.key); }});
    EXPECT_EQ(m("A"), row.a);
    EXPECT_EQ(m("G"), "");
    EXPECT_EQ(m("S"), row.s);
    EXPECT_EQ(m("F"), message_path("eingang", "00000001"));
    EXPECT_EQ(m("R"), row.r);
    EXPECT_EQ(m("L"), "0");
  }
  // The log grows over both runs, so it is compared once, after the loop.
  EXPECT_EQ(composer_log(), "GV 9\nMailDlg window S=Fwd: Treffen\nGV 9\nMailDlg window S=Re: Treffen\n");
}

// A listed message's path may have up to 263 characters, more than a Str255 holds.
TEST_F(Composer, TheRequestNamesALongPathWhole) {
  use_composer("recording");
  // 255 is the most a Str255 holds, 256 the first length beyond it, and 263 the longest path a
  // listed message may have.
  for (size_t length : {255u, 256u, 260u, 263u}) {
    // The folder name fills what the mail root and the 9 characters of "/00000001" leave: with a
    // root of 40 characters and a length of 255 it is 206 long. A root too long for the length
    // would wrap the unsigned subtraction.
    std::string folder(length - mail.size() - std::string("/00000001").size(), 'f');
    message(folder, "00000001", "From: a\r\nSubject: Lang\r\nStatus: Read\r\n\r\nText\r\n");
    std::string path = message_path(folder, "00000001");
    ASSERT_EQ(path.size(), length);
    // Folders of earlier rounds stay on disk, so the profile has to name the one this round is
    // about.
    profile("xr.ini", "[XR]\r\nD=Mail:" + folder + "\r\n");
    for (UINT key : {VK_F2, VK_F9}) {
      run({[&] { t::press(key); }});
      EXPECT_EQ(m("F"), path) << length << " characters, key " << key;
      EXPECT_EQ(m("S"), key == VK_F2 ? "Fwd: Lang" : "Re: Lang") << "the long folder's message";
    }
  }
}

TEST_F(Composer, ReplyWithoutAMessageDoesNothing) {
  use_composer("recording");
  xrtest::write_file(message_path("eingang", "00000001"), "");
  std::remove(message_path("eingang", "00000001").c_str());
  run({[] { t::press(VK_F9); }, [] { t::press(VK_F2); }});
  EXPECT_EQ(m("S"), "<none>");
  EXPECT_EQ(composer_log(), "");
}

TEST_F(Composer, FailingComposers) {
  // `log` is what the library recorded before the failure: "GV 9" alone means that the first call
  // arrived but no dialog followed.
  struct Row {
    const char* kind;
    bool error_box;
    const char* log;
  } rows[] = {{"no_gv", true, ""}, {"refusing", false, "GV 9\n"}, {"no_maildlg", false, "GV 9\n"},
              {"missing", false, ""}};
  for (const Row& row : rows) {
    // Emptied for each row, since lines of the previous composer would otherwise be counted for
    // this one.
    xrtest::write_file(dir.file("composer.log"), "");
    use_composer(row.kind);
    std::string box_text;
    run({[] { t::press(VK_F4); }, [&] {
           // Only one kind brings up a box. For the others box_text stays empty, which the check
           // below reads as "no box".
           if (HWND box = t::modal_window()) {
             char text[128] = {};
             GetWindowTextA(box, text, sizeof text);
             box_text = text;
             t::press(VK_RETURN);
           }
         }});
    EXPECT_EQ(!box_text.empty(), row.error_box) << row.kind;
    if (row.error_box) {
      EXPECT_EQ(box_text, "Fehler") << "the error box's caption";
    }
    EXPECT_EQ(composer_log(), row.log) << row.kind;
  }
}

// A folder whose name holds a line break: the request still is section "M" and nothing
// else, the path cut at the break, and no line of the name becomes a key or a section.
TEST_F(Composer, AFolderNameWithALineBreakPlantsNoLines) {
  use_composer("recording");
  std::filesystem::remove_all(mail);
  for (const char* name : {"x\n[XR]", "x\r\nR=planted", "x\rL=7"}) {
    // Leaves the folder with the line break as the only one, so the keys act on its message.
    std::filesystem::remove_all(mail);
    message(name, "00000001", "From: a@b\r\nSubject: Treffen\r\nStatus: Read\r\n\r\nText\r\n");
    for (UINT key : {VK_F2, VK_F9}) {
      // Starting without a profile means that whatever is found afterwards was written by this
      // run.
      std::remove(dir.file("xr.ini").c_str());
      run({[&] { t::press(key); }});
      std::string bytes = xrtest::read_file(dir.file("xr.ini"));
      // The request is cut out from "[M]" up to the next "[XR]"; a section header planted by the
      // folder name would end it early and fail the comparison. If "[M]" is missing, substr
      // throws.
      std::string request = bytes.substr(bytes.find("[M]"));
      request = request.substr(0, request.find("[XR]"));
      const bool reply = key == VK_F9;
      // The three names break right after "x", so F ends there. The mark stands in quotes in the
      // file because a profile reader would otherwise drop its trailing blank; m() returns it
      // without them.
      EXPECT_EQ(request, std::string("[M]\r\nA=") + (reply ? "a@b" : "") + "\r\nG=\r\nS=" +
                             (reply ? "Re: Treffen" : "Fwd: Treffen") + "\r\nF=" + mail + "x\r\nR=" +
                             (reply ? "\"> \"" : "") + "\r\nL=0\r\n")
          << name << ", key " << key;
      size_t sections = 0;
      // Counts opening brackets: one for "[M]" and one for "[XR]", so a third would come from the
      // folder name.
      for (size_t at = bytes.find('['); at != std::string::npos; at = bytes.find('[', at + 1)) ++sections;
      EXPECT_EQ(sections, 2u) << name << ": " << bytes;
      EXPECT_EQ(bytes.find("planted"), std::string::npos) << name;
    }
  }
}

// Requests one after the other rewrite the same keys: each keeps exactly key=value, so
// no blanks gather in a value read by a reader that does not trim them.
TEST_F(Composer, AChainOfRequestsLeavesExactlyKeyEqualsValue) {
  use_composer("recording");
  // Messages 2 and 3 have no subject and message 4 has one, so the last request must replace what
  // the earlier ones left in S.
  message("eingang", "00000002", "From: b@c\r\nStatus: Read\r\n\r\nohne Betreff\r\n");
  message("eingang", "00000003", "From: c@d\r\nStatus: Read\r\n\r\nauch ohne\r\n");
  message("eingang", "00000004", "From: d@e\r\nSubject: real\r\nStatus: Read\r\n\r\nmit\r\n");
  // Blanks around keys and values are planted on purpose; the rewritten lines must lose them.
  profile("xr.ini", "[M]\r\n S = old \t \r\n A = x@y \r\nL=5\r\n");
  // The index counts from 0, so select(1) picks message 2.
  auto select = [this](int index) { return [this, index] { SendMessageA(session()->messageList, LB_SETCURSEL, index, 0); }; };
  run({select(1), [] { t::press(VK_F9); }, select(2), [] { t::press(VK_F9); }, select(3), [] { t::press(VK_F9); }});
  std::string bytes = xrtest::read_file(dir.file("xr.ini"));
  std::string request = bytes.substr(0, bytes.find("[XR]"));
  // S, A and L keep the places they had in the prepared file, while G, F and R are appended in the
  // order they are written. The values are those of the last reply, to message 4.
  EXPECT_EQ(request, "[M]\r\nS=Re: real\r\nA=d@e\r\nL=0\r\nG=\r\nF=" + message_path("eingang", "00000004") +
                         "\r\nR=\"> \"\r\n");
  EXPECT_EQ(m("S"), "Re: real");
}

}  // namespace
