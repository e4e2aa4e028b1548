// The new message's bytes: header values beyond ASCII as encoded words, folding, line
// ends, 8bit or quoted-printable, and the fields of a reply.
#include <gtest/gtest.h>

#include "editor/editor.h"

namespace {

using editor::Draft;

// Each row goes through one of two encoders and the result must match byte for byte. Only the
// words that hold bytes beyond ASCII are encoded, so "aus" stays readable between two encoded
// words. Two such words side by side share one encoded word with the blank written as "_", because
// a mail reader drops the white space between neighbouring encoded words.
TEST(EditorMessage, HeaderValuesPassEveryServer) {
  struct Row {
    const char* label;
    bool addresses;
    // Both are windows-1252 bytes. Literals such as "\xDF" "e" have to stay split: a hex escape
    // takes in every hex digit that follows, so an "e" or "b" directly behind it would become part
    // of the number.
    std::string value, header;
  } rows[] = {
      {"plain subject", false, "Fieldday am Wochenende", "Fieldday am Wochenende"},
      {"umlauts in a subject", false, "Gr\xFC\xDF" "e aus K\xF6ln", "=?windows-1252?Q?Gr=FC=DFe?= aus =?windows-1252?Q?K=F6ln?="},
      {"two words beyond ASCII keep their blank", false, "\xC4rger \xFC" "ber", "=?windows-1252?Q?=C4rger_=FCber?="},
      {"a line break cannot start a field", false, "x\r\nBcc: a@b", "x Bcc: a@b"},
      {"marks that mean something in a word", false, "\xE9t\xE9 a=b?_c", "=?windows-1252?Q?=E9t=E9?= a=b?_c"},
      {"plain address", true, "dk4kb@db0ohr.ampr.org", "dk4kb@db0ohr.ampr.org"},
      {"display name beyond ASCII", true, "J\xF6rg M\xFCller <jm@x.org>", "=?windows-1252?Q?J=F6rg_M=FCller?= <jm@x.org>"},
      {"quoted display name", true, "\"M\xFCller, J\xF6rg\" <jm@x.org>", "=?windows-1252?Q?M=FCller=2C_J=F6rg?= <jm@x.org>"},
      {"two mailboxes, a comma in quotes", true, "\"A, B\" <a@x>, c@y", "\"A, B\" <a@x>, c@y"},
  };
  for (const Row& row : rows) {
    std::string got = row.addresses ? editor::EncodeAddressList(row.value, 2) : editor::EncodeUnstructured(row.value, 7);
    EXPECT_EQ(got, row.header) << row.label;
  }
}

// Every line of a header stays within 78 characters where it can be folded, and an
// encoded word within 75.
TEST(EditorMessage, LongValuesAreFolded) {
  // Eleven bytes thirty times over. "W\xF6rter" becomes an encoded word of 27 characters, so with
  // " und " each round takes about 32 and the whole needs far more than one line of 78.
  std::string subject;
  for (int i = 0; i < 30; ++i) subject += "W\xF6rter und ";
  std::string header = "Subject: " + editor::EncodeUnstructured(subject, 7);
  size_t start = 0, lines = 0;
  while (start < header.size()) {
    // The value carries no line end of its own, so the last line is closed by the end of the
    // string. The step of two at the loop's end then goes beyond the size and ends the walk.
    size_t end = header.find("\r\n", start);
    if (end == std::string::npos) end = header.size();
    EXPECT_LE(end - start, 78u) << header.substr(start, end - start);
    if (lines++ > 0) {
      EXPECT_EQ(header[start], ' ') << "a continuation line starts with a blank";
    }
    start = end + 2;
  }
  EXPECT_GT(lines, 5u);
  // Offset 9 is the length of "Subject: ", so the first word follows the field name directly and
  // no fold comes before it.
  EXPECT_EQ(header.find("=?windows-1252?Q?W=F6rter?= und"), 9u);
}

TEST(EditorMessage, TheWholeMessageInTheStoresForm) {
  Draft d;
  d.from = "Erika M\xFCster <erika@x.org>";
  d.to = "dk4kb@db0ohr.ampr.org";
  d.subject = "Re: Treffen";
  // One line end of each kind, LF, CR and CRLF, and none after "vierte". All come out as CRLF, the
  // pair counts as one end and not two, and the last line gets the end it lacks.
  d.text = "Gr\xFC\xDF" "e\nzweite\rdritte\r\nvierte";
  d.inReplyTo = "<1@x>";
  d.references = "<0@x> <1@x>";
  // Date and identifier are passed in, which makes the whole message predictable and lets it be
  // compared as one string, the order of the fields included.
  std::string m = editor::ComposeMessage(d, "Sat, 02 Jan 2027 19:05:04 +0100", "<id@x>");
  EXPECT_EQ(m,
            "From: =?windows-1252?Q?Erika_M=FCster?= <erika@x.org>\r\n"
            "To: dk4kb@db0ohr.ampr.org\r\n"
            "Subject: Re: Treffen\r\n"
            "Date: Sat, 02 Jan 2027 19:05:04 +0100\r\n"
            "Message-ID: <id@x>\r\n"
            "In-Reply-To: <1@x>\r\n"
            "References: <0@x> <1@x>\r\n"
            "MIME-Version: 1.0\r\n"
            "Content-Type: text/plain; charset=windows-1252\r\n"
            "Content-Transfer-Encoding: 8bit\r\n"
            "Status: Read\r\n"
            "\r\n"
            "Gr\xFC\xDF" "e\r\nzweite\r\ndritte\r\nvierte\r\n");
}

TEST(EditorMessage, ALineTooLongFor8bitIsQuotedPrintable) {
  Draft d;
  d.from = "a@b";
  d.to = "c@d";
  // The 1200 letters without a break exceed the 998 characters SMTP allows on a line, so 8bit
  // cannot carry them. The first line has the two characters quoted-printable must also escape,
  // "=" and a blank before the line end.
  d.text = "kurz = gut \r\n" + std::string(1200, 'x') + "\xE4\r\n";
  std::string m = editor::ComposeMessage(d, "date", "<id@x>");
  EXPECT_NE(m.find("Content-Transfer-Encoding: quoted-printable\r\n"), std::string::npos);
  std::string body = m.substr(m.find("\r\n\r\n") + 4);
  EXPECT_EQ(body.substr(0, 17), "kurz =3D gut=20\r\n") << "'=' and a blank at the end are encoded";
  size_t start = 0;
  std::string decoded;
  while (start < body.size()) {
    size_t end = body.find("\r\n", start);
    std::string line = body.substr(start, end - start);
    EXPECT_LE(line.size(), 76u);
    // A literal "=" is written as "=3D", so one that ends a line can only be a soft break. Such
    // lines are joined without a line end. The escapes themselves are left as they are, which is
    // why the expected text still has "=3D", "=20" and "=E4".
    bool soft = !line.empty() && line.back() == '=';
    decoded += soft ? line.substr(0, line.size() - 1) : line + "\n";
    start = end + 2;
  }
  EXPECT_EQ(decoded, "kurz =3D gut=20\n" + std::string(1200, 'x') + "=E4\n");
}

TEST(EditorMessage, DateAndIdentifier) {
  std::string date = editor::DateNow();
  // "Sat, 02 Jan 2027 19:05:04 +0100"
  ASSERT_EQ(date.size(), 31u) << date;
  EXPECT_EQ(date.substr(3, 2), ", ");
  // The sign of the time zone stands behind the 26 characters of weekday, date and time. The size
  // was asserted before, so the index is within the string.
  EXPECT_TRUE(date[26] == '+' || date[26] == '-') << date;
  // Both identifiers are taken one right after the other, so a clock in whole seconds would not be
  // enough to tell them apart.
  std::string a = editor::NewMessageId(), b = editor::NewMessageId();
  EXPECT_NE(a, b);
  EXPECT_EQ(a.front(), '<');
  EXPECT_EQ(a.back(), '>');
  EXPECT_NE(a.find('@'), std::string::npos);
}

}  // namespace

namespace {

// Of a run of prefixes of the same kind only the last stays, in its own spelling: "Re: RE:
// re:Fieldday" loses two and keeps "re:Fieldday". A change of kind ends the run, so "Fwd: Re:
// Treffen" keeps both, and "Reise" is no prefix because no colon follows its "Re".
TEST(EditorRequest, AnAnswerToAnAnswerSaysReOnce) {
  struct Row {
    const char* request;
    const char* subject;
  } rows[] = {
      {"Re: Re: Fieldday", "Re: Fieldday"},
      {"Re: RE: re:Fieldday", "re:Fieldday"},
      {"Fwd: Fwd: Treffen", "Fwd: Treffen"},
      {"Fwd: Re: Treffen", "Fwd: Re: Treffen"},
      {"Re: Fwd: Treffen", "Re: Fwd: Treffen"},
      {"Re: Reise", "Re: Reise"},
      {"Re: ", "Re: "},
      {"", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(editor::WithOneReplyPrefix(row.request), row.subject) << row.request;
}

}  // namespace
