// The summary cache against reading every file: a folder of generated messages and of
// Python's email test data is listed with the cache and without one (a cache folder that
// cannot be made), after each change a user or another program makes; the records must
// agree byte for byte, and an unchanged file must not be opened (inotify tells). Then
// damaged caches, caches of another version, a read-only cache folder (as another user)
// and renewal after marking.
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mailstore/cache_file.h"
#include "mailstore/message_list.h"
#include "mailstore/store_message.h"
#include "mailstore/summary_cache.h"
#include "panes_fixture.h"
#include "platform/testing.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;

const std::string kFixtures = XR_SOURCE_DIR "/tests/fixtures/python-email/";

std::string Name(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "%08d", n);
  return name;
}

// Headers that exercise the summary: every field, cut lengths, a NUL in a subject, the
// sender rule, read flags, a header without an empty line, line feeds only.
std::string Generated(int n) {
  std::string subject = "Rundspruch " + std::to_string(n) + std::string(static_cast<size_t>(n % 7) * 30, 'x');
  std::string m = "Received: from db0xyz\r\nSubject: " + subject + "\r\n";
  if (n % 5 == 0) m += "From: \"Erika Muster " + std::to_string(n) + "\" <erika" + std::to_string(n) + "@db0xyz>\r\n";
  else m += "From: dl" + std::to_string(n) + "abc (Station)\r\n";
  if (n % 3 == 0) m += "Reply-To: antwort" + std::to_string(n) + "@db0xyz\r\n";
  m += "Date: Mon, " + std::to_string(1 + n % 28) + " Mar 2026 10:00:00 +0100\r\n";
  if (n % 4 == 0) m += "Status: RO\r\n";
  if (n % 11 == 0) m += std::string("Subject: second\0with a NUL\r\n", 28);
  if (n % 13 == 0) return m + "X-Last: no empty line";
  if (n % 17 == 0) return "Subject: line feeds\nFrom: only\n\nbody\n";
  return m + "\r\nBody of message " + std::to_string(n) + "\r\n";
}

// The list's records, whole, in list order.
using Listing = std::vector<std::string>;

class SummaryCacheTest : public xrtest::PanesTest {
 protected:
  void SetUp() override {
    PanesTest::SetUp();
    cacheHome = store.base() + "cache-home/";
    ::setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
    folder = store.folder("eingang");
    xrtest::write_file(folder + "NoMark", "");
    xrtest::write_file(folder + "SEQ", std::string("\x40\0\0\0", 4));
    for (int n = 1; n <= 34; ++n) store.message(folder, Name(n), Generated(n));
    int n = 100;
    for (const auto& entry : fs::directory_iterator(kFixtures)) {
      std::string source = entry.path().filename().string();
      if (source.rfind("msg_", 0) != 0) continue;
      std::string bytes = xrtest::read_file(entry.path().string());
      store.message(folder, Name(n), n % 2 ? xrtest::with_crlf(bytes) : bytes);
      ++n;
    }
    FillFolderList(selector, &store.session());
    platform::testing::run_until_idle();
  }

  // The folder listed as the message centre lists it, with the cache folder in use.
  Listing list_cached(const std::string& entry = "Mail:eingang") {
    ::setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
    return records_of(entry);
  }
  // The same with no cache: its folder cannot be made, so every file is read.
  Listing list_uncached(const std::string& entry = "Mail:eingang") {
    ::setenv("XDG_CACHE_HOME", "/proc/no-cache-here", 1);
    Listing l = records_of(entry);
    ::setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
    return l;
  }
  Listing records_of(const std::string& entry) {
    list_folder(entry.c_str());
    Listing records;
    LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
      records.emplace_back(reinterpret_cast<const char*>(item(static_cast<int>(i))), sizeof(MessageItem));
    return records;
  }

  // What the cached listing opened of the folder's files, by name.
  std::set<std::string> opened_while(const std::function<void()>& listing, const std::string& watched) {
    int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ::inotify_add_watch(fd, watched.c_str(), IN_OPEN);
    listing();
    std::set<std::string> names;
    alignas(inotify_event) char events[64 * 1024];
    ssize_t n;
    while ((n = ::read(fd, events, sizeof events)) > 0)
      for (char* at = events; at < events + n;) {
        auto* e = reinterpret_cast<inotify_event*>(at);
        if (e->len) names.insert(e->name);
        at += sizeof(inotify_event) + e->len;
      }
    ::close(fd);
    return names;
  }

