// Real mail that nobody on the project wrote: the messages of Python's email test data
// (tests/fixtures/python-email) as a mail store with CR LF line ends and eight-digit
// names, listed, shown under every combination of the viewer's switches, marked read,
// and held against independent readings of the header rules and of read marking.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/numbers.h"
#include "robust/oracles/document_rules.h"
#include "robust/oracles/marked_file.h"
#include "robust/oracles/summary_rules.h"
#include "store_windows.h"
#include "support/fixtures.h"

namespace {

const std::string kFixtures = XR_SOURCE_DIR "/tests/fixtures/python-email/";

std::vector<std::string> FixtureNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kFixtures)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("msg_", 0) == 0 && entry.path().extension() == ".txt") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string EightDigits(int n) { return std::string(PadLeft(8, '0', NumberToText(n)).view()); }

class PythonEmailTest : public xrtest::StoreWindowsTest {
 protected:
  void SetUp() override {
    StoreWindowsTest::SetUp();
    folder = store.folder("python");
    for (const std::string& name : FixtureNames()) {
      sources.push_back(name);
      originals.push_back(xrtest::with_crlf(xrtest::read_file(kFixtures + name)));
      store.message(folder, EightDigits(static_cast<int>(originals.size())), originals.back());
    }
  }

  std::string path(int index) const { return folder + EightDigits(index + 1); }

  // The list's record against what the header rules give for the file's bytes.
  void expect_summary(int index, const std::string& bytes) {
    const MessageItem* entry = item(index);
    ASSERT_NE(entry, nullptr);
    const oracle::Summary expected = oracle::ExpectedSummary(bytes);
    const std::string& source = sources[static_cast<size_t>(index)];
    EXPECT_EQ(entry->path, path(index)) << source;
    EXPECT_EQ(entry->subject, oracle::AsField(expected.subject)) << source;
    EXPECT_EQ(entry->from, oracle::AsField(expected.from)) << source;
    EXPECT_EQ(entry->date, oracle::AsField(expected.date)) << source;
    EXPECT_EQ(entry->replyTo, oracle::AsField(expected.replyTo)) << source;
    EXPECT_EQ(entry->size, bytes.size()) << source;
  }

  std::string folder;
  std::vector<std::string> sources;    // the fixture file of each message, in list order
  std::vector<std::string> originals;  // its bytes with CR LF line ends
};

TEST_F(PythonEmailTest, EveryMessageIsListedShownUnderEverySwitchAndMarkedWithoutLosingAByte) {
  ASSERT_GE(originals.size(), 40u) << "the fixtures are missing";
  list_folder("python");
  const int n = static_cast<int>(originals.size());
  ASSERT_EQ(count(), n);
  for (int i = 0; i < n; ++i) expect_summary(i, originals[static_cast<size_t>(i)]);

  for (int i = 0; i < n; ++i) {
    for (DWORD flags = 0; flags < 8; ++flags) {
      show_with_flags(i, flags);
      const std::string& source = sources[static_cast<size_t>(i)];
      ASSERT_EQ(selected(), i) << source;
      EXPECT_EQ(oracle::DocumentFault(document(), xrtest::read_file(path(i))), "") << source << " flags " << flags;
      EXPECT_EQ(oracle::PaintEveryPosition(viewer), "") << source << " flags " << flags;
    }
    EXPECT_EQ(item(i)->read, 1) << sources[static_cast<size_t>(i)];
  }

  for (int i = 0; i < n; ++i) {
    const std::string& original = originals[static_cast<size_t>(i)];
    const std::string marked = oracle::ExpectedMarkedFile(original).value_or(original);
    EXPECT_EQ(xrtest::read_file(path(i)), marked) << sources[static_cast<size_t>(i)];
  }
  list_folder("python");
  ASSERT_EQ(count(), n);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(item(i)->read, 1) << sources[static_cast<size_t>(i)];
    expect_summary(i, xrtest::read_file(path(i)));
  }
}

// A few records spelled out by hand, so that the rules and their second reading cannot
// agree on a mistake unseen. Dates are cut to 30 characters before the weekday goes.
TEST_F(PythonEmailTest, SpotChecksOfTheSummaries) {
  struct Row {
    const char* source;
    const char* subject;
    const char* from;
    const char* replyTo;
    const char* date;
  };
  const Row rows[] = {
      {"msg_01.txt", "This is a test message", "bbb@ddd.com (John X. Doe)", "bbb@ddd.com (John X. Doe)",
       " 4 May 2001 14:05:44 -0400"},
      {"msg_07.txt", "Here is your dingus fish", "Barry <barry@digicool.com>", "barry@digicool.com",
       " 20 Apr 2001 19:35:02 -040"},
      {"msg_25.txt",
       "Returned mail: Too many hops 19 (17 max): from <linuxuser-admin@www.linux.org.uk> via [199.164.235.2",
       "Mail Delivery Subsystem <MAILER-DAEMON@zinfandel.lacita.com>", "MAILER-DAEMON@zinfandel.lacita.com",
       " 6 Apr 2001 09:23:06 -0800"},
      {"msg_41.txt", "64423", "Allison Dunlap", "xxx@example.com", " 11 Jul 2004 16:09:27 -030"},
      {"msg_46.txt", "GroupwiseForwardingTest", "Sender", "sender@example.net", " 01 Feb 2010 12:21:16 +010"},
  };
  list_folder("python");
  for (const Row& row : rows) {
    auto at = std::find(sources.begin(), sources.end(), row.source);
    ASSERT_NE(at, sources.end()) << row.source;
    const MessageItem* entry = item(static_cast<int>(at - sources.begin()));
    ASSERT_NE(entry, nullptr) << row.source;
    EXPECT_STREQ(entry->subject, row.subject) << row.source;
    EXPECT_STREQ(entry->from, row.from) << row.source;
    EXPECT_STREQ(entry->replyTo, row.replyTo) << row.source;
    EXPECT_STREQ(entry->date, row.date) << row.source;
  }
}

}  // namespace
