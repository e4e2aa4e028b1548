// The working copy of the demo store: which demo store it comes from, where it lives,
// made once as an exact copy, the repository's tree untouched, an existing copy kept as it
// is; and host folders as the record holds them.
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "host_demo.h"
#include "support/fixtures.h"

namespace {

namespace fs = std::filesystem;
using xrtest::read_file;
using xrtest::TempDir;
using xrtest::write_file;

// Null stands for a variable that is not set and "" for one set to nothing. The rows hold both
// because they reach the function as different values.
struct FolderCase {
  const char* label;
  const char* xdg;
  const char* home;
  const char* folder;
};

// GoogleTest finds this by argument-dependent lookup and prints the label; without it a failure
// would show the struct's raw bytes.
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.label; }

class WorkingCopyFolder : public ::testing::TestWithParam<FolderCase> {};

// An absolute data home wins, and its closing slash is not doubled. An empty, unset or relative
// one falls back to .local/share below the home folder. With no home either the result is empty,
// which means there is no place for a copy.
TEST_P(WorkingCopyFolder, FollowsTheDataHome) {
  EXPECT_EQ(xrhost::working_copy_folder(GetParam().xdg, GetParam().home), GetParam().folder);
}

// The labels become part of the test names, so they must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(
    Demo, WorkingCopyFolder,
    ::testing::Values(FolderCase{"xdg", "/srv/data", "/home/u", "/srv/data/depeschenhaus/"},
                      FolderCase{"xdg_slash", "/srv/data/", "/home/u", "/srv/data/depeschenhaus/"},
                      FolderCase{"xdg_empty", "", "/home/u", "/home/u/.local/share/depeschenhaus/"},
                      FolderCase{"xdg_unset", nullptr, "/home/u/", "/home/u/.local/share/depeschenhaus/"},
                      FolderCase{"xdg_relative", "data", "/home/u", "/home/u/.local/share/depeschenhaus/"},
                      FolderCase{"nothing", nullptr, nullptr, ""}, FolderCase{"home_empty", "", "", ""}),
    [](const auto& info) { return std::string(info.param.label); });

// An installed tree: prefix/bin for the program, the demo store where the row puts it.
struct StoreCase {
  const char* label;
  const char* made;  // what is made at prefix/share/depeschenhaus/demo: "folder", "link", "file" or ""
  // False means that demo_store must answer with an empty string, both for nothing at all and for
  // a plain file by that name.
  bool found;
};

void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.label; }

class DemoStore : public ::testing::TestWithParam<StoreCase> {};

// A link (the build's, to the repository's store) is followed to the folder it names, so
// the working copy is made of the store's files, not of the link.
TEST_P(DemoStore, IsTheOneBesideTheProgram) {
  TempDir dir;
  std::string bin = dir.folder("prefix/bin");
  std::string repository = dir.folder("repo/demo");
  std::string installed = dir.path() + "prefix/share/depeschenhaus/demo";
  std::string made = GetParam().made;
  // The folder above the store is needed for each kind of entry. When nothing is to be made it is
  // missing too, so the search also meets a path that breaks off early.
  if (!made.empty()) fs::create_directories(fs::path(installed).parent_path());
  if (made == "folder") fs::create_directories(installed);
  if (made == "link") fs::create_directory_symlink(repository, installed);
  if (made == "file") write_file(installed, "not a folder");
  std::string chosen = xrhost::demo_store(bin, "../share/depeschenhaus/demo");
  std::string wanted = made == "link" ? repository : installed;
  // Compared with the canonical path because the store is returned with its links resolved.
  // canonical throws for a missing path, so it is asked only in the rows where the store is found.
  EXPECT_EQ(chosen, GetParam().found ? fs::canonical(wanted).string() : "");
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoStore,
                         ::testing::Values(StoreCase{"installed", "folder", true}, StoreCase{"linked", "link", true},
                                           StoreCase{"missing", "", false},
                                           StoreCase{"a_file_in_its_place", "file", false}),
                         [](const auto& info) { return std::string(info.param.label); });