  // Files written just now are not kept until their change time has settled.
  static void settle() { ::usleep(150 * 1000); }

  void expect_same(const std::string& when, const std::string& entry = "Mail:eingang") {
    Listing cached = list_cached(entry), uncached = list_uncached(entry);
    ASSERT_EQ(cached.size(), uncached.size()) << when;
    for (size_t i = 0; i < cached.size(); ++i) {
      const auto* a = reinterpret_cast<const MessageItem*>(cached[i].data());
      EXPECT_TRUE(cached[i] == uncached[i]) << when << ": " << a->path << " differs from its file";
    }
  }

  std::vector<std::string> cache_files() const {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(cacheHome + "depeschenhaus", ec))
      if (e.path().filename().string().rfind("summaries-", 0) == 0) files.push_back(e.path().string());
    return files;
  }

  std::string cacheHome;
  std::string folder;
};

struct Change {
  const char* what;
  std::function<void()> make;
  std::set<std::string> reread;  // the files the next listing must open
};

TEST_F(SummaryCacheTest, AfterEveryChangeTheCachedListingIsTheListingOfTheFiles) {
  auto path = [this](int n) { return folder + Name(n); };
  const Change changes[] = {
      {"appended to", [&] {
         std::string m = xrtest::read_file(path(3));
         xrtest::write_file(path(3), m + "more body\r\n");
       }, {Name(3)}},
      {"rewritten in place with the same size and time", [&] {
         struct stat st {};
         ::stat(path(4).c_str(), &st);
         std::string m = xrtest::read_file(path(4));
         m.replace(m.find("Rundspruch"), 10, "Neuigkeit!");
         int fd = ::open(path(4).c_str(), O_WRONLY);
         ASSERT_EQ(::pwrite(fd, m.data(), m.size(), 0), static_cast<ssize_t>(m.size()));
         ::close(fd);
         struct timespec times[2] = {st.st_atim, st.st_mtim};
         ::utimensat(AT_FDCWD, path(4).c_str(), times, 0);
       }, {Name(4)}},
      {"renamed over", [&] {
         xrtest::write_file(folder + "incoming", Generated(2));
         ::rename((folder + "incoming").c_str(), path(5).c_str());
       }, {Name(5)}},
      {"deleted", [&] { ::unlink(path(6).c_str()); }, {}},
      {"added", [&] { xrtest::write_file(path(40), Generated(40)); }, {Name(40)}},
      {"touched", [&] { ::utimensat(AT_FDCWD, path(7).c_str(), nullptr, 0); }, {Name(7)}},
      // The new name and the old one: the link moves the old one's change time too.
      {"linked under a second name", [&] { ::link(path(8).c_str(), path(41).c_str()); },
       {Name(8), Name(41)}},
      // The file it names lies in another folder, where the listing's reading of it shows.
      {"replaced by a link to a message elsewhere", [&] {
         std::string other = store.folder("archiv") + "00000001";
         xrtest::write_file(other, Generated(9) + "Subject: changed\r\n");
         ::unlink(path(9).c_str());
         ::symlink(other.c_str(), path(9).c_str());
       }, {}},
  };
  settle();
  expect_same("before the cache");
  ASSERT_EQ(cache_files().size(), 1u) << "the first listing writes the cache";
  EXPECT_EQ(xrtest::mode_of(cache_files()[0]), 0600u);
  size_t messages = static_cast<size_t>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  EXPECT_LE(fs::file_size(cache_files()[0]), 200 + messages * CacheEntryLimit);
  EXPECT_LE(CacheEntryLimit, 500u) << "a few hundred bytes a message at most";
  EXPECT_EQ(opened_while([&] { list_cached(); }, folder), std::set<std::string>{}) << "nothing changed";
  for (const Change& c : changes) {
    c.make();
    EXPECT_EQ(opened_while([&] { list_cached(); }, folder), c.reread) << c.what << ": the files read";
    expect_same(c.what);
    // Once settled the changed file is kept, and read no more.
    settle();
    list_cached();
    EXPECT_EQ(opened_while([&] { list_cached(); }, folder), std::set<std::string>{}) << c.what << ", settled";
    expect_same(std::string(c.what) + ", settled");
  }
}

