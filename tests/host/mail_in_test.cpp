// What delivery and import make of a message's bytes: line ends, the envelope line, and
// the status line of a message the source says was read.
#include <string>

#include <gtest/gtest.h>

#include "mail_in.h"

namespace {

using namespace std::string_literals;
using xrhost::holds_message;
using xrhost::marked_read;
using xrhost::normalised_message;
using xrhost::reads_as_read;

// CR, LF and CR LF each count as one line end, with CR LF matched first: "a\r\r\nb\n\rc" has two
// between a and b, and two between b and c. A missing line end at the end is not made up. Only a
// "From " at the very start is an envelope line, and without a sender it goes without leaving a
// header.
TEST(MailIn, LineEndsBecomeCrLfAndTheEnvelopeLineAHeader) {
  struct Row {
    const char* label;
    // The row with NUL bytes needs the s suffix on its literals; a plain literal would end at the
    // first NUL.
    std::string raw, stored;
  } rows[] = {
      {"LF", "Subject: a\n\nb\n", "Subject: a\r\n\r\nb\r\n"},
      {"CR LF stays", "Subject: a\r\n\r\nb\r\n", "Subject: a\r\n\r\nb\r\n"},
      {"a bare CR", "Subject: a\r\rb", "Subject: a\r\n\r\nb"},
      {"mixed, and CR CR LF is a bare CR and a CR LF", "a\r\r\nb\n\rc", "a\r\n\r\nb\r\n\r\nc"},
      {"no line end at the end", "Subject: a\n\nlast", "Subject: a\r\n\r\nlast"},
      {"the envelope line", "From dl1abc@db0xyz.ampr.org  Mon Jan  1 10:00:00 2024\nSubject: a\n\nb\n",
       "X-Envelope-From: dl1abc@db0xyz.ampr.org\r\nSubject: a\r\n\r\nb\r\n"},
      {"an envelope line with CR LF", "From a@b Mon Jan  1 10:00:00 2024\r\nSubject: a\r\n",
       "X-Envelope-From: a@b\r\nSubject: a\r\n"},
      {"an envelope line without a sender", "From \nSubject: a\n", "Subject: a\r\n"},
      {"a header From: is no envelope line", "From: a@b\n\nx\n", "From: a@b\r\n\r\nx\r\n"},
      {"a later From line stays", "Subject: a\n\nFrom b Mon\n", "Subject: a\r\n\r\nFrom b Mon\r\n"},
      {"NUL bytes and other bytes stay", "Subject: \xE4\0x\n\n\0\xFF\n"s, "Subject: \xE4\0x\r\n\r\n\0\xFF\r\n"s},
      {"a line of 100,000 bytes", "Subject: " + std::string(100000, 'x') + "\n",
       "Subject: " + std::string(100000, 'x') + "\r\n"},
  };
  for (const Row& row : rows) EXPECT_EQ(normalised_message(row.raw), row.stored) << row.label;
}

// What counts is whether any byte follows the envelope line. One more line end is enough, as it
// makes a message with an empty header.
TEST(MailIn, AnInputOfNothingButAnEnvelopeLineHoldsNoMessage) {
  EXPECT_FALSE(holds_message(""));
  EXPECT_FALSE(holds_message("From a@b Mon Jan  1 10:00:00 2024\n"));
  EXPECT_FALSE(holds_message("From a@b Mon Jan  1 10:00:00 2024"));
  EXPECT_TRUE(holds_message("\n"));
  EXPECT_TRUE(holds_message("From a@b Mon Jan  1 10:00:00 2024\n\n"));
  EXPECT_TRUE(holds_message("x"));
}

// A header that no empty line ends is closed first: "Subject: a" gets its CR LF, then the status
// line, then the empty line.
TEST(MailIn, MarkingReadAddsTheStatusLineAtTheHeadersEnd) {
  struct Row {
    const char* label;
    std::string message, marked;
  } rows[] = {
      {"a header and a body", "Subject: a\r\n\r\nbody\r\n", "Subject: a\r\nStatus: Read\r\n\r\nbody\r\n"},
      {"an empty header", "\r\nbody\r\n", "Status: Read\r\n\r\nbody\r\n"},
      {"all header", "Subject: a\r\n", "Subject: a\r\nStatus: Read\r\n\r\n"},
      {"all header, no last line end", "Subject: a", "Subject: a\r\nStatus: Read\r\n\r\n"},
      {"nothing at all", "", "Status: Read\r\n\r\n"},
      {"read already", "Status: RO\r\n\r\nb\r\n", "Status: RO\r\n\r\nb\r\n"},
      {"read already, another case", "status: read\r\n\r\nb\r\n", "status: read\r\n\r\nb\r\n"},
      {"Status: O is unread", "Status: O\r\n\r\nb\r\n", "Status: O\r\nStatus: Read\r\n\r\nb\r\n"},
      {"Status: R alone is unread", "Status: R\r\n\r\nb\r\n", "Status: R\r\nStatus: Read\r\n\r\nb\r\n"},
      {"a status line in the body does not count", "Subject: a\r\n\r\nStatus: Read\r\n",
       "Subject: a\r\nStatus: Read\r\n\r\nStatus: Read\r\n"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(marked_read(row.message), row.marked) << row.label;
    // Holds for the "Status: O" and "Status: R" rows as well, where the old line stays in front of
    // the new one: a status line that does not mean read must not end the search.
    EXPECT_TRUE(reads_as_read(marked_read(row.message))) << row.label;
  }
}

}  // namespace