// Without the program's folder the relative path has no starting point. It must not be taken from
// the current folder instead.
TEST(DemoStoreOfAnUnknownProgram, IsNone) { EXPECT_EQ(xrhost::demo_store("", "../share/depeschenhaus/demo"), ""); }

// The host's text file: the host directory's own when there is anything by that name,
// else the demo store's when it has one and its path fits the record.
TEST(TextsFile, IsTheHostDirectorysOwnElseTheDemoStores) {
  // Each row sets up both places anew and asks which path is chosen. With no file in either, the
  // host directory's own path is returned although nothing is there.
  TempDir dir;
  std::string base = dir.folder("base"), demo = dir.folder("demo");
  std::string own = base + "texts.ini", demos = demo + "texts.ini";
  struct Row {
    const char* label;
    const char* own;        // what base/texts.ini is: "file", "folder", "dangling" or ""
    bool demo_has_texts;
    // The longest path allowed, counted without a closing zero: a limit equal to the demo path's
    // length still takes it, and one less sends the choice back to the host directory's own path.
    size_t longest;
    bool own_chosen;
  } rows[] = {
      {"own_file", "file", true, 255, true},     {"own_folder", "folder", true, 255, true},
      {"own_dangling_link", "dangling", true, 255, true}, {"none", "", true, 255, false},
      {"none_in_either", "", false, 255, true},  {"demo_path_too_long", "", true, demos.size() - 1, true},
      {"demo_path_just_fits", "", true, demos.size(), false},
  };
  for (const Row& row : rows) {
    // remove_all, since the row before may have left a folder here; a link is removed itself, not
    // what it points to.
    fs::remove_all(own);
    fs::remove(demos);
    std::string kind = row.own;
    if (kind == "file") write_file(own, "[N]\r\n");
    if (kind == "folder") fs::create_directory(own);
    // A link to nowhere still counts as the directory's own entry. A check that follows links
    // would report nothing there and choose the demo store's file.
    if (kind == "dangling") fs::create_symlink(dir.path() + "nowhere", own);
    if (row.demo_has_texts) write_file(demos, "[N]\r\nA=In Ordner kopieren\r\n");
    EXPECT_EQ(xrhost::texts_file(base, demo, row.longest), row.own_chosen ? own : demos) << row.label;
  }
  EXPECT_EQ(xrhost::texts_file(base, "", 255), own) << "no demo store";
}

// Every file below a folder with its bytes, by relative path.
std::map<std::string, std::string> tree(const std::string& root) {
  // The map is ordered by path, so two trees can be compared with ==. Folders are entered with a
  // marker, which makes a missing empty folder show up as well. Permissions are not part of it and
  // need a check of their own.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    std::string rel = fs::relative(entry.path(), root).string();
    files[rel] = entry.is_directory() ? std::string("<folder>") : read_file(entry.path().string());
  }
  return files;
}

