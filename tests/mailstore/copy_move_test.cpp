// Copying, moving and deleting the selected message through the real dialog and the
// confirmation box, driven with injected keys: the files afterwards, the SEQ number, the
// list's content and the entry selected after a removal.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mailstore/mailstore.h"
#include "panes_fixture.h"
#include "support/modal_script.h"

namespace {

namespace t = platform::testing;
using Names = std::vector<std::string>;

// The brackets keep the names apart and make an empty list an empty string, so one comparison
// covers names, order and count: {"a", "b"} gives "[a][b]".
std::string joined(const Names& names) {
  std::string s;
  for (const std::string& n : names) s += "[" + n + "]";
  return s;
}

// The name stands in the subject and in the body, so the bytes tell which message a file came from
// even after a copy or move has given it another number.
std::string message_bytes(const std::string& name) {
  return "Subject: " + name + "\r\nStatus: Read\r\n\r\nbody of " + name + "\r\n";
}

// SEQ holds a raw 32-bit integer in the machine's byte order, not text: 41 is the bytes 29 00 00
// 00 on a little-endian machine.
std::string seq_bytes(int32_t n) { return std::string(reinterpret_cast<const char*>(&n), 4); }

// The dialog's first folder is chosen with Down and Enter.
std::vector<xrtest::ModalScript::Step> choose_first_folder() { return {xrtest::key(VK_DOWN), xrtest::key(VK_RETURN)}; }

// The two paths are member initializers and rely on the base class having built `store` already.
// Initializing `priv` also creates its folder; the folder behind `archiv` is made only in SetUp.
class CopyMoveTest : public xrtest::PanesTest {
 protected:
  void SetUp() override {
    PanesTest::SetUp();
    store.folder("archiv");
    // Makes "priv" the folder shown, which the dialog leaves out of its list. "archiv" is then its
    // first entry, the one that choose_first_folder reaches with a single Down.
    WritePrivateProfileStringA("XR", "D", "Mail:priv", store.settings_file().c_str());
    // A hex escape takes in every hex digit that follows; the "s" ends this one, so it stays the
    // single byte F6.
    store.set_text("C", "Nachricht l\xF6schen?");
  }
  // The folder "priv" with these messages, listed, with the entry `selection` selected.
  void show(const Names& names, int selection) {
    // The files have to exist before fill_and_list reads the folder, and the selection can only be
    // set once the list has its entries. A selection of -1 leaves nothing selected.
    for (const std::string& n : names) store.message(priv, n, message_bytes(n));
    fill_and_list();
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(selection), 0);
  }
  std::string priv = store.folder("priv");
  std::string archiv = store.root() + "archiv/";
};

TEST_F(CopyMoveTest, MovingIntoAFolderWithoutSeq) {
  show({"00000001", "00000002", "00000003"}, 1);
  // The script has to be in place before the command, because the command runs the dialog's modal
  // loop and returns only after the dialog has closed.
  xrtest::ModalScript script(choose_first_folder());
  CopyOrMoveMessage(&store.session(), CopyMode_Move);
  // The number comes from the target folder, not from the source's name. Without a SEQ counting
  // starts at 1, so 00000002 arrives as 00000001 and SEQ then holds 2, the next number to give
  // out.
  EXPECT_EQ(xrtest::read_file(archiv + "00000001"), message_bytes("00000002"));
  EXPECT_EQ(xrtest::read_file(archiv + "SEQ"), seq_bytes(2));
  EXPECT_FALSE(xrtest::file_exists(priv + "00000002"));
  EXPECT_EQ(joined(listed()), joined({"00000001", "00000003"}));
  EXPECT_EQ(selected(), 1) << "the entry that took the moved one's place";
}

TEST_F(CopyMoveTest, CopyingLeavesTheListAsItWas) {
  // SEQ names the next free number: with 41 in it the copy becomes 00000041 and SEQ goes on to 42.
  xrtest::write_file(archiv + "SEQ", seq_bytes(41));
  show({"00000001", "00000002"}, 0);
  xrtest::ModalScript script(choose_first_folder());
  CopyOrMoveMessage(&store.session(), CopyMode_Copy);
  EXPECT_EQ(xrtest::read_file(archiv + "00000041"), message_bytes("00000001"));
  EXPECT_EQ(xrtest::read_file(archiv + "SEQ"), seq_bytes(42));
  EXPECT_EQ(xrtest::read_file(priv + "00000001"), message_bytes("00000001"));
  EXPECT_EQ(joined(listed()), joined({"00000001", "00000002"}));
  EXPECT_EQ(selected(), 0);
}

