// The list follows the folder it shows: while the message centre runs, other programs
// deliver (xr-host --deliver), remove and change messages in the folder, and after each
// the list's rows, its selection and the rows on the screen, and the viewer's message and
// scroll position are as a user expects: new messages in their sorted place and unread,
// gone ones gone, changed ones changed, nothing marked, the message read kept in view.
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/centre/centre_fixture.h"
#include "support/child_process.h"
#include "viewer/document.h"

namespace t = platform::testing;
namespace fs = std::filesystem;
using xrtest::CentreTest;

namespace {

std::string numbered(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "%08d", n);
  return name;
}

std::string mail_text(const std::string& subject, bool read, int body_lines = 3) {
  std::string m = "From: dl1abc@db0xyz\r\nSubject: " + subject + "\r\n" + (read ? "Status: Read\r\n" : "") + "\r\n";
  for (int i = 0; i < body_lines; ++i) m += "Zeile " + std::to_string(i) + "\r\n";
  return m;
}

double now_seconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

class FollowTest : public CentreTest {
 protected:
  void SetUp() override {
    CentreTest::SetUp();
    profile("xr.ini", "[XR]\r\nD=Mail:Eingang\r\n");
    for (int n = 10; n <= 40; ++n) message("Eingang", numbered(n), mail_text("Nummer " + std::to_string(n), n != 35 && n != 40, n == 35 ? 200 : 3));
    // The next delivery is given number 5: it sorts before every other entry.
    message("Eingang", "SEQ", std::string("\x05\0\0\0", 4));
    folder = mail + "Eingang/";
  }

  // Another program's change, in a process of its own.
  void elsewhere(const std::function<void()>& work) {
    ASSERT_EQ(xrtest::run_in_child([&] {
                work();
                return true;
              }),
              xrtest::ChildEnd::finished);
  }

  struct View {
    std::vector<std::string> rows;  // file names, "*" before an unread one
    std::string selected;           // the selected entry's file name; "" for none
    int top = -1;                   // the first row on the screen
    std::string first_shown;        // the file name in that row
    const CHAR* text = nullptr;     // the viewer's text: the same pointer while nothing is reloaded
    int scroll = -1;
  };

  std::string name_of(const MessageItem* item) const { return item ? fs::path(item->path).filename().string() : ""; }

  View view() const {
    View v;
    HWND list = session()->messageList;
    for (int i = 0; i < list_count(); ++i) {
      const auto* item = reinterpret_cast<const MessageItem*>(SendMessageA(list, LB_GETITEMDATA, i, 0));
      v.rows.push_back((item->read ? "" : "*") + name_of(item));
    }
    int sel = list_selection();
    if (sel >= 0) v.selected = name_of(reinterpret_cast<const MessageItem*>(SendMessageA(list, LB_GETITEMDATA, sel, 0)));
    v.top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
    if (v.top < static_cast<int>(v.rows.size())) v.first_shown = v.rows[static_cast<size_t>(v.top)];
    const auto* document = reinterpret_cast<const ViewerDocument*>(GetWindowLongPtrA(session()->viewer, GWLP_USERDATA));
    v.text = document ? document->text : nullptr;
    v.scroll = GetScrollPos(session()->viewer, SB_VERT);
    return v;
  }

  std::vector<std::string> rows_on_disk() const {
    std::vector<std::string> rows;
    for (const auto& e : fs::directory_iterator(folder)) {
      std::string name = e.path().filename().string();
      if (name == "SEQ" || name.starts_with("kvt")) continue;
      std::string text = xrtest::read_file(e.path());
      rows.push_back((text.find("\r\nStatus: Read\r\n") == std::string::npos ? "*" : "") + name);
    }
    std::sort(rows.begin(), rows.end(), [](const std::string& a, const std::string& b) {
      return a.substr(a[0] == '*') < b.substr(b[0] == '*');
    });
    return rows;
  }

  std::string folder;
};