// Gives 0 when the file cannot be read by stat. The file type is still in the value, so callers
// mask out the bits they want.
unsigned mode_of(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

class WorkingCopy : public ::testing::Test {
 protected:
  // The demo store gets bytes beyond ASCII, a SEQ with zero bytes and a message made read-only, so
  // a copy that treats files as text or takes over the permissions is noticed. The snapshot is
  // taken last, when the tree is complete.
  void SetUp() override {
    demo = dir.folder("repo/demo");
    dir.folder("repo/demo/mail/Eingang");
    write_file(demo + "mail.ini", "[POP]\r\nm=mail\r\n");
    write_file(demo + "texts.ini", "[N]\r\nC=Nachricht wirklich l\xF6schen?\r\n");
    write_file(demo + "mail/Eingang/00000001", "Subject: Gr\xFC\xDF" "e\r\n\r\nText\r\n");
    write_file(demo + "mail/Eingang/SEQ", std::string("\x02\x00\x00\x00", 4));
    ::chmod((demo + "mail/Eingang/00000001").c_str(), 0444);
    before = tree(demo);
    // Only the path is set. Neither this folder nor "data" above it exists yet, so
    // ensure_working_copy has to make both.
    copy = dir.path() + "data/depeschenhaus/";
  }

  bool ensure(std::string* error) { return xrhost::ensure_working_copy(demo, copy, error); }

  TempDir dir;
  std::string demo, copy;
  std::map<std::string, std::string> before;
};

TEST_F(WorkingCopy, IsAnExactCopyAndLeavesTheRepositoryAsItWas) {
  std::string error;
  ASSERT_TRUE(ensure(&error)) << error;
  EXPECT_EQ(tree(copy), before);
  EXPECT_EQ(tree(demo), before);
  // The message centre rewrites messages in place, so the copy must be writable.
  EXPECT_NE(mode_of(copy + "mail/Eingang/00000001") & S_IWUSR, 0u);
  // The write permission was given to the copy alone; the original message is still read-only.
  EXPECT_EQ(mode_of(demo + "mail/Eingang/00000001") & 0777, 0444u);
}

TEST_F(WorkingCopy, IsMadeOnceAndThenKeptAsItIs) {
  std::string error;
  ASSERT_TRUE(ensure(&error)) << error;
  // One file is added, one changed and one removed, as use of the store would do. The second call
  // must neither bring back the missing SEQ nor restore the message.
  write_file(copy + "xr.ini", "[XR]\r\nA=120\r\n");
  write_file(copy + "mail/Eingang/00000001", "changed");
  fs::remove(copy + "mail/Eingang/SEQ");
  auto used = tree(copy);
  ASSERT_TRUE(ensure(&error)) << error;
  EXPECT_EQ(tree(copy), used);
  EXPECT_EQ(tree(demo), before);
}

// The copy's parent folder may hold nothing but the copy afterwards, so a scratch folder used on
// the way would have to be gone.
TEST_F(WorkingCopy, LeavesNothingElseBesideIt) {
  std::string error;
  ASSERT_TRUE(ensure(&error)) << error;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path() + "data")) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"depeschenhaus"});
}

// Being there is enough for a folder to count as the working copy. It is not filled, even though
// it has no mail.ini.
TEST_F(WorkingCopy, AnEmptyExistingFolderIsUsedAsItIs) {
  fs::create_directories(copy);
  std::string error;
  ASSERT_TRUE(ensure(&error)) << error;
  EXPECT_TRUE(fs::is_empty(copy));
}

// An installation under the prefix ~/.local puts the demo store inside the folder of the
// working copy; the copy is then made around it, and the demo store stays as it was.
class WorkingCopyAroundTheDemoStore : public ::testing::Test {
 protected:
  // Here the demo store is a subfolder of the copy, so the copy's folder exists before the first
  // call and is not empty.
  void SetUp() override {
    copy = dir.folder("share/depeschenhaus");
    demo = dir.folder("share/depeschenhaus/demo");
    dir.folder("share/depeschenhaus/demo/mail/Eingang");
    write_file(demo + "mail.ini", "[POP]\r\nm=mail\r\n");
    write_file(demo + "mail/Eingang/00000001", "Subject: Hallo\r\n\r\nText\r\n");
    before = tree(demo);
  }

  TempDir dir;
  std::string copy, demo;
  std::map<std::string, std::string> before;
};

