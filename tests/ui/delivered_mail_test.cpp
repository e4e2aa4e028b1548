// Mail from the internet, delivered by xr-host while its folder is shown, is listed like a
// message written in Windows-1252 into the store: by the list that follows the folder, by
// a listing of its own and by a listing from the summary cache.
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/centre/centre_fixture.h"

namespace t = platform::testing;
namespace fs = std::filesystem;
using xrtest::CentreTest;

namespace {

const char* const kFromTheInternet =
    "From: =?UTF-8?Q?J=C3=B6rg_M=C3=BCller?= <dl1abc@db0xyz>\n"
    "Reply-To: =?iso-8859-1?q?B=FCro?= <buero@db0xyz>\n"
    "Subject: =?UTF-8?B?R3LDvMOfZSBhdXMgTcO8bmNoZW4=?=\n"
    "Date: Mon, 03 Feb 2025 10:00:00 +0100\n"
    "MIME-Version: 1.0\n"
    "Content-Type: text/plain; charset=UTF-8\n"
    "Content-Transfer-Encoding: quoted-printable\n"
    "\n"
    "K=C3=A4se\n";

const char* const kByHand =
    "From: J\xF6rg M\xFCller <dl1abc@db0xyz>\r\n"
    "Reply-To: B\xFCro <buero@db0xyz>\r\n"
    "Subject: Gr\xFC\xDF" "e aus M\xFCnchen\r\n"
    "Date: Mon, 03 Feb 2025 10:00:00 +0100\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: text/plain; charset=windows-1252\r\n"
    "Content-Transfer-Encoding: 8bit\r\n"
    "\r\n"
    "K\xE4se\r\n";

double now_seconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// What the list holds of an entry: its file's name, whether it is read, its summary.
std::string entry_text(const MessageItem* item) {
  return fs::path(item->path).filename().string() + (item->read ? " read | " : " unread | ") + item->subject +
         " | " + item->from + " | " + item->replyTo + " | " + item->date;
}

class DeliveredMail : public CentreTest {
 protected:
  void SetUp() override {
    CentreTest::SetUp();
    profile("xr.ini", "[XR]\r\nD=Mail:Eingang\r\n");
    message("Eingang", "00000001", std::string("From: a\r\nSubject: gelesen\r\nStatus: Read\r\n\r\nx\r\n"));
    message("Eingang", "00000002", kByHand);
    message("Eingang", "SEQ", std::string("\x03\0\0\0", 4));
    message("Archiv", "00000001", "Subject: alt\r\nStatus: Read\r\n\r\nx\r\n");
  }

  std::vector<std::string> entries() const {
    std::vector<std::string> rows;
    for (int i = 0; i < list_count(); ++i)
      rows.push_back(entry_text(
          reinterpret_cast<const MessageItem*>(SendMessageA(session()->messageList, LB_GETITEMDATA, i, 0))));
    return rows;
  }

  void wait_for_entries(size_t n) {
    double until = now_seconds() + 5;
    while (static_cast<size_t>(list_count()) != n && now_seconds() < until) {
      t::run_until_idle();
      ::usleep(2000);
    }
  }
};

std::string count_in_cache(const std::string& bytes) {
  const char* home = std::getenv("XDG_CACHE_HOME");
  size_t n = 0;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(std::string(home ? home : "") + "/depeschenhaus", ec)) {
    if (!e.is_regular_file()) continue;
    std::string text = xrtest::read_file(e.path());
    for (size_t at = text.find(bytes); at != std::string::npos; at = text.find(bytes, at + 1)) ++n;
  }
  return std::to_string(n);
}

TEST_F(DeliveredMail, IsListedLikeAMessageWrittenInWindows1252) {
  std::vector<std::string> followed, listed, cached;
  run({
      [&] { deliver(kFromTheInternet); },
      [&] {
        wait_for_entries(3);
        followed = entries();
        t::press(VK_DOWN, t::shift);  // Archiv
      },
      [&] { t::press(VK_UP, t::shift); },  // Eingang again: listed anew, the cache written
      [&] {
        listed = entries();
        // Once the files' states are older than the cache's margin, the next listing takes
        // the summaries from the cache.
        ::usleep(300 * 1000);
        t::press(VK_DOWN, t::shift);
      },
      [&] { t::press(VK_UP, t::shift); },
      [&] { cached = entries(); },
  });
  ASSERT_EQ(followed.size(), 3u);
  // The first entry is read, so the list showed the second (the one by hand) and marked it.
  std::string by_hand = followed[1].substr(followed[1].find(" | "));
  EXPECT_TRUE(by_hand.starts_with(" | Gr\xFC\xDF" "e aus M\xFCnchen | J\xF6rg M\xFCller <dl1abc@db0xyz> | B\xFCro"))
      << by_hand;
  EXPECT_EQ(followed[2], "00000003 unread" + by_hand) << "the delivered message, as the list follows its folder";
  // Listed anew, the delivered message is the first unread one, so it is shown and marked.
  std::vector<std::string> relisted = followed;
  relisted[2] = "00000003 read" + by_hand;
  EXPECT_EQ(listed, relisted);
  EXPECT_EQ(cached, relisted);
  EXPECT_EQ(count_in_cache("Gr\xFC\xDF" "e aus M\xFCnchen"), "2") << "both summaries kept in the cache";
}

}  // namespace