TEST_F(FollowTest, DeliveriesRemovalsAndChangesOfOtherProgramsShowWhileTheMessageIsRead) {
  View start, delivered, removed_above, changed, removed_shown;
  run({
      // The first unread, 00000035, is shown and marked; the viewer is scrolled down into it,
      // and the list so far that it does not start at its top.
      [] {},
      [&] { t::wheel(session()->viewer, POINT{50, 50}, -3); },
      [&] { SendMessageA(session()->messageList, LB_SETTOPINDEX, 10, 0); },
      [&] { start = view(); },
      [&] { deliver("From dl2xyz@db0abc Mon Jan  1 10:00:00 2024\nSubject: Neu\n\nZeile 0\nZeile 1\nZeile 2\n"); },
      [&] { delivered = view(); },
      [&] { elsewhere([&] { fs::remove(folder + "00000012"); }); },
      [&] { removed_above = view(); },
      [&] {
        elsewhere([&] {  // rewritten as a well-behaved program does: a new file renamed over it
          xrtest::write_file(folder + "tmp.20", mail_text("Nummer 20, berichtigt", false));
          fs::rename(folder + "tmp.20", folder + "00000020");
        });
      },
      [&] { changed = view(); },
      [&] { elsewhere([&] { fs::rename(folder + "00000035", mail + "00000035.elsewhere"); }); },
      [&] { removed_shown = view(); },
  });

  ASSERT_EQ(start.selected, "00000035");
  ASSERT_GT(start.scroll, 0);
  ASSERT_EQ(start.top, 10);
  ASSERT_NE(start.text, nullptr);

  std::vector<std::string> rows = start.rows;
  rows.insert(rows.begin(), "*00000005");
  EXPECT_EQ(delivered.rows, rows) << "the new message in its sorted place, unread";
  EXPECT_EQ(delivered.selected, "00000035");
  EXPECT_EQ(delivered.top, 11);
  EXPECT_EQ(delivered.first_shown, start.first_shown) << "the rows on the screen stay";
  EXPECT_EQ(delivered.text, start.text) << "the viewer keeps its message";
  EXPECT_EQ(delivered.scroll, start.scroll);
  EXPECT_EQ(xrtest::read_file(folder + "00000005"),
            "X-Envelope-From: dl2xyz@db0abc\r\nSubject: Neu\r\n\r\nZeile 0\r\nZeile 1\r\nZeile 2\r\n")
      << "nothing is marked";

  rows.erase(std::find(rows.begin(), rows.end(), "00000012"));
  EXPECT_EQ(removed_above.rows, rows);
  EXPECT_EQ(removed_above.selected, "00000035");
  EXPECT_EQ(removed_above.first_shown, start.first_shown);
  EXPECT_EQ(removed_above.text, start.text);
  EXPECT_EQ(removed_above.scroll, start.scroll);

  *std::find(rows.begin(), rows.end(), "00000020") = "*00000020";
  EXPECT_EQ(changed.rows, rows) << "the changed message as it is now: unread";
  EXPECT_EQ(changed.selected, "00000035");
  EXPECT_EQ(changed.text, start.text);

  rows.erase(std::find(rows.begin(), rows.end(), "00000035"));
  EXPECT_EQ(removed_shown.rows, rows);
  EXPECT_EQ(removed_shown.selected, "") << "no other message is selected in its place";
  EXPECT_EQ(removed_shown.text, start.text) << "the text read stays in the viewer";
  EXPECT_EQ(removed_shown.scroll, start.scroll);
  EXPECT_EQ(rows_on_disk(), rows) << "the list is the folder; nothing else was marked";
}

// The loop waits with nothing to do; a delivery a moment later shows within a second of
// its end, and a burst of deliveries at once shows whole.
TEST_F(FollowTest, ADeliveryShowsWithinASecondAndABurstShowsWhole) {
  std::string finished = dir.file("finished");
  double shown_at = -1;
  std::vector<std::string> burst_rows, disk_rows;
  auto wait_for = [](const std::function<bool()>& done) {
    double until = now_seconds() + 5;
    while (!done() && now_seconds() < until) {
      t::run_until_idle();
      ::usleep(2000);
    }
  };
  int background = -1;
  run({
      [&] {
        background = xrtest::start_child([&] {
          ::usleep(300 * 1000);
          deliver(mail_text("Später", false));
          xrtest::write_file(finished, std::to_string(now_seconds()));
          return true;
        });
      },
      [&] {
        wait_for([&] { return list_count() == 32; });
        if (list_count() == 32) shown_at = now_seconds();
      },
      [&] {
        std::vector<int> runs;
        for (int i = 0; i < 40; ++i) runs.push_back(xrtest::start_child([&, i] {
          deliver(mail_text("Welle " + std::to_string(i), false));
          return true;
        }));
        for (int r : runs) xrtest::wait_child(r);
        wait_for([&] { return list_count() == 72; });
        burst_rows = view().rows;
        disk_rows = rows_on_disk();
      },
  });
  EXPECT_EQ(xrtest::wait_child(background), xrtest::ChildEnd::finished);
  ASSERT_GE(shown_at, 0) << "the delivery was not shown";
  // The entry may even show before the delivering program has ended.
  EXPECT_LT(shown_at - std::stod(xrtest::read_file(finished)), 1.0);
  EXPECT_EQ(burst_rows.size(), 72u);
  EXPECT_EQ(burst_rows, disk_rows);
}

// More changes at once than the layer tells one by one: the list compares the whole
// folder and ends up as the folder is.
TEST_F(FollowTest, ThousandsOfChangesAtOnceLeaveTheListAsTheFolderIs) {
  std::vector<std::string> rows, disk;
  run({
      [&] {
        elsewhere([&] {
          for (int n = 1000; n < 6000; ++n) xrtest::write_file(folder + numbered(n), mail_text("viele", n % 2));
          for (int n = 10; n < 20; ++n) fs::remove(folder + numbered(n));
        });
      },
      [&] {
        rows = view().rows;
        disk = rows_on_disk();
      },
  });
  EXPECT_EQ(rows.size(), 5021u);
  EXPECT_EQ(rows, disk);
}

}  // namespace