// The message centre's own commands: a copy, a move within the file system and across
// (a copy and a deletion), and a deletion; both folders list as their files.
TEST_F(SummaryCacheTest, CopyMoveAndDeleteKeepBothFoldersListingsTrue) {
  std::string target = store.folder("archiv");
  store.message(target, Name(1), Generated(20));
  xrtest::write_file(target + "SEQ", std::string("\x02\0\0\0", 4));
  xrtest::write_file(target + "NoMark", "");  // listing it twice must not mark a message between
  FillFolderList(selector, &store.session());
  platform::testing::run_until_idle();
  settle();
  list_cached("Mail:archiv");
  list_cached();
  EXPECT_EQ(StoreMessage((folder + Name(10)).c_str(), target.c_str(), FALSE).kind, OutcomeDone);
  EXPECT_EQ(StoreMessage((folder + Name(11)).c_str(), target.c_str(), TRUE).kind, OutcomeDone);
  platform::testing::fail_file_step(platform::testing::FileStep::rename, 1, ERROR_NOT_SAME_DEVICE);
  EXPECT_EQ(StoreMessage((folder + Name(12)).c_str(), target.c_str(), TRUE).kind, OutcomeDone);
  platform::testing::clear_write_faults();
  EXPECT_EQ(DeleteMessageFile((folder + Name(14)).c_str()).kind, OutcomeDone);
  expect_same("the source folder");
  expect_same("the target folder", "Mail:archiv");
  settle();
  expect_same("the source folder, settled");
  expect_same("the target folder, settled", "Mail:archiv");
}

// A link stays as it was while the file it names changes: a linked message is read at
// every listing, never taken from the cache.
TEST_F(SummaryCacheTest, ALinkedMessageIsReadAtEveryListing) {
  std::string target = store.folder("archiv") + "00000001";
  xrtest::write_file(target, "Subject: first words\r\n\r\n");
  ::unlink((folder + Name(2)).c_str());
  ::symlink(target.c_str(), (folder + Name(2)).c_str());
  settle();
  expect_same("linked");
  list_cached();
  std::set<std::string> read = opened_while([&] { list_cached(); }, store.root() + "archiv");
  EXPECT_EQ(read, std::set<std::string>{"00000001"});
  // The same size and time, other words: only reading the file can show them.
  struct stat st {};
  ::stat(target.c_str(), &st);
  xrtest::write_file(target, "Subject: other words\r\n\r\n");
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  ::utimensat(AT_FDCWD, target.c_str(), times, 0);
  settle();
  expect_same("the file it names rewritten");
  for (const std::string& r : list_cached())
    if (std::string(reinterpret_cast<const MessageItem*>(r.data())->path) == folder + Name(2)) {
      EXPECT_STREQ(reinterpret_cast<const MessageItem*>(r.data())->subject, "other words");
    }
}

TEST_F(SummaryCacheTest, AFolderMovedToAnotherPathIsListedAsItsFiles) {
  settle();
  expect_same("before");
  fs::rename(store.root() + "eingang", store.root() + "umgezogen");
  store.folder("eingang");  // a new, empty folder at the old path
  xrtest::write_file(store.root() + "eingang/00000001", "Subject: new folder\r\n\r\n");
  FillFolderList(selector, &store.session());
  platform::testing::run_until_idle();
  settle();
  expect_same("the moved folder", "Mail:umgezogen");
  expect_same("the new folder at the old path");
}

TEST_F(SummaryCacheTest, ADamagedOrCutCacheIsNeverBelieved) {
  // A small folder, so that every byte of its cache can be damaged in turn.
  fs::remove_all(folder);
  folder = store.folder("eingang");
  xrtest::write_file(folder + "NoMark", "");
  for (int n : {1, 5, 11, 13}) store.message(folder, Name(n), Generated(n));
  settle();
  Listing truth = list_uncached();
  list_cached();
  ASSERT_EQ(cache_files().size(), 1u);
  const std::string cache = cache_files()[0];
  const std::string good = xrtest::read_file(cache);
  ASSERT_GT(good.size(), 100u);
  // A cache that says something else for every message, with a correct checksum, would
  // be believed: the damage must not get past the check.
  for (size_t at = 0; at < good.size(); ++at) {
    for (char flip : {'\x01', '\x80'}) {
      std::string bad = good;
      bad[at] = static_cast<char>(bad[at] ^ flip);
      xrtest::write_file(cache, bad);
      ASSERT_EQ(list_cached(), truth) << "byte " << at << " damaged";
    }
    xrtest::write_file(cache, good.substr(0, at));
    ASSERT_EQ(list_cached(), truth) << "cut after " << at << " bytes";
  }
  // A damaged cache is made anew.
  EXPECT_EQ(xrtest::read_file(cache), good);
}

