// The folder selector: the entries for the mail root's sub-directories and the news, the
// forms of the mail root setting, and the saved selection searched from the second
// entry on with wrap-around, as the combo box's select-string operation does.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/vocabulary.h"
#include "mailstore/folder_list.h"
#include "mailstore/mail_root.h"
#include "panes_fixture.h"

namespace {

using Entries = std::vector<std::string>;
const char* const kTalk = "News: ampr.de.talk";
const char* const kRegional = "News: ampr.de.regional.llptcp";

std::string joined(const Entries& entries) {
  std::string s;
  for (const std::string& e : entries) s += "[" + e + "]";
  return s;
}

Entries with_news(Entries mail) {
  mail.push_back(kTalk);
  mail.push_back(kRegional);
  return mail;
}

class FolderListTest : public xrtest::PanesTest {
 protected:
  // The list stands in as a recorder here, so the posted XRM_LOADFOLDER can be seen.
  void SetUp() override {
    PanesTest::SetUp();
    store.session().messageList = loads = child(main, 0, 50, 10, 10);
  }
  // The wParams of the XRM_LOADFOLDER messages posted to the list.
  std::vector<WPARAM> loaded() const {
    std::vector<WPARAM> out;
    for (const xrtest::Recorded& r : xrtest::Recorder::log())
      if (r.hwnd == loads && r.msg == XRM_LOADFOLDER) out.push_back(r.wp);
    return out;
  }
  std::string selected_text() const {
    char text[300] = "";
    GetWindowTextA(selector, text, sizeof text);
    return text;
  }
  HWND loads = nullptr;
};

TEST_F(FolderListTest, OneEntryPerSubDirectoryInNameOrderThenTheNews) {
  for (const char* name : {"zeta", "priv", ".old", "Alpha", "beta"}) store.folder(name);
  xrtest::write_file(store.root() + "readme", "not a folder");
  FillFolderList(selector, &store.session());
  FillFolderList(selector, &store.session());  // a second filling starts afresh
  EXPECT_EQ(joined(selector_entries()), joined(with_news({"Mail:Alpha", "Mail:beta", "Mail:priv", "Mail:zeta"})));
}

TEST_F(FolderListTest, TheMailRootIsResolvedAgainstTheBaseDirectory) {
  xrtest::TempDir elsewhere;
  std::filesystem::create_directories(elsewhere.path() + "fern");
  std::filesystem::create_directories(store.base() + "post/aus");
  store.folder("priv");
  struct Row {
    const char* label;
    std::string value;  // "-": no key
    Entries mail;
  } rows[] = {
      {"no key: mail", "-", {"Mail:priv"}},
      {"relative", "post", {"Mail:aus"}},
      {"relative with a separator", "post/", {"Mail:aus"}},
      {"complete", elsewhere.path().substr(0, elsewhere.path().size() - 1), {"Mail:fern"}},
      {"empty: the base directory", "", {"Mail:mail", "Mail:post"}},
      {"complete with a backslash", "\\post", {}},
      {"complete with a drive", "C:\\post", {}},
      {"missing", "gone", {}},
  };
  for (const Row& row : rows) {
    std::filesystem::remove(store.mail_settings_file());
    if (row.value != "-") store.set_mail_root(row.value.c_str());
    FillFolderList(selector, &store.session());
    EXPECT_EQ(joined(selector_entries()), joined(with_news(row.mail))) << row.label;
  }
}

TEST_F(FolderListTest, SelectsTheSavedEntryAndAsksTheListToLoadIt) {
  struct Row {
    const char* label;
    Entries folders;    // created in this order
    const char* saved;  // nullptr: nothing saved
    const char* selected;
  } rows[] = {
      {"nothing saved: the first entry", {"ab", "priv"}, nullptr, "Mail:ab"},
      {"an empty text matches nothing", {"ab", "priv"}, "", "Mail:ab"},
      {"case is ignored", {"ab", "priv"}, "mail:PRIV", "Mail:priv"},
      {"the search starts at the second entry", {"ab", "abc"}, "Mail:ab", "Mail:abc"},
      {"and wraps round to the first", {"ab", "priv"}, "Mail:ab", "Mail:ab"},
      {"a folder that is gone", {"ab", "priv"}, "Mail:gone", "Mail:ab"},
      {"a news entry", {"ab"}, kTalk, kTalk},
      {"the beginning suffices", {"ab"}, "News", kTalk},
      {"no mail root: the first news entry", {}, nullptr, kTalk},
      {"no mail root, the second news entry saved", {}, kRegional, kRegional},
      {"no mail root, the first news entry saved", {}, kTalk, kTalk},
  };
  for (const Row& row : rows) {
    std::filesystem::remove_all(store.root());
    std::filesystem::remove(store.settings_file());
    if (!row.folders.empty()) std::filesystem::create_directories(store.root());
    for (const std::string& f : row.folders) store.folder(f);
    if (row.saved) WritePrivateProfileStringA("XR", "D", row.saved, store.settings_file().c_str());
    xrtest::Recorder::clear();
    FillFolderList(selector, &store.session());
    platform::testing::run_until_idle();
    EXPECT_EQ(selected_text(), row.selected) << row.label;
    LRESULT index = SendMessageA(selector, CB_GETCURSEL, 0, 0);
    EXPECT_EQ(loaded(), std::vector<WPARAM>{static_cast<WPARAM>(index)}) << row.label;
  }
}

TEST_F(FolderListTest, AFolderNameIsCutWithItsEntryAt255Characters) {
  const std::string name(253, 'n');
  store.folder(name);
  FillFolderList(selector, &store.session());
  EXPECT_EQ(joined(selector_entries()), joined(with_news({"Mail:" + name.substr(0, 250)})));
}

// The rule by which the listing and the folder dialog both take an entry's folder.
TEST(MailEntries, AMailEntrysFolderIsWhatFollowsItsPrefix) {
  const struct {
    const char* entry;
    const char* folder;  // nullptr: no mail entry
  } rows[] = {
      {"Mail:priv", "priv"}, {"Mail:a:b", "a:b"}, {"Mail:", ""}, {"News: ampr.de.talk", nullptr},
      {"mail:priv", nullptr}, {"Mai", nullptr}, {"", nullptr},
  };
  for (const auto& row : rows) {
    LPCSTR folder = MailEntryFolder(row.entry);
    if (row.folder) {
      EXPECT_STREQ(folder, row.folder) << row.entry;
    } else {
      EXPECT_EQ(folder, nullptr) << row.entry;
    }
  }
}

// The path of a listed folder and of a copy's target: the mail root, the name and a
// separator, refused whole when it does not fit its field.
TEST_F(FolderListTest, AMailFolderPathIsTheRootTheNameAndASeparator) {
  const size_t room = MessagePathSize - 1 - store.root().size() - 1;
  const struct {
    std::string name;
    bool fits;
  } rows[] = {{"priv", true}, {std::string(room, 'n'), true}, {std::string(room + 1, 'n'), false}};
  for (const auto& row : rows) {
    CHAR path[MessagePathSize] = "";
    EXPECT_EQ(SetMailFolderPath(path, sizeof path, &store.host(), row.name), row.fits) << row.name.size();
    if (row.fits) {
      EXPECT_EQ(std::string(path), store.root() + row.name + "/") << row.name.size();
    }
  }
}

}  // namespace
