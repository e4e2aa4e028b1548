// The original of a reply or forward: read as the store holds it, quoted, forwarded, and
// the references of a reply; a missing or huge file.
#include <gtest/gtest.h>

#include "editor/editor.h"
#include "support/fixtures.h"

namespace {

// References is folded over two lines, and the fields stand in another order than the forward
// shows them, so both the unfolding and the reordering are seen.
const char Message[] =
    "From: \"Erika Muster\" <erika@x.org>\r\n"
    "To: dl9xr@y.org\r\n"
    "Subject: Treffen\r\n"
    "Date: Mon, 3 Jun 2024 21:15:02 +0200\r\n"
    "Message-ID: <3@x.org>\r\n"
    "References: <1@x.org>\r\n"
    " <2@x.org>\r\n"
    "Status: Read\r\n"
    "\r\n"
    "Hallo,\r\n"
    "\r\n"
    "bis Samstag \xFC" "ber den Berg.\r\n";

// The quote opens with two line ends, which leaves room above it for the answer. An empty line
// becomes ">" without the prefix's blank, so quoting adds no blanks at line ends.
TEST(EditorOriginal, AReplyQuotesTheTextBelowWhoWroteIt) {
  xrtest::TempDir dir;
  xrtest::write_file(dir.file("1"), Message);
  editor::Original o = editor::ReadOriginal(dir.file("1"), 1 << 20);
  ASSERT_TRUE(o.found);
  EXPECT_EQ(editor::QuotedReply(o, "> "),
            "\r\n\r\nAm Mon, 3 Jun 2024 21:15:02 +0200 schrieb \"Erika Muster\" <erika@x.org>:\r\n"
            "> Hallo,\r\n"
            ">\r\n"
            "> bis Samstag \xFC" "ber den Berg.\r\n");
  // The original's own Message-ID goes behind the references it already had, which keeps the
  // thread in order from oldest to newest.
  EXPECT_EQ(editor::ReplyReferences(o), "<1@x.org> <2@x.org> <3@x.org>") << "folded References unfolded";
}

// From, Date, Subject and To are shown in this fixed order, whatever their order in the file.
// Message-ID, References and Status stay out.
TEST(EditorOriginal, AForwardCarriesTheHeaderLinesAndTheTextUnquoted) {
  xrtest::TempDir dir;
  xrtest::write_file(dir.file("1"), Message);
  editor::Original o = editor::ReadOriginal(dir.file("1"), 1 << 20);
  EXPECT_EQ(editor::ForwardedText(o),
            "\r\n-------- Weitergeleitete Nachricht --------\r\n"
            "From: \"Erika Muster\" <erika@x.org>\r\n"
            "Date: Mon, 3 Jun 2024 21:15:02 +0200\r\n"
            "Subject: Treffen\r\n"
            "To: dl9xr@y.org\r\n"
            "\r\n"
            "Hallo,\r\n"
            "\r\n"
            "bis Samstag \xFC" "ber den Berg.\r\n");
}

// Reading a message in the message centre leaves an empty line at the end of its file;
// the quote and the forward end with the text's last line, empty lines inside it kept.
TEST(EditorOriginal, EmptyLinesAtTheEndOfTheTextAreLeftOut) {
  // Only lines with nothing in them are cut from the end. A line of two blanks counts as text and
  // is quoted, while a body of empty lines alone leaves just the introduction.
  const struct {
    const char* body;
    const char* quoted;  // the quote's lines below "Erika schrieb:"
    const char* forwarded;  // the forward's text below the header lines
  } rows[] = {
      {"Hallo\r\n\r\n", "> Hallo\r\n", "Hallo\r\n"},
      {"Hallo\r\n\r\n\r\n\r\n", "> Hallo\r\n", "Hallo\r\n"},
      {"Hallo\r\n\r\nErika\r\n\r\n", "> Hallo\r\n>\r\n> Erika\r\n", "Hallo\r\n\r\nErika\r\n"},
      {"\r\n\r\n", "", ""},
      {"  \r\n\r\n", ">   \r\n", "  \r\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.body);
    xrtest::TempDir dir;
    // The header has no Date, Subject or To. The introduction then drops its "Am ..." part, and
    // the forward leaves out the lines of the absent fields instead of showing them empty.
    xrtest::write_file(dir.file("1"), std::string("From: Erika\r\nStatus: Read\r\n\r\n") + row.body);
    editor::Original o = editor::ReadOriginal(dir.file("1"), 1 << 20);
    EXPECT_EQ(editor::QuotedReply(o, "> "), std::string("\r\n\r\nErika schrieb:\r\n") + row.quoted);
    EXPECT_EQ(editor::ForwardedText(o),
              std::string("\r\n-------- Weitergeleitete Nachricht --------\r\nFrom: Erika\r\n\r\n") + row.forwarded);
  }
}

TEST(EditorOriginal, ReferencesOfAReply) {
  struct Row {
    const char* label;
    // Filled by position, so a member added to or moved within editor::Original shifts the values
    // in the rows below. The second row shows that In-Reply-To serves when there are no
    // references, and that only the identifier in angle brackets is taken from it, not the
    // "(Erika)" behind it.
    editor::Original o;
    const char* references;
  } rows[] = {
      {"none before", {true, false, "", "", "", "", "<3@x>", "", "", ""}, "<3@x>"},
      {"in reply to one", {true, false, "", "", "", "", "<3@x>", "", "<2@x> (Erika)", ""}, "<2@x> <3@x>"},
      {"no identifier of its own", {true, false, "", "", "", "", "", "<1@x>", "", ""}, "<1@x>"},
  };
  for (const Row& row : rows) EXPECT_EQ(editor::ReplyReferences(row.o), row.references) << row.label;
}

TEST(EditorOriginal, MissingHugeAndOddFiles) {
  xrtest::TempDir dir;
  EXPECT_FALSE(editor::ReadOriginal(dir.file("missing"), 1 << 20).found);
  // An original that was not found gives an empty quote, without even the introduction.
  EXPECT_EQ(editor::QuotedReply(editor::ReadOriginal(dir.file("missing"), 1 << 20), "> "), "");
  EXPECT_FALSE(editor::ReadOriginal(dir.path(), 1 << 20).found) << "a folder";

  // Grows to three times the limit of 1 << 20 bytes handed to ReadOriginal, so the body has to be
  // cut.
  std::string big = "Subject: big\r\n\r\n";
  while (big.size() < (3u << 20)) big += "eine Zeile von vielen\r\n";
  xrtest::write_file(dir.file("big"), big);
  editor::Original o = editor::ReadOriginal(dir.file("big"), 1 << 20);
  EXPECT_TRUE(o.found);
  EXPECT_TRUE(o.cut);
  // The two bytes beyond the limit leave room for a CRLF that closes a line cut in the middle.
  EXPECT_LE(o.body.size(), (1u << 20) + 2);
  std::string quoted = editor::QuotedReply(o, "> ");
  // Nine is the length of "> [...]\r\n". The mark for the cut is quoted like a line of the text.
  EXPECT_EQ(quoted.substr(quoted.size() - 9), "> [...]\r\n") << "the cut is shown";

  // The length is given because a plain C string would end at the NUL. All 40 bytes reach the
  // file, and the body comes back with 22: the NUL is kept and both LF ends have become CRLF.
  xrtest::write_file(dir.file("lf"), std::string("Subject: a\nFrom: b\n\nText\nmit NUL \0 drin\n", 40));
  o = editor::ReadOriginal(dir.file("lf"), 1 << 20);
  EXPECT_EQ(o.from, "b");
  EXPECT_EQ(o.body, std::string("Text\r\nmit NUL \0 drin\r\n", 22));
}

}  // namespace
