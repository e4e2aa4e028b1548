// The project's composer in the whole message centre, driven by keys: a reply sent
// through a stand-in mail command that succeeds or fails, a forward and a new message
// put into the outbox, Escape with and without changes.
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "editor/composer_window.h"
#include "support/centre/centre_fixture.h"

namespace t = platform::testing;
using xrtest::CentreTest;

namespace {

// Each test writes its settings first, then hands run() a list of steps that press keys or look at
// windows, and afterwards checks the files left in the mail folders. A step that needs a window
// comes after the step whose key opens it. Strings and rectangles that steps fill are locals of
// the test, so they outlive the run.
class Editor : public CentreTest {
 protected:
  void SetUp() override {
    CentreTest::SetUp();
    message("eingang", "00000001",
            "From: \"Erika Muster\" <erika@x.org>\r\nTo: dl9xr@y.org\r\nSubject: Treffen\r\n"
            "Date: Mon, 3 Jun 2024 21:15:02 +0200\r\nMessage-ID: <3@x.org>\r\nStatus: Read\r\n\r\n"
            "Bis bald\r\n\r\nErika\r\n");
    // The script drains its input into a file beside itself before it looks at its argument, so a
    // test can read what the command was given. With "fail" it writes a reason to stderr and exits
    // with 1.
    xrtest::write_file(dir.file("stand-in"),
                       "#!/bin/sh\ncat > \"$(dirname \"$0\")/input\"\n"
                       "[ \"$1\" = fail ] && { echo 'kein Weg zum Server' >&2; exit 1; }\nexit 0\n");
    std::filesystem::permissions(dir.file("stand-in"), std::filesystem::perms::owner_all);
    std::string path = std::string(XR_BIN_DIR) + "/libeditor.so";
    // std::string::copy writes no terminator. Zeroing the buffer and copying at most its size less
    // one leaves the path terminated; a longer path would be cut off.
    std::memset(host.composerLibrary, 0, sizeof host.composerLibrary);
    path.copy(host.composerLibrary, sizeof host.composerLibrary - 1);
  }
  // An empty command stands for no send command at all. The test of the remembered sender writes
  // its own profile instead, because "Von" must be missing there.
  void settings(const std::string& command) {
    profile("xr.ini", "[Editor]\r\nVon=DL9XR <dl9xr@y.org>\r\nVersand=" + command + "\r\n");
  }
  void type(const std::string& text) {
    // Through BYTE a character above 0x7F stays positive: where char is signed, \xFC would
    // otherwise arrive as -4 and not as 252.
    for (char c : text) t::type_char(static_cast<BYTE>(c));
  }
  // The text of the message box that waits, answered with Enter (or another key).
  std::function<void()> answer_box(std::string* text, UINT key = VK_RETURN) {
    // With no modal window the step presses nothing and leaves the string as it was, so the test's
    // comparison with the expected text fails. The pointer is captured by value; what it points to
    // must live until the run ends.
    return [text, key] {
      if (HWND box = t::modal_window()) {
        char buffer[512] = {};
        // 0xFFFF is the id of a message box's text label. A window without such a control gives
        // its caption instead.
        HWND label = GetDlgItem(box, 0xFFFF);
        GetWindowTextA(label ? label : box, buffer, sizeof buffer);
        *text = buffer;
        // The text is read before this key, since answering closes the box.
        t::press(key);
      }
    };
  }
  static RECT rect_of(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
  }
  // RECT has no comparison or printing of its own; as text, {150, 120, 850, 620} becomes "150,120
  // - 850,620", which serves both.
  static std::string text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  }
  std::string folder_file(const char* folder, const char* name) { return read_file(mail + folder + "/" + name); }
  static std::string read_file(const std::string& p) { return xrtest::read_file(p); }
};

