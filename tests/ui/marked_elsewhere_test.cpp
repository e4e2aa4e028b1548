// Messages that another session or another program marked after this session listed
// them: the listing still shows them unread, and selecting them must not give them a
// second status line; the header read at that moment decides.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/vocabulary.h"
#include "support/centre/centre_fixture.h"

namespace t = platform::testing;
using xrtest::CentreTest;

namespace {

std::string unread(int n) { return "From: a@b\r\nSubject: number " + std::to_string(n) + "\r\n\r\nText\r\n"; }
std::string marked(int n) {
  return "From: a@b\r\nSubject: number " + std::to_string(n) + "\r\nStatus: Read\r\n\r\nText\r\n\r\n";
}

size_t count_of(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class MarkedElsewhere : public CentreTest {
 protected:
  static constexpr int kMessages = 6;
  std::string path(int n) const {
    char name[16];
    std::snprintf(name, sizeof name, "%08d", n);
    return message_path("eingang", name);
  }
};

TEST_F(MarkedElsewhere, AMessageMarkedMeanwhileIsLeftAsItIs) {
  struct Row {
    const char* label;
    std::function<void()> markMeanwhile;
    std::function<std::string(int)> expected;  // the file of message n afterwards (2 and on)
  } rows[] = {
      // A second xr-host on the same store: it lists the folder, shows and marks the
      // first unread message (2) and every one below it.
      {"a second xr-host session",
       [this] {
         std::string keys;
         for (int n = 3; n <= kMessages; ++n) keys += "Ctrl+Down ";
         EXPECT_EQ(run_second_session(keys), 0);
         for (int n = 2; n <= kMessages; ++n) EXPECT_EQ(xrtest::read_file(path(n)), marked(n)) << "by the second session";
       },
       [](int n) { return marked(n); }},
      // A mail program of its own kind, which writes its own read mark into the header.
      {"another program",
       [this] {
         for (int n = 2; n <= kMessages; ++n)
           xrtest::write_file(path(n), "From: a@b\r\nStatus: RO\r\nSubject: number " + std::to_string(n) +
                                                "\r\n\r\nText\r\n");
       },
       [](int n) { return "From: a@b\r\nStatus: RO\r\nSubject: number " + std::to_string(n) + "\r\n\r\nText\r\n"; }},
  };
  for (const Row& row : rows) {
    std::filesystem::remove_all(mail);
    std::filesystem::remove(dir.file("xr.ini"));
    for (int n = 1; n <= kMessages; ++n) message("eingang", path(n).substr(path(n).rfind('/') + 1), unread(n));
    std::vector<int> read;
    std::vector<std::function<void()>> steps{[&] { row.markMeanwhile(); }};
    for (int n = 2; n <= kMessages; ++n) steps.push_back([] { t::press(VK_DOWN, t::ctrl); });
    steps.push_back([&] {
      for (int i = 0; i < kMessages; ++i) {
        LRESULT data = SendMessageA(session()->messageList, LB_GETITEMDATA, i, 0);
        read.push_back(data == LB_ERR ? -1 : reinterpret_cast<const MessageItem*>(data)->read);
      }
    });
    run(steps);
    EXPECT_EQ(xrtest::read_file(path(1)), marked(1)) << row.label << ": this session's first message";
    for (int n = 2; n <= kMessages; ++n) {
      std::string now = xrtest::read_file(path(n));
      EXPECT_EQ(now, row.expected(n)) << row.label << ", message " << n;
      EXPECT_EQ(count_of(now, "Status: R"), 1u) << row.label << ", message " << n;
    }
    EXPECT_EQ(read, std::vector<int>(kMessages, 1)) << row.label << ": every entry shows read";
  }
}

}  // namespace