TEST_F(WorkingCopyAroundTheDemoStore, IsMadeWhenTheFolderHoldsOnlyTheDemoStore) {
  std::string error;
  ASSERT_TRUE(xrhost::ensure_working_copy(demo, copy, &error)) << error;
  // The result is the store's files at the top and the untouched store below "demo". The store
  // must not be copied into itself, so there is no second "demo" further down.
  std::map<std::string, std::string> expected = before;
  expected["demo"] = "<folder>";
  for (const auto& [path, bytes] : before) expected["demo/" + path] = bytes;
  EXPECT_EQ(tree(copy), expected);
  EXPECT_EQ(tree(demo), before);
  std::vector<std::string> beside;
  for (const auto& e : fs::directory_iterator(dir.path() + "share")) beside.push_back(e.path().filename().string());
  EXPECT_EQ(beside, std::vector<std::string>{"depeschenhaus"}) << "the scratch folder was left";
}

// A single file beside the demo store marks the folder as in use. Nothing is added then, not even
// the mail.ini it lacks.
TEST_F(WorkingCopyAroundTheDemoStore, IsKeptOnceTheFolderHoldsAnythingElse) {
  write_file(copy + "xr.ini", "[XR]\r\nA=120\r\n");
  auto used = tree(copy);
  std::string error;
  ASSERT_TRUE(xrhost::ensure_working_copy(demo, copy, &error)) << error;
  EXPECT_EQ(tree(copy), used);
}

TEST_F(WorkingCopy, AFileInItsPlaceIsReported) {
  fs::create_directories(dir.path() + "data");
  write_file(dir.path() + "data/depeschenhaus", "not a folder");
  std::string error;
  EXPECT_FALSE(ensure(&error));
  EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
  // The file in the way keeps its bytes; reporting the trouble must not cost the user anything.
  EXPECT_EQ(read_file(dir.path() + "data/depeschenhaus"), "not a folder");
}

TEST_F(WorkingCopy, AMissingDemoStoreMakesNoCopy) {
  fs::remove_all(demo);
  std::string error;
  EXPECT_FALSE(ensure(&error));
  EXPECT_FALSE(error.empty());
  // A failed attempt must not leave a folder behind, because the next call would take it for a
  // finished copy and keep it as it is.
  EXPECT_FALSE(fs::exists(copy));
}

TEST_F(WorkingCopy, AFolderThatCannotBeMadeIsReported) {
  // The plain file is one level above the copy this time, so making the parent folder is what
  // fails.
  write_file(dir.file("data"), "a file where the data folder should be");
  std::string error;
  EXPECT_FALSE(ensure(&error));
  EXPECT_FALSE(error.empty());
  // The message has to fit on one line, whatever the system's own error text adds.
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

// Different spellings of one folder must give the same string: "base/../base" and "base" both end
// up as the path with a closing slash, to which file names can be added directly.
TEST(HostDirectory, IsAbsoluteNormalisedAndClosedWithASlash) {
  TempDir dir;
  std::string inner = dir.folder("base");
  std::string directory, error;
  ASSERT_TRUE(xrhost::host_directory(dir.path() + "base/../base", &directory, &error)) << error;
  EXPECT_EQ(directory, inner);
  ASSERT_TRUE(xrhost::host_directory(dir.path() + "base", &directory, &error)) << error;
  EXPECT_EQ(directory, inner);
}

TEST(HostDirectory, ARelativeFolderIsTakenFromTheCurrentOne) {
  std::string directory, error;
  ASSERT_TRUE(xrhost::host_directory(".", &directory, &error)) << error;
  // Joining with an empty name adds the closing slash that host_directory also puts there.
  EXPECT_EQ(directory, (fs::current_path() / "").string());
}

// A plain file is refused like a missing path, since existing alone does not make it usable as a
// host directory.
TEST(HostDirectory, AMissingFolderOrAFileIsRefused) {
  TempDir dir;
  write_file(dir.file("plain"), "x");
  std::string directory, error;
  EXPECT_FALSE(xrhost::host_directory(dir.file("missing"), &directory, &error));
  EXPECT_NE(error.find("is not a folder"), std::string::npos);
  EXPECT_FALSE(xrhost::host_directory(dir.file("plain"), &directory, &error));
}

}  // namespace