TEST_F(Editor, AReplyIsWrittenAndSent) {
  settings(dir.file("stand-in"));
  // The reply opens with the caret in the text, above the quotation, so the typed words come first
  // in the body.
  run({[] { t::press(VK_F9); }, [&] { type("Gern, bis dann"); }, [] { t::press(VK_RETURN, t::ctrl); }});
  std::string sent = folder_file("Gesendet", "00000001");
  EXPECT_EQ(folder_file("Ausgang", "00000001"), "") << "moved from the outbox";
  // SEQ holds the number for the next message in four bytes, lowest first: 2 after 00000001. The
  // outbox keeps counting although its message has moved on. The length is given because a plain C
  // string would end at the first zero byte.
  EXPECT_EQ(xrtest::read_file(mail + "Ausgang/SEQ"), std::string("\x02\0\0\0", 4));
  EXPECT_EQ(xrtest::read_file(mail + "Gesendet/SEQ"), std::string("\x02\0\0\0", 4));
  // Must stop the test here: in an empty string the search below finds nothing, npos + 4 wraps
  // round to 3, and substr(3) throws.
  ASSERT_NE(sent, "");
  // Position 0 means the header begins with these lines. The date's value depends on the time of
  // the run, so only its name is compared.
  EXPECT_EQ(sent.find("From: DL9XR <dl9xr@y.org>\r\nTo: erika@x.org\r\nSubject: Re: Treffen\r\nDate: "), 0u) << sent;
  // The message answered has no References of its own, so its Message-ID is the only one listed.
  EXPECT_NE(sent.find("\r\nIn-Reply-To: <3@x.org>\r\nReferences: <3@x.org>\r\n"), std::string::npos);
  EXPECT_NE(sent.find("\r\nContent-Type: text/plain; charset=windows-1252\r\nContent-Transfer-Encoding: 8bit\r\n"
                      "Status: Read\r\n\r\n"),
            std::string::npos);
  std::string body = sent.substr(sent.find("\r\n\r\n") + 4);
  // Quoted lines get "> " in front, but an empty line becomes a bare ">" with no space after it.
  EXPECT_EQ(body,
            "Gern, bis dann\r\n\r\nAm Mon, 3 Jun 2024 21:15:02 +0200 schrieb \"Erika Muster\" <erika@x.org>:\r\n"
            "> Bis bald\r\n>\r\n> Erika\r\n");
  std::string input = xrtest::read_file(dir.file("input"));
  EXPECT_EQ(input.find('\r'), std::string::npos) << "LF line ends for the command";
  // The stored copy carries "Status: Read", as checked above; the command must not be given that
  // line.
  EXPECT_EQ(input.find("Status:"), std::string::npos);
  EXPECT_NE(input.find("\n\nGern, bis dann\n"), std::string::npos);
}

