// Inputs the fuzz targets found faults with, kept as literals and replayed the way their
// target runs them, against the same oracles and against the values the finding names.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "common/vocabulary.h"
#include "mailstore/summary.h"
#include "robust/oracles/document_rules.h"
#include "robust/oracles/summary_rules.h"
#include "store_windows.h"
#include "support/centre/store_fixture.h"

namespace {

using namespace std::string_literals;

struct SummaryFinding {
  const char* label;
  std::string bytes;
  const char* subject;
  const char* from;
  const char* replyTo;
};

// A text that begins with a NUL byte is a text: the line that filled it counts as the
// first one, though the field shows nothing.
TEST(FuzzFindings, SummaryTextsThatBeginWithANulCountAsFilled) {
  const SummaryFinding rows[] = {
      {"sender", "From: \0\x01\xFF\r\nFrom: a\x02\r\n\r\n"s, "", "", "a\x02"},
      {"subject", "Subject: \0n\r\nSubject: second\r\n\r\n"s, "", "", ""},
      {"reply-to", "Reply-To: \0r\r\nFrom: <sender>\r\nReply-To: second\r\n\r\n"s, "", "<sender>", ""},
      {"the found input",
       "Subject: no empty linerrrrrrrrrDate: rrrrrrrSubject: \0n\0\0\0\0\0\0\0\0ul\r\nFrom: \0\x01\xFF\r\n\x9F\r\n\0\0"
       "\r\nrrrrrrrrrrrr\r\nFrom: a\x02\x02\r\nDate: Tue, 4 Feb"s,
       "no empty linerrrrrrrrrDate: rrrrrrrSubject: ", "", "a\x02\x02"},
  };
  xrtest::MailStore store;
  const std::string folder = store.folder("priv");
  for (const SummaryFinding& row : rows) {
    MessageItem item = xrtest::item_for(store.message(folder, "00000001", row.bytes));
    ASSERT_TRUE(ReadSummary(&item)) << row.label;
    EXPECT_STREQ(item.subject, row.subject) << row.label;
    EXPECT_STREQ(item.from, row.from) << row.label;
    EXPECT_STREQ(item.replyTo, row.replyTo) << row.label;
    oracle::Summary expected = oracle::ExpectedSummary(row.bytes);
    EXPECT_EQ(item.subject, oracle::AsField(expected.subject)) << row.label;
    EXPECT_EQ(item.from, oracle::AsField(expected.from)) << row.label;
    EXPECT_EQ(item.replyTo, oracle::AsField(expected.replyTo)) << row.label;
    EXPECT_EQ(item.date, oracle::AsField(expected.date)) << row.label;
  }
}

// In a pane this small, showing the vertical bar narrows the text so much that the
// wrapped lines fit again, and hiding it widens it so that they do not: each layout's
// change of the bar asked for another layout, without end.
using ViewerFindings = xrtest::StoreWindowsTest;

TEST_F(ViewerFindings, ALayoutThatShowsOrHidesTheBarDoesNotAskForLayoutsWithoutEnd) {
  const std::string message = "\xFF \t   \t ";
  const std::string path = store.message(store.folder("priv"), "00000001", message);
  SendMessageA(viewer, XRM_REPLACEVIEWFLAGS, 0, HideHeader);
  MoveWindow(viewer, 0, 0, 41, 2, TRUE);
  SendMessageA(viewer, XRM_SHOWMESSAGE, 0, reinterpret_cast<LPARAM>(path.c_str()));
  EXPECT_EQ(oracle::DocumentFault(document(), message), "");
  EXPECT_EQ(oracle::PaintEveryPosition(viewer), "");
}

}  // namespace
