// The folder dialog "MMAIL" run by ChooseFolder, driven with injected keys and mouse
// input: the folders it offers, its caption from the host's texts, OK that needs a chosen
// folder, a double click that does nothing, and every way of cancelling.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/vocabulary.h"
#include "mailstore/folder_dialog.h"
#include "panes_fixture.h"
#include "support/modal_script.h"

namespace {

namespace t = platform::testing;
using Names = std::vector<std::string>;

std::string joined(const Names& names) {
  std::string s;
  for (const std::string& n : names) s += "[" + n + "]";
  return s;
}

// The helpers look up the open dialog anew on each call, so they are of use only inside script
// steps, while ChooseFolder is running its modal loop.
class FolderDialogTest : public xrtest::PanesTest {
 protected:
  void SetUp() override {
    PanesTest::SetUp();
    for (const char* name : {"archiv", "priv", "zeta"}) store.folder(name);
    // The folder shown must be set before the panes are filled. It is the one the dialog leaves
    // out, so of the three folders only "archiv" and "zeta" are offered.
    WritePrivateProfileStringA("XR", "D", "Mail:priv", store.settings_file().c_str());
    fill_and_list();
  }
  HWND dialog() const { return t::modal_window(); }
  HWND folders() const { return GetDlgItem(dialog(), IDC_MMAIL_FOLDERS); }
  Names offered() const {
    Names names;
    LRESULT count = SendMessageA(folders(), LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      // LB_GETTEXT is given no buffer size and copies the whole entry, so the buffer has to be
      // longer than any folder name used here.
      char text[300] = "";
      SendMessageA(folders(), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      names.push_back(text);
    }
    return names;
  }
  std::string caption() const {
    char text[300] = "";
    GetWindowTextA(dialog(), text, sizeof text);
    return text;
  }
};

TEST_F(FolderDialogTest, OffersEveryMailFolderButTheOneShown) {
  Names seen;
  // The list is read before any key is pressed. Nothing is chosen at first: one Down reaches
  // "archiv", the second "zeta", and Enter accepts it.
  xrtest::ModalScript script({[&] {
                                seen = offered();
                                t::press(VK_DOWN);
                              },
                              [&] { t::press(VK_DOWN); }, xrtest::key(VK_RETURN)});
  EXPECT_EQ(std::string(ChooseFolder(&store.session(), N_COPY_CAPTION).view()), "zeta");
  EXPECT_EQ(joined(seen), joined({"archiv", "zeta"}));
}

TEST_F(FolderDialogTest, WithANewsEntryShownEveryMailFolderIsOffered) {
  // A news entry is no mail folder, so nothing is left out and "priv" is offered as well.
  list_folder("News: ampr.de.talk");
  Names seen;
  xrtest::ModalScript script({[&] {
    seen = offered();
    t::press(VK_ESCAPE);
  }});
  EXPECT_TRUE(ChooseFolder(&store.session(), N_MOVE_CAPTION).empty());
  EXPECT_EQ(joined(seen), joined({"archiv", "priv", "zeta"}));
}

TEST_F(FolderDialogTest, TheCaptionIsTheHostsTextForTheMode) {
  struct Row {
    const TextSetting* mode;
    bool texts;
    const char* caption;
  } rows[] = {{&N_COPY_CAPTION, true, "Kopieren nach"},
              {&N_MOVE_CAPTION, true, "Verschieben nach"},
              {&N_COPY_CAPTION, false, ""},
              {&N_MOVE_CAPTION, false, ""}};
  for (const Row& row : rows) {
    // Each row starts without a text file, so the rows that expect an empty caption cannot pick up
    // texts written by an earlier row.
    std::remove(store.text_file().c_str());
    if (row.texts) {
      // Both texts are written for either mode, so a caption taken from the wrong key would show.
      store.set_text("A", "Kopieren nach");
      store.set_text("B", "Verschieben nach");
    }
    // The dash differs from every expected caption, the empty one included, so a step that never
    // ran cannot pass for an empty caption.
    std::string seen = "-";
    xrtest::ModalScript script({[&] {
      seen = caption();
      t::press(VK_ESCAPE);
    }});
    ChooseFolder(&store.session(), *row.mode);
    EXPECT_EQ(seen, row.caption) << row.mode->key << " texts " << row.texts;
  }
}

TEST_F(FolderDialogTest, OpensInTheMiddleOfTheScreenOwnedByTheMainWindow) {
  RECT r{}, desktop{};
  HWND owner = nullptr;
  xrtest::ModalScript script({[&] {
    // Position and owner are taken while the dialog is open; its window is gone once ChooseFolder
    // returns.
    GetWindowRect(dialog(), &r);
    owner = GetWindow(dialog(), GW_OWNER);
    t::press(VK_ESCAPE);
  }});
  ChooseFolder(&store.session(), N_COPY_CAPTION);
  GetWindowRect(GetDesktopWindow(), &desktop);
  // Half of the space left over, in whole pixels: a dialog 301 wide on a desktop 1024 wide has 723
  // to spare and starts at 361. The desktop's right and bottom serve as its width and height, as
  // it begins at 0, 0.
  EXPECT_EQ(r.left, (desktop.right - (r.right - r.left)) / 2);
  EXPECT_EQ(r.top, (desktop.bottom - (r.bottom - r.top)) / 2);
  EXPECT_EQ(owner, main);
}

TEST_F(FolderDialogTest, OkWithoutAChosenFolderKeepsTheDialogOpen) {
  HWND first = nullptr, after = nullptr;
  // The second step runs after Enter has been handled. Finding the same window there shows that OK
  // was refused, and the Down and Enter that follow show that the dialog still works.
  xrtest::ModalScript script({[&] {
                                first = dialog();
                                t::press(VK_RETURN);
                              },
                              [&] {
                                after = dialog();
                                t::press(VK_DOWN);
                              },
                              xrtest::key(VK_RETURN)});
  EXPECT_EQ(std::string(ChooseFolder(&store.session(), N_COPY_CAPTION).view()), "archiv");
  // Without this check two null handles would compare equal below and pass.
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(after, first);
}

// The double click must not act as OK: the same dialog is still open in the next step, and Escape
// then returns no folder.
TEST_F(FolderDialogTest, ADoubleClickInTheListDoesNothingOfItsOwn) {
  HWND first = nullptr, after = nullptr;
  xrtest::ModalScript script({[&] {
                                first = dialog();
                                t::double_click(folders(), POINT{5, 5});
                              },
                              [&] {
                                after = dialog();
                                t::press(VK_ESCAPE);
                              }});
  EXPECT_TRUE(ChooseFolder(&store.session(), N_COPY_CAPTION).empty());
  EXPECT_EQ(after, first);
}

TEST_F(FolderDialogTest, EveryWayOfCancellingChoosesNothing) {
  struct Row {
    const char* label;
    xrtest::ModalScript::Step cancel;
  } rows[] = {
      {"Escape", xrtest::key(VK_ESCAPE)},
      {"the Cancel button", [this] { t::click(GetDlgItem(dialog(), IDCANCEL), POINT{5, 5}); }},
      {"closing the window", [this] { PostMessageA(dialog(), WM_CLOSE, 0, 0); }},
  };
  for (const Row& row : rows) {
    // Down comes first, so that each way of cancelling has a chosen folder to throw away.
    xrtest::ModalScript script({xrtest::key(VK_DOWN), row.cancel});
    EXPECT_TRUE(ChooseFolder(&store.session(), N_MOVE_CAPTION).empty()) << row.label;
    // The dialog must be gone before the next row opens its own.
    EXPECT_EQ(t::modal_window(), nullptr) << row.label;
  }
}

}  // namespace