TEST_F(SummaryCacheTest, ACacheOfAnotherVersionIsIgnoredAndMadeAnew) {
  settle();
  Listing truth = list_uncached();
  list_cached();
  const std::string cache = cache_files()[0];
  std::string other = xrtest::read_file(cache);
  // Version 2, with a checksum that fits it: read by a later program, it would be whole.
  other[8] = 2;
  other.resize(other.size() - 8);
  // Its entries claim other subjects for the same files.
  size_t subject = other.find("Rundspruch");
  ASSERT_NE(subject, std::string::npos);
  other.replace(subject, 10, "Falschmeld");
  CacheChecksum sum;
  sum.add(reinterpret_cast<const BYTE*>(other.data()), other.size());
  for (int i = 0; i < 8; ++i) other.push_back(static_cast<char>(sum.value() >> (8 * i)));
  xrtest::write_file(cache, other);
  EXPECT_EQ(list_cached(), truth);
  std::string now = xrtest::read_file(cache);
  EXPECT_EQ(now[8], 1) << "the cache is made anew in this version";
}

// The cache folder belongs to the user and is read-only (0555): the listing goes on as
// without a cache for what changed, takes the rest from the cache, and writes nothing.
// As root nothing is read-only, so the listing runs as the user "nobody".
TEST_F(SummaryCacheTest, AReadOnlyCacheFolderIsReadAndNotWritten) {
  // Everything the other user needs to reach, from the temporary folder down; a change of
  // mode is a change of the file, so this comes before the cache is made.
  for (fs::path p = store.base(); p != p.root_path(); p = p.parent_path()) {
    if (p.string().size() <= fs::temp_directory_path().string().size()) break;
    ::chmod(p.c_str(), 0755);
  }
  ::chmod(store.root().c_str(), 0755);
  ::chmod(folder.c_str(), 0755);
  for (const auto& e : fs::directory_iterator(folder)) ::chmod(e.path().c_str(), 0644);
  settle();
  list_cached();
  const std::string cacheFolder = cacheHome + "depeschenhaus";
  const std::string cache = cache_files()[0];
  const std::string before = xrtest::read_file(cache);
  xrtest::write_file(folder + Name(40), Generated(40));
  xrtest::write_file(folder + Name(3), Generated(3) + "appended\r\n");
  ::chmod((folder + Name(40)).c_str(), 0644);
  settle();
  Listing changed = list_uncached();
  for (const std::string& p : {cacheHome, cacheFolder, cache}) ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0) << p;
  ::chmod(cacheHome.c_str(), 0755);
  ::chmod(cacheFolder.c_str(), 0555);
  ::chmod(cache.c_str(), 0600);
  xrtest::ChildEnd end = xrtest::run_in_child([&] {
    if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) return false;
    bool same = false;
    std::set<std::string> opened = opened_while([&] { same = list_cached() == changed; }, folder);
    bool right = opened == std::set<std::string>{Name(3), Name(40)};
    if (!same) std::fprintf(stderr, "the other user's listing differs\n");
    for (const std::string& o : opened)
      if (!right) std::fprintf(stderr, "read %s\n", o.c_str());
    return same && right;
  });
  EXPECT_EQ(end, xrtest::ChildEnd::finished) << "the other user's listing";
  EXPECT_EQ(xrtest::read_file(cache), before);
  EXPECT_EQ(xrtest::folder_entries(cacheFolder), fs::path(cache).filename().string());
}

