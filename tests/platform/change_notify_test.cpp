// Change notifications: what another program does in a watched folder reaches the
// registered window as posted messages, in order, with the events and paths
// SHChangeNotification_Lock gives; a loop that waits wakes for them; a burst too long to
// tell one by one comes as one SHCNE_UPDATEDIR; registrations the layer does not offer are
// refused. Item identifier lists hold their path.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/fixtures.h"
#include "support/window_fixture.h"

namespace {

namespace fs = std::filesystem;
using xrtest::Recorder;

// Registers a test window for one folder, lets a child process change that folder, and compares
// the notifications the window received with an expected list. watch() makes the registration,
// elsewhere() runs the changes to their end in the child, and changes() empties the message queue
// and turns the recorded messages into Change values. Since changes() also clears the recorder, a
// second call in the same test reports only what came after the first.
constexpr UINT ChangeMessage = WM_USER + 77;
constexpr LONG Events = SHCNE_CREATE | SHCNE_DELETE | SHCNE_RENAMEITEM | SHCNE_UPDATEITEM | SHCNE_UPDATEDIR |
                        SHCNE_MKDIR | SHCNE_RMDIR;

// One notification in comparable form. An event of -1 stands for a message whose notification
// could not be locked, and an empty path for an item that was not given.
struct Change {
  LONG event;
  std::string first, second;
  bool operator==(const Change&) const = default;
};

// Lets a failed comparison print events and paths; it has to stand in the namespace of Change to
// be found.
std::ostream& operator<<(std::ostream& out, const Change& c) {
  return out << "{" << c.event << " " << c.first << (c.second.empty() ? "" : " -> " + c.second) << "}";
}

// Gives "" both for a null list and for one whose path cannot be had, so an event with a single
// item compares with "" as its second path.
std::string path_of(PCIDLIST_ABSOLUTE pidl) {
  CHAR path[MAX_PATH];
  return pidl && SHGetPathFromIDListA(pidl, path) ? std::string(path) : std::string();
}

class ChangeNotifyTest : public xrtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window = top();
    folder = dir.folder("watched");
    // The folder's name comes with a closing slash, as "other" below shows by appending file names
    // directly. Without it, folder + "/a" has the single slash that the reported paths have.
    folder.pop_back();
  }

  // Registers exactly one entry, not recursive, and returns 0 when the registration is refused.
  // The list is freed right after the call, so a registration has to work without the caller's
  // copy.
  ULONG watch(const std::string& path, LONG events = Events, int sources = SHCNRF_InterruptLevel | SHCNRF_NewDelivery) {
    PIDLIST_ABSOLUTE pidl = ILCreateFromPathA(path.c_str());
    SHChangeNotifyEntry entry{pidl, FALSE};
    ULONG id = SHChangeNotifyRegister(window, sources, events, ChangeMessage, 1, &entry);
    ILFree(pidl);
    return id;
  }

  // What another process does, in a child that has ended before the test goes on.
  void elsewhere(const std::function<void()>& work) {
    // The assertion leaves only this helper when the child fails; the calling test goes on.
    ASSERT_EQ(xrtest::run_in_child([&] {
                work();
                return true;
              }),
              xrtest::ChildEnd::finished);
  }

  // The notifications posted so far, each locked, read and unlocked.
  std::vector<Change> changes() {
    // Posted messages reach the recorder only once they are dispatched, so the queue is run dry
    // before the log is read.
    platform::testing::run_until_idle();
    std::vector<Change> seen;
    for (const xrtest::Recorded& r : Recorder::log()) {
      if (r.msg != ChangeMessage) continue;
      PIDLIST_ABSOLUTE* items = nullptr;
      LONG event = 0;
      // The message carries the notification's handle in wParam and the process id in lParam; the
      // lock gives access to the items and the event.
      HANDLE lock = SHChangeNotification_Lock(reinterpret_cast<HANDLE>(r.wp), static_cast<DWORD>(r.lp), &items, &event);
      if (!lock) {
        // Keeps a failed lock visible as an entry instead of dropping the message.
        seen.push_back({-1, "", ""});
        continue;
      }
      // The paths are copied out before the unlock, since the items are lent only as long as the
      // lock is held.
      seen.push_back({event, path_of(items[0]), path_of(items[1])});
      SHChangeNotification_Unlock(lock);
    }
    Recorder::clear();
    return seen;
  }

  xrtest::TempDir dir;
  HWND window = nullptr;
  std::string folder;
};

