// Finding a text in the message centre with the next-search key: occurrence after
// occurrence in the shown message, then on in the following messages of the list, each
// found message selected, shown and marked as a selection would, its occurrence selected
// in the viewer; the message box after the last message; the case switch; and the
// window painting while a long search reads the files.
#include <cstdio>
#include <cstring>

#include "common/vocabulary.h"
#include "support/centre/centre_fixture.h"
#include "viewer/selection.h"

namespace t = platform::testing;
using xrtest::CentreTest;

namespace {

std::string letter(const std::string& subject, const std::string& body, bool read = true) {
  return "From: dl1abc@db0xyz\r\nSubject: " + subject + (read ? "\r\nStatus: Read" : "") + "\r\n\r\n" + body;
}

class Find : public CentreTest {
 protected:
  void SetUp() override {
    CentreTest::SetUp();
    profile("xr.ini", "[XR]\r\nd=Mail:a\r\n");
  }
  ViewerDocument* document() const {
    return reinterpret_cast<ViewerDocument*>(GetWindowLongPtrA(session()->viewer, GWLP_USERDATA));
  }
  // What a look sees: the list's selection and the viewer's selected text.
  struct Seen {
    int selection;
    std::string selected;
    bool operator==(const Seen&) const = default;
  };
  std::function<void()> look(std::vector<Seen>& seen) {
    return [this, &seen] { seen.push_back({list_selection(), SelectedText(document())}); };
  }
  std::function<void()> search_for(const char* text, bool matchCase) {
    return [this, text, matchCase] {
      std::snprintf(session()->find.text, sizeof session()->find.text, "%s", text);
      session()->find.matchCase = matchCase ? 1 : 0;
    };
  }
  static std::function<void()> find_next() {
    return [] { t::press('G', t::ctrl); };
  }
  static std::string box_text() {
    char text[512] = {};
    GetWindowTextA(GetDlgItem(t::modal_window(), 0xFFFF), text, sizeof text);
    return text;
  }
};

TEST_F(Find, TheNextSearchGoesThroughTheMessageAndThenOnThroughTheList) {
  message("a", "00000001", letter("Eins", "Die Bake sendet\r\nauf 145,600 MHz\r\nBake und BAKE\r\n", false));
  message("a", "00000002", letter("Zwei", "nichts hier\r\n"));
  message("a", "00000003", letter("Drei", "Relais QRV\r\nDie bake ist aus\r\n"));
  message("a", "00000004", letter("Bake am Sonntag", "Treffen\r\n", false));
  message("a", "00000005", letter("F\xFCnf", "Ende\r\n"));
  std::vector<Seen> seen;
  std::string box, boxCaption;
  run({search_for("bake", false), look(seen), find_next(), look(seen), find_next(), look(seen), find_next(),
       look(seen), find_next(), look(seen), find_next(), look(seen),
       [&] { seen.push_back({list_selection(), document()->text ? "" : "?"}); }, find_next(),
       [&] {
         box = box_text();
         char caption[64] = {};
         GetWindowTextA(t::modal_window(), caption, sizeof caption);
         boxCaption = caption;
         t::press(VK_RETURN);
       },
       look(seen)});
  const std::vector<Seen> expected{
      {0, ""},                       // the first message shown, nothing selected
      {0, "Bake"},                   // its first occurrence
      {0, "Bake"},                   // the one on the third line
      {0, "BAKE"},                   // and the last there, in capitals
      {2, "bake"},                   // the second message holds none: the third is selected
      {3, ""},                       // its subject holds it; the header is hidden, so nothing shows selected
      {3, ""},
      {3, ""},                       // after the message box the list stays where it was
  };
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i)
    EXPECT_EQ(seen[i], expected[i]) << "look " << i << ": selection " << seen[i].selection << ", selected \""
                                    << seen[i].selected << "\"";
  EXPECT_EQ(box, "\x84" "bake\x93 wurde nicht gefunden.");
  EXPECT_EQ(boxCaption, "Suchen");
  EXPECT_NE(xrtest::read_file(message_path("a", "00000004")).find("Status: Read"), std::string::npos)
      << "the found message was marked read as any selected one";
}

TEST_F(Find, TheCaseCountsWhenAsked) {
  message("a", "00000001", letter("Eins", "bake Bake\r\n"));
  message("a", "00000002", letter("Zwei", "BAKE\r\n"));
  message("a", "00000003", letter("Drei", "Die Bake\r\n"));
  std::vector<Seen> seen;
  run({search_for("Bake", true), find_next(), look(seen), find_next(), look(seen), search_for("BAKE", true),
       find_next(), look(seen), search_for("b\xC4KE", false), find_next(), [] { t::press(VK_RETURN); }, look(seen)});
  const std::vector<Seen> expected{{0, "Bake"}, {2, "Bake"}, {2, ""}, {2, ""}};
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], expected[0]) << seen[0].selected;
  EXPECT_EQ(seen[1], expected[1]) << "the second message has it only in capitals";
  EXPECT_EQ(seen[2].selection, 2) << "nothing after the third message: it stays selected";
}

