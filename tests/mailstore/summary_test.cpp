// ReadSummary: which header lines fill which field, the sender rule, the end of the
// header, the size, and files that are broken or are no files.
#include <string>

#include <gtest/gtest.h>

#include "mailstore/summary.h"
#include "support/centre/store_fixture.h"

namespace {

using namespace std::string_literals;

// The size is left out here because `check` compares it separately. Texts are std::string, so that
// equality compares their contents.
struct Summary {
  std::string subject, from, replyTo, date;
  int read;
};

bool operator==(const Summary& a, const Summary& b) {
  return a.subject == b.subject && a.from == b.from && a.replyTo == b.replyTo && a.date == b.date &&
         a.read == b.read;
}

// GoogleTest finds this operator through the argument's namespace and prints both summaries when a
// comparison fails; without it the output would be raw bytes.
std::ostream& operator<<(std::ostream& out, const Summary& s) {
  return out << "{subject '" << s.subject << "', from '" << s.from << "', replyTo '" << s.replyTo << "', date '"
             << s.date << "', read " << s.read << "}";
}

// The values are matched to the members by position. Four of them are texts, so swapping two would
// still compile and would put a text under the wrong field.
Summary summary_of(const MessageItem& item) {
  return {item.subject, item.from, item.replyTo, item.date, item.read};
}

struct HeaderCase {
  const char* label;
  // A std::string with its own length lets a case hold a NUL inside the file's bytes.
  std::string bytes;
  Summary expected;
};

class ReadSummaryTest : public testing::Test {
 protected:
  xrtest::MailStore store;
  std::string folder = store.folder("priv");

  // Each case is written under the same name and read into a new item, so no field can carry over
  // from the case before. A failed ReadSummary leaves this function at once and skips the
  // remaining cases, while a wrong field is reported and the loop goes on.
  void check(const HeaderCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const HeaderCase& c = cases[i];
      MessageItem item = xrtest::item_for(store.message(folder, "00000001", c.bytes));
      ASSERT_TRUE(ReadSummary(&item)) << c.label;
      EXPECT_EQ(summary_of(item), c.expected) << c.label;
      // The size counts the whole file, body and cut-off text included. The case with a line of
      // 300 expects 9 + 300 + 2 + 14 = 325 bytes, although its subject keeps 100 letters.
      EXPECT_EQ(item.size, c.bytes.size()) << c.label;
    }
  }
};