TEST_F(Editor, AFailedSendKeepsTheMessageInTheOutboxAndSaysWhy) {
  // The added word reaches the script as its first argument and makes it fail.
  settings(dir.file("stand-in") + " fail");
  std::string box;
  run({[] { t::press(VK_F9); }, [&] { type("x"); }, [] { t::press(VK_RETURN, t::ctrl); }, answer_box(&box)});
  EXPECT_NE(box.find("kein Weg zum Server"), std::string::npos) << box;
  EXPECT_NE(folder_file("Ausgang", "00000001").find("\r\n\r\nx\r\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(mail + "Gesendet/00000001"));
}

TEST_F(Editor, AForwardAndANewMessageGoIntoTheOutbox) {
  settings("");
  // Forward and new message both start in the address field; Tab then leads to the subject and on
  // to the text. Alt+A stores without sending, so the two become 00000001 and 00000002.
  run({[] { t::press(VK_F2); }, [&] { type("dk4kb@z.org"); }, [] { t::press('A', t::alt); },
       [] { t::press(VK_F4); }, [&] { type("dk4kb@z.org"); }, [] { t::press(VK_TAB); },
       [&] { type("Gr\xFC\xDF" "e"); }, [] { t::press(VK_TAB); }, [&] { type("Text \xE4\xF6\xFC"); },
       [] { t::press('A', t::alt); }});
  std::string forward = folder_file("Ausgang", "00000001");
  EXPECT_NE(forward.find("To: dk4kb@z.org\r\nSubject: Fwd: Treffen\r\n"), std::string::npos) << forward;
  // Of the three line ends in front, the first closes the last header line, the second is the
  // blank line after the header, and the third leaves an empty line above the forwarded message.
  EXPECT_NE(forward.find("\r\n\r\n\r\n-------- Weitergeleitete Nachricht --------\r\nFrom: \"Erika Muster\" "
                         "<erika@x.org>\r\nDate: Mon, 3 Jun 2024 21:15:02 +0200\r\nSubject: Treffen\r\nTo: "
                         "dl9xr@y.org\r\n\r\nBis bald\r\n\r\nErika\r\n"),
            std::string::npos)
      << forward;
  EXPECT_EQ(forward.find("In-Reply-To"), std::string::npos);
  std::string fresh = folder_file("Ausgang", "00000002");
  // Only the header is encoded: \xFC becomes =FC and \xDF becomes =DF, while the body below keeps
  // its raw bytes.
  EXPECT_NE(fresh.find("Subject: =?windows-1252?Q?Gr=FC=DFe?=\r\n"), std::string::npos) << fresh;
  EXPECT_NE(fresh.find("\r\n\r\nText \xE4\xF6\xFC\r\n"), std::string::npos) << "Windows-1252 text, 8bit";
}

TEST_F(Editor, EscapeAsksOnlyWhenSomethingWasWritten) {
  settings("");
  std::string box;
  // The first Escape must close the untouched composer without asking, or the following F9 would
  // not reach the message centre to open the reply. Enter then answers the question by discarding.
  run({[] { t::press(VK_F4); }, [] { t::press(VK_ESCAPE); }, [] { t::press(VK_F9); }, [&] { type("x"); },
       [] { t::press(VK_ESCAPE); }, answer_box(&box)});
  EXPECT_EQ(box, "Die Nachricht ist ge\xE4ndert. Verwerfen?");
  EXPECT_FALSE(std::filesystem::exists(mail + "Ausgang/00000001")) << "nothing stored";
}

TEST_F(Editor, TheSenderIsRememberedWhenTheUserWritesIt) {
  profile("xr.ini", "[Editor]\r\nVersand=\r\n");
  // Shift+Tab goes back from the address field to the sender, which lies before it.
  run({[] { t::press(VK_F4); }, [] { t::press(VK_TAB, t::shift); }, [&] { type("Ich <ich@y.org>"); },
       [] { t::press('A', t::alt); }});
  EXPECT_EQ(profile_value("xr.ini", "Editor", "Von"), "Ich <ich@y.org>");
  EXPECT_EQ(folder_file("Ausgang", "00000001").find("From: Ich <ich@y.org>\r\n"), 0u);
}

TEST_F(Editor, SendingWithoutACommandStoresTheMessageAndSaysNothingWasSent) {
  settings("");
  std::string box;
  // Ctrl+Enter in the address field sends as it does in the text.
  run({[] { t::press(VK_F4); }, [&] { type("dk4kb@z.org"); }, [] { t::press(VK_RETURN, t::ctrl); },
       answer_box(&box)});
  // \x84 and \x93 are the German quotation marks in Windows-1252. The literal is split because the
  // A of "Ausgang" would otherwise count as another hex digit of the escape.
  EXPECT_EQ(box, "Gesendet wurde nichts: kein Versandbefehl ist eingestellt. Die Nachricht liegt im Ordner "
                 "\x84" "Ausgang\x93.");
  EXPECT_NE(folder_file("Ausgang", "00000001").find("\r\nTo: dk4kb@z.org\r\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(mail + "Gesendet/00000001"));
}

TEST_F(Editor, SendingWithoutAnAddressAsksForOneAndKeepsWhatWasWritten) {
  settings(dir.file("stand-in"));
  std::string box;
  // Two Tabs pass over the address and leave it empty. After the box the address is typed with no
  // Tab in between, so it arrives in its field only if the composer has moved the caret there.
  run({[] { t::press(VK_F4); }, [] { t::press(VK_TAB); }, [] { t::press(VK_TAB); }, [&] { type("Hallo"); },
       [] { t::press(VK_RETURN, t::ctrl); }, answer_box(&box), [&] { type("dk4kb@z.org"); },
       [] { t::press(VK_RETURN, t::ctrl); }});
  EXPECT_EQ(box, "Bitte eine Adresse unter \x84" "An\x93 angeben.");
  std::string sent = folder_file("Gesendet", "00000001");
  EXPECT_NE(sent.find("\r\nTo: dk4kb@z.org\r\n"), std::string::npos) << "the caret went to the address: " << sent;
  EXPECT_NE(sent.find("\r\n\r\nHallo\r\n"), std::string::npos) << sent;
}

TEST_F(Editor, EnterGoesOnToTheNextField) {
  settings("");
  run({[] { t::press(VK_F4); }, [&] { type("dk4kb@z.org"); }, [] { t::press(VK_RETURN); }, [&] { type("Betreff"); },
       [] { t::press(VK_RETURN); }, [&] { type("Text"); }, [] { t::press(VK_RETURN); }, [&] { type("zwei"); },
       [] { t::press('A', t::alt); }});
  std::string stored = folder_file("Ausgang", "00000001");
  EXPECT_NE(stored.find("\r\nTo: dk4kb@z.org\r\nSubject: Betreff\r\n"), std::string::npos) << stored;
  EXPECT_NE(stored.find("\r\n\r\nText\r\nzwei\r\n"), std::string::npos) << "Enter in the text breaks the line";
}

TEST_F(Editor, NotDiscardingTheMessageKeepsItOpenAsItWas) {
  settings("");
  std::string box;
  // Escape answers the question with no. The typing then goes on at once, and ", bis dann" must
  // land right behind "Gern", so text and caret are both unchanged.
  run({[] { t::press(VK_F9); }, [&] { type("Gern"); }, [] { t::press(VK_ESCAPE); }, answer_box(&box, VK_ESCAPE),
       [&] { type(", bis dann"); }, [] { t::press('A', t::alt); }});
  EXPECT_EQ(box, "Die Nachricht ist ge\xE4ndert. Verwerfen?");
  std::string stored = folder_file("Ausgang", "00000001");
  EXPECT_NE(stored.find("\r\n\r\nGern, bis dann\r\n\r\nAm "), std::string::npos) << stored;
}

TEST_F(Editor, AMessageThatCannotBeStoredKeepsTheWindowOpen) {
  settings("");
  // A plain file under the folder's name keeps the folder from being created and any message from
  // being stored in it.
  xrtest::write_file(mail + "Ausgang", "no folder\n");
  std::string box, caption;
  run({[] { t::press(VK_F4); }, [&] { type("dk4kb@z.org"); }, [] { t::press('A', t::alt); }, answer_box(&box),
       [&] {
         char text[64] = {};
         GetWindowTextA(t::modal_window(), text, sizeof text);
         caption = text;
         // The composer holds a typed address, so this Escape brings up the question about
         // discarding, which the next step answers.
         t::press(VK_ESCAPE);
       },
       [] { t::press(VK_RETURN); }});  // and then discarded
  EXPECT_EQ(box.find("Die Nachricht konnte nicht im Ordner \x84" "Ausgang\x93 abgelegt werden"), 0u) << box;
  EXPECT_EQ(caption, "Nachricht") << "the composer is still open, with what was written";
  EXPECT_EQ(xrtest::read_file(mail + "Ausgang"), "no folder\n");
}

// The window's text field takes the room it is given; the buttons stay in the lower right.
TEST_F(Editor, ASizedWindowGivesTheTextTheRoom) {
  settings("");
  RECT client{}, textRect{}, cancel{}, send{};
  // Sized as a window manager sizes it.
  run({[] { t::press(VK_F4); },
       [] { SetWindowPos(t::modal_window(), nullptr, 50, 40, 760, 560, SWP_NOZORDER | SWP_NOACTIVATE); },
       [&] {
         HWND composer = t::modal_window();
         GetClientRect(composer, &client);
         // GetWindowRect gives screen coordinates; both corners are converted so that they compare
         // with the client area, whose origin is 0,0.
         auto in_client = [composer](int id) {
           RECT r = rect_of(GetDlgItem(composer, id));
           POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
           for (POINT& p : corners) ScreenToClient(composer, &p);
           return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
         };
         textRect = in_client(editor::IDC_EDITOR_TEXT);
         send = in_client(editor::IDC_EDITOR_SEND);
         cancel = in_client(IDCANCEL);
       },
       [] { t::press(VK_ESCAPE); }});
  EXPECT_EQ(textRect.left, 8) << text(textRect);
  EXPECT_EQ(textRect.right, client.right - 8) << text(textRect);
  EXPECT_EQ(cancel.right, client.right - 8) << text(cancel);
  EXPECT_EQ(cancel.bottom, client.bottom - 8) << text(cancel);
  EXPECT_EQ(send.top, cancel.top);
  // Together with the next check this allows a gap of 4 to 12 pixels between the text and the
  // buttons.
  EXPECT_LE(textRect.bottom, cancel.top - 4) << "above the buttons";
  EXPECT_GE(textRect.bottom, cancel.top - 12) << "down to the buttons";
  // The right and bottom edges are kept, not width and height: 50 + 760 = 810 and 40 + 560 = 600.
  EXPECT_EQ(profile_value("xr.ini", "Editor", "R"), "810");
  EXPECT_EQ(profile_value("xr.ini", "Editor", "B"), "600");
}

// A kept place is taken where the window's caption is on the screen; one from a larger
// screen or pushed off it is not, and the window stands centred on the message centre.
TEST_F(Editor, AKeptPlaceOffTheScreenIsNotTaken) {
  // The fourth row has its lower 200 pixels on the screen but its caption at -300, where nobody
  // could grab it, so it counts as off the screen.
  const struct {
    RECT kept;
    bool taken;
  } rows[] = {
      {{150, 120, 850, 620}, true},
      {{-500, 300, 200, 800}, true},  // the caption's right part is on the screen
      {{2000, 1500, 2700, 2000}, false},
      {{100, -300, 800, 200}, false},
      {{-900, 100, -50, 600}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(text(row.kept));
    const RECT& k = row.kept;
    // A message centre large enough for the composer to stand centred on it.
    profile("xr.ini", "[XR]\r\nL=100\r\nT=60\r\nR=900\r\nB=660\r\nS=1\r\n[Editor]\r\nVersand=\r\nS=1\r\nL=" + std::to_string(k.left) + "\r\nT=" +
                          std::to_string(k.top) + "\r\nR=" + std::to_string(k.right) + "\r\nB=" +
                          std::to_string(k.bottom) + "\r\n");
    RECT shown{}, centre{};
    run({[] { t::press(VK_F4); },
         [&] {
           shown = rect_of(t::modal_window());
           centre = rect_of(main());
         },
         [] { t::press(VK_ESCAPE); }});
    if (row.taken) {
      EXPECT_EQ(text(shown), text(k));
      continue;
    }
    EXPECT_GE(shown.left, 0) << text(shown);
    EXPECT_GE(shown.top, 0) << text(shown);
    // Left plus right is twice the middle, which avoids halving: a message centre from 100 to 900
    // gives 1000, as does a window from 150 to 850. A difference of 2 is one pixel of the middle.
    // Height is only checked for not starting above the screen.
    EXPECT_LE(std::abs((shown.left + shown.right) - (centre.left + centre.right)), 2) << text(shown);
  }
}

}  // namespace