// Writing a new file is told as a creation and then an update. Renaming c over b gives one rename
// and no deletion of the b it replaces, so the later SHCNE_DELETE is that of the former c.
TEST_F(ChangeNotifyTest, AnotherProgramsChangesArriveInOrder) {
  ASSERT_NE(watch(folder), 0u);
  std::string a = folder + "/a", b = folder + "/b", sub = folder + "/sub";
  elsewhere([&] {
    xrtest::write_file(a, "first");
    fs::rename(a, b);
    xrtest::write_file(folder + "/c", "x");
    fs::rename(folder + "/c", b);  // replaces b
    fs::remove(b);
    fs::create_directory(sub);
    fs::remove(sub);
  });
  EXPECT_EQ(changes(), (std::vector<Change>{
                           {SHCNE_CREATE, a, ""},
                           {SHCNE_UPDATEITEM, a, ""},
                           {SHCNE_RENAMEITEM, a, b},
                           {SHCNE_CREATE, folder + "/c", ""},
                           {SHCNE_UPDATEITEM, folder + "/c", ""},
                           {SHCNE_RENAMEITEM, folder + "/c", b},
                           {SHCNE_DELETE, b, ""},
                           {SHCNE_MKDIR, sub, ""},
                           {SHCNE_RMDIR, sub, ""},
                       }));
}

// A move across the folder's edge has only one end inside it, so it cannot be told as a rename.
// The file is written outside, in the unwatched folder.
TEST_F(ChangeNotifyTest, OnlyTheEventsAskedForArriveAndMovesInAndOutAreCreationsAndDeletions) {
  std::string other = dir.folder("other");
  ASSERT_NE(watch(folder, SHCNE_CREATE | SHCNE_DELETE), 0u);
  elsewhere([&] {
    xrtest::write_file(other + "in", "x");
    fs::rename(other + "in", folder + "/in");
    fs::rename(folder + "/in", other + "out");
  });
  EXPECT_EQ(changes(), (std::vector<Change>{{SHCNE_CREATE, folder + "/in", ""}, {SHCNE_DELETE, folder + "/in", ""}}));
}

// The loop of the application waits; the change of another process, a moment later,
// wakes it with the notification.
TEST_F(ChangeNotifyTest, AWaitingLoopWakesForAChange) {
  ASSERT_NE(watch(folder), 0u);
  int child = xrtest::start_child([&] {
    ::usleep(200 * 1000);
    xrtest::write_file(folder + "/late", "x");
    return true;
  });
  // Clears away what the window's creation left in the queue while the child still sleeps for its
  // 200 ms; otherwise GetMessageA could return with an older message.
  platform::testing::run_until_idle();
  MSG msg;
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0)) << "nothing else is waiting: the loop waits for the change";
  EXPECT_EQ(msg.message, ChangeMessage);
  EXPECT_EQ(msg.hwnd, window);
  // GetMessageA took the message out of the queue; dispatching it brings it to the recorder, where
  // changes() finds it.
  DispatchMessageA(&msg);
  EXPECT_EQ(xrtest::wait_child(child), xrtest::ChildEnd::finished);
  std::vector<Change> seen = changes();
  ASSERT_FALSE(seen.empty());
  // Only the first entry is fixed, as the file's update may follow it.
  EXPECT_EQ(seen[0], (Change{SHCNE_CREATE, folder + "/late", ""}));
}

TEST_F(ChangeNotifyTest, ABurstTooLongToTellOneByOneComesAsOneUpdateOfTheFolder) {
  ASSERT_NE(watch(folder, SHCNE_CREATE | SHCNE_UPDATEDIR), 0u);
  elsewhere([&] {
    // The files are only created, never written, and all 5000 exist before this process handles a
    // message again.
    for (int i = 0; i < 5000; ++i) ::close(::open((folder + "/" + std::to_string(i)).c_str(), O_CREAT | O_WRONLY, 0600));
  });
  std::vector<Change> seen = changes();
  // Some creations still come singly before the one SHCNE_UPDATEDIR, which has to be the last
  // entry and to stand for the rest.
  ASSERT_GT(seen.size(), 1u);
  EXPECT_LT(seen.size(), 5000u);
  EXPECT_EQ(seen.back(), (Change{SHCNE_UPDATEDIR, folder, ""}));
  elsewhere([&] { xrtest::write_file(folder + "/after", "x"); });
  EXPECT_EQ(changes(), (std::vector<Change>{{SHCNE_CREATE, folder + "/after", ""}}))
      << "once the update is taken, changes come one by one again";
}