TEST_F(ReadSummaryTest, HeaderLinesFillTheirFields) {
  // One letter over the limit and exactly the limit. The parentheses are needed: with braces the
  // two values would be taken as a list of two characters.
  const std::string long101(101, 'l'), long100(100, 'l');
  // A date is first cut to 30 characters and then loses everything up to its first comma. "Mon, 3
  // Mar 2025 10:00:00 +0100" is exactly 30 long, so it keeps its end and begins with the blank
  // after the comma. With 30 digits before the comma, the cut removes the comma and the digits
  // stay whole.
  const HeaderCase cases[] = {
      {"subject", "Subject: Hallo\r\n\r\nbody\r\n", {"Hallo", "", "", "", 0}},
      {"any case", "sUBJECT: a\r\nfROM: b\r\nrEPLY-tO: c\r\ndATE: d\r\nsTATUS: RO\r\n", {"a", "b", "c", "d", 1}},
      {"no blank after the colon", "Subject:x\r\nFrom:y\r\nDate:z\r\n", {"", "", "", "", 0}},
      {"nothing after the blank", "Subject: \r\nFrom: \r\nReply-To: \r\nDate: \r\n", {"", "", "", "", 0}},
      {"a blank is a text", "Subject:  \r\n", {" ", "", "", "", 0}},
      {"first subject counts", "Subject: one\r\nSubject: two\r\n", {"one", "", "", "", 0}},
      {"first reply-to counts", "Reply-To: r1\r\nReply-To: r2\r\nFrom: f\r\n", {"", "f", "r1", "", 0}},
      {"first date counts", "Date: 1 Jan\r\nDate: 2 Feb\r\n", {"", "", "", "1 Jan", 0}},
      {"weekday and comma go", "Date: Mon, 3 Mar 2025 10:00:00 +0100\r\n", {"", "", "", " 3 Mar 2025 10:00:00 +0100", 0}},
      {"date cut to 30 before the comma is looked for",
       "Date: 123456789012345678901234567890, x\r\n", {"", "", "", "123456789012345678901234567890", 0}},
      {"only the first comma", "Date: a,b,c\r\n", {"", "", "", "b,c", 0}},
      {"Status: Read", "Status: Read\r\n", {"", "", "", "", 1}},
      {"Status: RO", "Status: RO\r\n", {"", "", "", "", 1}},
      {"Status: R alone", "Status: R\r\n", {"", "", "", "", 0}},
      {"Status: O", "Status: O\r\n", {"", "", "", "", 0}},
      {"texts cut at 100", "Subject: " + long101 + "\r\nReply-To: " + long101 + "\r\n", {long100, "", long100, "", 0}},
      {"header ends at the first empty line", "Subject: s\r\n\r\nFrom: body\r\nStatus: Read\r\n", {"s", "", "", "", 0}},
      {"no empty line: every line counts", "Subject: s\r\nX: y\r\nStatus: Read", {"s", "", "", "", 1}},
      {"last line without a line end", "From: f", {"", "f", "f", "", 0}},
      {"bare CR line ends", "Subject: s\rFrom: f\r\rDate: body\r", {"s", "f", "f", "", 0}},
      {"line feeds only: one line", "Subject: s\nFrom: f\nStatus: Read\n", {"sFrom: fStatus: Read", "", "", "", 0}},
      {"empty file", "", {"", "", "", "", 0}},
      {"starts with an empty line", "\r\nSubject: s\r\n", {"", "", "", "", 0}},
      {"NUL ends a field's text", "Subject: a\0b\r\n"s, {"a", "", "", "", 0}},
      {"a line of 300 is cut at 255", "Subject: " + std::string(300, 'x') + "\r\nStatus: Read\r\n",
       {std::string(100, 'x'), "", "", "", 1}},
      {"a later line of an over-long one is not its own line", std::string(254, 'z') + "Status: Read\r\n",
       {"", "", "", "", 0}},
  };
  // CR ends a line and LF is dropped, which is why a file with line feeds alone becomes one long
  // subject. In the last case 254 letters and a NUL would fill a buffer of 255, so "Status: Read"
  // starts just where a second read of the same line could begin; `read` must stay 0.
  check(cases, std::size(cases));
}

// The display name is the text between two quotes, or else the whole line's text. The address is
// what follows the opening angle bracket, up to the closing one if there is one, or else again the
// whole text.
TEST_F(ReadSummaryTest, SenderRule) {
  // With two sender lines, `from` keeps the first text that is not empty, while the address
  // follows the last line: a@x then b@y gives "a@x" and "b@y". A Reply-To line beats both, whether
  // it stands before or after the sender.
  const HeaderCase cases[] = {
      {"display name in quotes", "From: \"Erika Muster\" <erika.muster>\r\n",
       {"", "Erika Muster", "erika.muster", "", 0}},
      {"address with a comment", "From: erika.muster (Erika)\r\n",
       {"", "erika.muster (Erika)", "erika.muster (Erika)", "", 0}},
      {"one quote only", "From: \"Erika <e@x>\r\n", {"", "Erika <e@x>", "e@x", "", 0}},
      {"angle address without quotes", "From: Erika <e@x> more\r\n", {"", "Erika <e@x> more", "e@x", "", 0}},
      {"no closing angle", "From: Erika <e@x\r\n", {"", "Erika <e@x", "e@x", "", 0}},
      {"reply-to wins over the sender", "From: \"E\" <e@x>\r\nReply-To: r@y\r\n", {"", "E", "r@y", "", 0}},
      {"last sender line gives the address", "From: a@x\r\nFrom: b@y\r\n", {"", "a@x", "b@y", "", 0}},
      {"empty display name: the next sender line names it", "From: \"\" <a@x>\r\nFrom: b@y\r\n",
       {"", "b@y", "b@y", "", 0}},
      {"sender line after the subject", "Subject: s\r\nFrom: f\r\n", {"s", "f", "f", "", 0}},
  };
  check(cases, std::size(cases));
}

TEST_F(ReadSummaryTest, FilesThatCannotBeOpenedFail) {
  // One path is a directory and the other does not exist. Both must fail, unlike the empty file
  // above, which is read successfully and gives empty fields.
  store.folder("priv/00000002");
  const std::string paths[] = {folder + "00000002", folder + "00000003"};
  for (const std::string& path : paths) {
    MessageItem item = xrtest::item_for(path);
    EXPECT_FALSE(ReadSummary(&item)) << path;
  }
}

}  // namespace