// The selected index stays where it was unless it now lies past the end: removing index 2 of three
// entries leaves two, so the selection falls back to 1. Removing the only entry leaves no
// selection, -1.
TEST_F(CopyMoveTest, ARemovedEntrysPlaceIsTakenByTheNextOrTheNewLast) {
  struct Row {
    const char* label;
    Names names;
    int selection;
    Names after;
    int selected;
  } rows[] = {
      {"middle", {"00000001", "00000002", "00000003"}, 1, {"00000001", "00000003"}, 1},
      {"first", {"00000001", "00000002", "00000003"}, 0, {"00000002", "00000003"}, 0},
      {"last", {"00000001", "00000002", "00000003"}, 2, {"00000001", "00000002"}, 1},
      {"only", {"00000001"}, 0, {}, -1},
  };
  for (CopyMode mode : {CopyMode_Move, CopyMode_Copy}) {
    for (bool deleting : {false, true}) {
      // Deleting takes no mode, so it runs only once, beside the Move pass. That leaves move,
      // delete and copy, each over the four rows.
      if (deleting && mode == CopyMode_Copy) continue;
      for (const Row& row : rows) {
        // Both folders are emptied for every row. A SEQ or message left by the row before would
        // otherwise change the target's numbering and the entries listed.
        std::filesystem::remove_all(priv);
        std::filesystem::remove_all(archiv);
        store.folder("priv");
        store.folder("archiv");
        show(row.names, row.selection);
        // The confirmation box needs one key, Enter; the folder dialog needs two. The script is
        // local to the loop body, so each row starts with its own unused steps.
        xrtest::ModalScript script(deleting ? std::vector<xrtest::ModalScript::Step>{xrtest::key(VK_RETURN)}
                                            : choose_first_folder());
        if (deleting) DeleteMessage(&store.session());
        else CopyOrMoveMessage(&store.session(), mode);
        std::string label = std::string(row.label) + (deleting ? " delete" : mode == CopyMode_Move ? " move" : " copy");
        bool copying = !deleting && mode == CopyMode_Copy;
        EXPECT_EQ(joined(listed()), joined(copying ? row.names : row.after)) << label;
        EXPECT_EQ(selected(), copying ? row.selection : row.selected) << label;
        // The source file must remain exactly when copying. The index is valid because every row
        // selects an existing entry.
        EXPECT_EQ(xrtest::file_exists(priv + row.names[row.selection]), copying) << label;
      }
    }
  }
}

// A move whose source cannot be removed does nothing, and says why.
TEST_F(CopyMoveTest, AMoveWhoseSourceCannotBeRemovedKeepsItsEntryAndWritesNothing) {
  show({"00000001", "00000002"}, 0);
  // The handle shares reading but not deletion, so the source stays readable while its removal is
  // refused. It must remain open until the command has returned.
  HANDLE holder = CreateFileA((priv + "00000001").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                              nullptr);
  xrtest::ModalScript script(choose_first_folder());
  OutcomeReport report = CopyOrMoveMessage(&store.session(), CopyMode_Move);
  CloseHandle(holder);
  EXPECT_EQ(report.operation, MailMoving);
  EXPECT_EQ(report.outcome.kind, OutcomeDeferred);
  EXPECT_EQ(report.outcome.reason, ReasonLocked);
  EXPECT_EQ(std::string(report.path), priv + "00000001");
  EXPECT_EQ(xrtest::read_file(priv + "00000001"), message_bytes("00000001"));
  // An empty folder means that not even a SEQ was created, so the refused move used up no number.
  EXPECT_EQ(xrtest::folder_entries(archiv), "");
  EXPECT_EQ(joined(listed()), joined({"00000001", "00000002"}));
}

TEST_F(CopyMoveTest, WithoutASelectedMessageTheDialogOpensAndNothingChanges) {
  show({"00000001"}, -1);
  xrtest::ModalScript script(choose_first_folder());
  CopyOrMoveMessage(&store.session(), CopyMode_Move);
  // Both keys were consumed, which proves that the dialog did open; the unchanged folders alone
  // would not show that.
  EXPECT_EQ(script.steps_run(), 2u);
  EXPECT_EQ(xrtest::folder_entries(archiv), "");
  EXPECT_EQ(joined(listed()), joined({"00000001"}));
}

TEST_F(CopyMoveTest, CancellingTheDialogChangesNothing) {
  show({"00000001"}, 0);
  // Down chooses a folder first, so Escape has to discard a real choice.
  xrtest::ModalScript script({xrtest::key(VK_DOWN), xrtest::key(VK_ESCAPE)});
  CopyOrMoveMessage(&store.session(), CopyMode_Move);
  EXPECT_EQ(xrtest::folder_entries(archiv), "");
  EXPECT_EQ(joined(listed()), joined({"00000001"}));
  EXPECT_EQ(selected(), 0);
}

TEST_F(CopyMoveTest, DeletingAsksTheHostsQuestionFirst) {
  show({"00000001", "00000002"}, 0);
  std::string caption, question;
  // The texts are read inside the step because the box exists only while DeleteMessage is running.
  xrtest::ModalScript script({[&] {
    char text[300] = "";
    GetWindowTextA(t::modal_window(), text, sizeof text);
    // Copied out at once, as the same buffer next receives the question.
    caption = text;
    GetWindowTextA(GetDlgItem(t::modal_window(), 0xFFFF), text, sizeof text);
    question = text;
    t::press(VK_ESCAPE);
  }});
  DeleteMessage(&store.session());
  EXPECT_EQ(caption, "Best\xE4tigung");
  EXPECT_EQ(question, "Nachricht l\xF6schen?");
  EXPECT_TRUE(xrtest::file_exists(priv + "00000001")) << "Escape is Cancel";
  EXPECT_EQ(joined(listed()), joined({"00000001", "00000002"}));
}

TEST_F(CopyMoveTest, DeletingWithAnEmptyListStillAsks) {
  show({}, -1);
  xrtest::ModalScript script({xrtest::key(VK_RETURN)});
  DeleteMessage(&store.session());
  // The one step ran, so the box came up although there was nothing to delete.
  EXPECT_EQ(script.steps_run(), 1u);
  EXPECT_EQ(xrtest::folder_entries(priv), "");
}

// The entry leaves the list only if its file is really gone; after a refused deletion both the
// entry and the selection stay.
TEST_F(CopyMoveTest, AFileThatCannotBeDeletedKeepsItsEntry) {
  show({"00000001", "00000002"}, 1);
  HANDLE holder = CreateFileA((priv + "00000002").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                              nullptr);
  xrtest::ModalScript script({xrtest::key(VK_RETURN)});
  DeleteMessage(&store.session());
  CloseHandle(holder);
  EXPECT_TRUE(xrtest::file_exists(priv + "00000002"));
  EXPECT_EQ(joined(listed()), joined({"00000001", "00000002"}));
  EXPECT_EQ(selected(), 1);
}

}  // namespace