// The shown message is searched from where the user clicked, and within what the
// switches show: with the header shown, its lines hold occurrences too.
TEST_F(Find, TheHeaderIsSearchedWhenItShows) {
  message("a", "00000001", letter("Bake", "Text\r\nBake\r\n"));
  std::vector<Seen> seen;
  std::vector<int> lines;
  run({search_for("bake", false), find_next(), look(seen), [] { t::press(VK_F12); }, find_next(), look(seen),
       [&] {
         const ViewerDocument* d = document();
         TextRange r = SelectedRange(d->selection);
         lines.push_back(VisibleLineBefore(d, r.from));
       },
       find_next(), look(seen),
       [&] { lines.push_back(VisibleLineBefore(document(), SelectedRange(document()->selection).from)); },
       [] { t::press(VK_RETURN); }});
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].selected, "Bake");
  EXPECT_EQ(seen[1].selected, "Bake") << "the header switch emptied the selection; the subject comes first";
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], 1) << "the subject line";
  EXPECT_GT(lines[1], lines[0]) << "then the body's";
}

// The dialog "Suchen": Ctrl+F opens it on the text field; each Enter finds the next
// occurrence while it stays open; the case switch by Tab and Space; Escape closes it, and
// Ctrl+G goes on with the same text; the dialog opens again with the last search.
class FindDialog : public Find {
 protected:
  static std::function<void()> type(const std::string& text) {
    return [text] {
      for (char c : text) t::type_char(static_cast<BYTE>(c));
    };
  }
  static std::function<void()> key(UINT vk, unsigned modifiers = t::none) {
    return [=] { t::press(vk, modifiers); };
  }
  static std::string text_of(HWND h) {
    char text[512] = {};
    GetWindowTextA(h, text, sizeof text);
    return text;
  }
  // What the dialog shows: its caption, its text field, whether the case counts.
  struct Dialog {
    std::string caption, text;
    bool matchCase;
    DWORD selection;  // EM_GETSEL of the text field
  };
  static Dialog dialog() {
    HWND d = t::modal_window();
    return {text_of(d), text_of(GetDlgItem(d, IDC_FIND_TEXT)),
            SendDlgItemMessageA(d, IDC_FIND_MATCH_CASE, BM_GETCHECK, 0, 0) == BST_CHECKED,
            static_cast<DWORD>(SendDlgItemMessageA(d, IDC_FIND_TEXT, EM_GETSEL, 0, 0))};
  }
};

TEST_F(FindDialog, EnterFindsTheNextOccurrenceWhileTheDialogStaysOpen) {
  message("a", "00000001", letter("Eins", "Die Bake sendet\r\nBake und BAKE\r\n", false));
  message("a", "00000002", letter("Zwei", "Relais\r\nbake\r\n"));
  std::vector<Seen> seen;
  std::vector<Dialog> dialogs;
  auto look_dialog = [&] { dialogs.push_back(dialog()); };
  run({key('F', t::ctrl), look_dialog, type("bake"), key(VK_RETURN), look(seen), look_dialog, key(VK_RETURN),
       look(seen), key(VK_ESCAPE), [&] { seen.push_back({list_selection(), t::modal_window() ? "open" : "closed"}); },
       find_next(), look(seen), find_next(), look(seen), key('F', t::ctrl), look_dialog, key(VK_ESCAPE)});
  const std::vector<Seen> expected{{0, "Bake"}, {0, "Bake"}, {0, "closed"}, {0, "BAKE"}, {1, "bake"}};
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i)
    EXPECT_EQ(seen[i], expected[i]) << "look " << i << ": " << seen[i].selection << " \"" << seen[i].selected << "\"";
  ASSERT_EQ(dialogs.size(), 3u);
  EXPECT_EQ(dialogs[0].caption, "Suchen");
  EXPECT_EQ(dialogs[0].text, "");
  EXPECT_FALSE(dialogs[0].matchCase);
  EXPECT_EQ(dialogs[1].caption, "Suchen") << "still open after finding";
  EXPECT_EQ(dialogs[1].text, "bake");
  EXPECT_EQ(dialogs[2].text, "bake") << "it opens with the last search";
  EXPECT_EQ(dialogs[2].selection, MAKELONG(0, 4)) << "selected whole, so that typing replaces it";
}

TEST_F(FindDialog, TheCaseSwitchAndTheMessageBoxOverTheDialog) {
  message("a", "00000001", letter("Eins", "bake BAKE\r\n", false));
  message("a", "00000002", letter("Zwei", "Bake\r\n"));
  std::vector<Seen> seen;
  std::vector<Dialog> dialogs;
  std::string box, owner;
  run({key('F', t::ctrl), type("Bake"), key(VK_TAB), key(VK_SPACE), [&] { dialogs.push_back(dialog()); },
       key(VK_RETURN), look(seen),
       [&] { seen.push_back({list_selection(), text_of(t::modal_window())}); },  // where the search stands
       key(VK_RETURN),
       [&] {
         box = box_text();
         owner = text_of(GetWindow(t::modal_window(), GW_OWNER));
         t::press(VK_RETURN);
       },
       [&] { dialogs.push_back(dialog()); }, key(VK_ESCAPE)});
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_TRUE(dialogs[0].matchCase) << "Tab to the box, Space checks it";
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (Seen{1, "Bake"})) << "only the second message has it so";
  EXPECT_EQ(box, "\x84" "Bake\x93 wurde nicht gefunden.");
  EXPECT_EQ(owner, "Suchen") << "the box belongs to the dialog";
  EXPECT_EQ(dialogs[1].caption, "Suchen") << "the dialog is still open after the box";
  EXPECT_TRUE(dialogs[1].matchCase);
}

}  // namespace