TEST_F(ChangeNotifyTest, AfterDeregisteringNothingArrivesAndWaitingNotificationsAreGone) {
  ULONG id = watch(folder);
  ASSERT_NE(id, 0u);
  elsewhere([&] { xrtest::write_file(folder + "/a", "x"); });
  // Brings the messages to the window while the registration still lives, without locking them;
  // their locks are tried only after it has ended.
  platform::testing::run_until_idle();
  EXPECT_TRUE(SHChangeNotifyDeregister(id));
  EXPECT_FALSE(SHChangeNotifyDeregister(id));
  std::vector<Change> gone = changes();
  ASSERT_FALSE(gone.empty());
  for (const Change& c : gone) EXPECT_EQ(c.event, -1) << "a notification of an ended registration cannot be locked";
  elsewhere([&] { xrtest::write_file(folder + "/b", "x"); });
  EXPECT_TRUE(changes().empty());
}

TEST_F(ChangeNotifyTest, TheWatchedFolderGoing) {
  ASSERT_NE(watch(folder), 0u);
  // Contents and folder go in one call, so the folder's own removal is the last event.
  elsewhere([&] { fs::remove_all(folder); });
  std::vector<Change> seen = changes();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), (Change{SHCNE_RMDIR, folder, ""}));
}

// Each call differs in one point from the registration that watch() makes. The folder is removed
// only before the last call, because the earlier ones would otherwise be refused for its absence
// and prove nothing.
TEST_F(ChangeNotifyTest, RegistrationsTheLayerDoesNotOfferAreRefused) {
  PIDLIST_ABSOLUTE pidl = ILCreateFromPathA(folder.c_str());
  SHChangeNotifyEntry entry{pidl, FALSE}, recursive{pidl, TRUE};
  SHChangeNotifyEntry two[2] = {entry, entry};
  const int sources = SHCNRF_InterruptLevel | SHCNRF_NewDelivery;
  EXPECT_EQ(SHChangeNotifyRegister(window, SHCNRF_InterruptLevel, Events, ChangeMessage, 1, &entry), 0u)
      << "the old delivery";
  EXPECT_EQ(SHChangeNotifyRegister(window, sources, Events, ChangeMessage, 1, &recursive), 0u);
  EXPECT_EQ(SHChangeNotifyRegister(window, sources, Events, ChangeMessage, 2, two), 0u);
  EXPECT_EQ(SHChangeNotifyRegister(nullptr, sources, Events, ChangeMessage, 1, &entry), 0u);
  fs::remove_all(folder);
  EXPECT_EQ(SHChangeNotifyRegister(window, sources, Events, ChangeMessage, 1, &entry), 0u) << "a folder that is gone";
  ILFree(pidl);
}

TEST_F(ChangeNotifyTest, ItemListsHoldTheirPath) {
  PIDLIST_ABSOLUTE pidl = ILCreateFromPathA(folder.c_str());
  ASSERT_NE(pidl, nullptr);
  EXPECT_EQ(path_of(pidl), folder);
  ILFree(pidl);
  EXPECT_EQ(ILCreateFromPathA((folder + "/missing").c_str()), nullptr);
  // Adds short names until the path has at least MAX_PATH + 10 characters, so that the whole path
  // is too long but no single name is.
  std::string deep = folder;
  while (deep.size() < MAX_PATH + 10) deep += "/verschachtelt";
  fs::create_directories(deep);
  PIDLIST_ABSOLUTE long_one = ILCreateFromPathA(deep.c_str());
  ASSERT_NE(long_one, nullptr);
  CHAR path[MAX_PATH];
  // The call takes no buffer size and must assume MAX_PATH characters, so a longer path has to
  // fail rather than overrun the buffer.
  EXPECT_FALSE(SHGetPathFromIDListA(long_one, path)) << "a path longer than MAX_PATH does not fit";
  ILFree(long_one);
}

}  // namespace