// A listing that dies at any step of writing its cache (each block's write, halfway
// through one, the rename): the cache is the old one or the new one, whole, at most one
// temporary file is left, which a later sweep removes, and the listings after are right.
TEST_F(SummaryCacheTest, ACrashWhileTheCacheIsWrittenLeavesTheOldCacheOrTheNew) {
  for (int n = 200; n < 1700; ++n) store.message(folder, Name(n), Generated(n % 40 + 1));
  settle();
  list_cached();
  const std::string cacheFolder = cacheHome + "depeschenhaus/";
  const std::string cache = cache_files()[0];
  const std::string old = xrtest::read_file(cache);
  xrtest::write_file(folder + Name(5000), Generated(5));
  settle();
  Listing truth = list_uncached();
  list_cached();
  const std::string fresh = xrtest::read_file(cache);
  ASSERT_NE(fresh, old);
  ASSERT_GT(fresh.size(), 3u * 65536) << "several blocks to die between";
  int deaths = 0;
  for (bool halfway : {false, true}) {
    for (int step = 1; step < 1000; ++step) {
      xrtest::write_file(cache, old);
      xrtest::ChildEnd end = xrtest::run_in_child([&] {
        platform::testing::clear_write_faults();
        platform::testing::end_process_at_step(step, halfway);
        list_cached();
        return true;
      });
      platform::testing::clear_write_faults();
      std::string when = std::string(halfway ? "halfway through" : "before") + " step " + std::to_string(step);
      ASSERT_NE(end, xrtest::ChildEnd::failed) << when;
      std::string now = xrtest::read_file(cache);
      EXPECT_TRUE(now == old || now == fresh) << when << ": a cache of " << now.size() << " bytes";
      std::vector<std::string> names;
      for (const auto& e : fs::directory_iterator(cacheFolder)) names.push_back(e.path().filename().string());
      EXPECT_LE(names.size(), 2u) << when;
      EXPECT_EQ(list_cached(), truth) << when;
      for (const std::string& name : names)
        if (cacheFolder + name != cache) ::unlink((cacheFolder + name).c_str());
      if (end == xrtest::ChildEnd::finished) break;
      ++deaths;
    }
  }
  EXPECT_GE(deaths, 8) << "the block writes and the rename, before and halfway";
}

// Marking a message read renews its entry: once the marked file has settled, when the list
// is filled next or goes, the marked file is read once more and kept; the listings after
// do not read it.
TEST_F(SummaryCacheTest, MarkingRenewsTheEntryOfTheMarkedMessage) {
  ::unlink((folder + "NoMark").c_str());
  settle();
  list_cached();  // shows and marks the first unread message
  ASSERT_GE(selected(), 0);
  ASSERT_EQ(item(selected())->read, 1);
  std::string name = fs::path(item(selected())->path).filename().string();
  ASSERT_NE(xrtest::read_file(folder + name).find("Status: Read"), std::string::npos);
  settle();
  xrtest::write_file(folder + "NoMark", "");  // the next listings mark nothing
  EXPECT_EQ(opened_while([&] { RenewPendingEntries(); }, folder), std::set<std::string>{name});
  EXPECT_EQ(opened_while([&] { list_cached(); }, folder), std::set<std::string>{}) << "the marked message was read again";
  expect_same("after marking");
}

// The caches of folders that are gone are removed once a week old; a cache of a folder
// that is still there, and files that are not the cache's, are kept whatever their age.
TEST_F(SummaryCacheTest, CachesOfVanishedFoldersAreRemovedAfterAWeek) {
  std::string other = store.folder("alt");
  store.message(other, Name(1), Generated(1));
  settle();
  list_cached("Mail:eingang");
  std::string kept = cache_files()[0];
  FillFolderList(selector, &store.session());
  platform::testing::run_until_idle();
  list_cached("Mail:alt");
  ASSERT_EQ(cache_files().size(), 2u);
  std::string gone = cache_files()[0] == kept ? cache_files()[1] : cache_files()[0];
  fs::remove_all(other);
  const std::string cacheFolder = cacheHome + "depeschenhaus/";
  xrtest::write_file(cacheFolder + "notes.txt", "mine");
  fs::create_directories(cacheFolder + "bench");
  struct timespec old[2] = {{::time(nullptr) - 8 * 86400, 0}, {::time(nullptr) - 8 * 86400, 0}};
  for (const std::string& p : {kept, gone, cacheFolder + "notes.txt"}) ::utimensat(AT_FDCWD, p.c_str(), old, 0);
  // A folder changed: its cache is written, and the folder swept once.
  xrtest::write_file(folder + Name(50), Generated(50));
  settle();
  list_cached("Mail:eingang");
  EXPECT_TRUE(xrtest::file_exists(kept));
  EXPECT_FALSE(xrtest::file_exists(gone));
  EXPECT_TRUE(xrtest::file_exists(cacheFolder + "notes.txt"));
  EXPECT_TRUE(xrtest::file_exists(cacheFolder + "bench"));
}

}  // namespace
