// Whole messages into the store's character set: which parts and fields change and how,
// and that everything else stays byte for byte, whatever the structure's faults.
#include <gtest/gtest.h>

#include <string>

#include "mime_message.h"
#include "mime_store_charset.h"
#include "support/fixtures.h"

namespace {

using xrhost::to_store_charset;

// One row of the tables below. Both texts are written with plain \n line ends and go through
// xrtest::with_crlf in check, so a row that needs a bare CR or LF in its text has to carry it
// inside an encoded body.
struct Case {
  const char* what;
  std::string message;
  std::string expected;  // empty: the message stays as it came
};

// Runs one row twice: the first conversion is compared with the expected text, then the result is
// fed back in and has to come out the same. Both are EXPECT checks, so a failing row is reported
// by its `what` text and the rest of the table still runs.
void check(const Case& c) {
  std::string message = xrtest::with_crlf(c.message);
  std::string stored = to_store_charset(message);
  // An empty `expected` is replaced by the CRLF form of the input, not by the raw table text,
  // since the converter was given that form. A row can therefore not ask for an empty result.
  EXPECT_EQ(stored, c.expected.empty() ? message : xrtest::with_crlf(c.expected)) << c.what;
  // Converting again changes nothing: the result is in the store's form.
  EXPECT_EQ(to_store_charset(stored), stored) << c.what << " (again)";
}

// The rows that change come first, then those that must stay. A refusal concerns the whole body:
// one character without a place, one broken escape such as =G1 or one NUL leaves the part's fields
// and its encoded text as they were, even where the ä beside it could be converted. In the row
// with a line that is no field, the subject stays encoded too, although it would decode on its
// own.
TEST(StoreCharset, SinglePartMessages) {
  // In the first row =C3=BC is U+00FC and becomes the byte FC, =E2=82=AC is U+20AC and becomes 80,
  // and the soft break in "M=C3=BCn=" joins the two lines. The base64 row decodes to eins LF zwei
  // CR drei LF, and each of the three line ends comes out as CRLF. The long line has 1000 + 10 + 1
  // = 1011 bytes once decoded, over the 998 that 8bit allows, hence binary. A literal such as
  // "\xDF" "e" is split because the hex escape would otherwise take the e as another digit.
  const Case cases[] = {
      {"quoted-printable UTF-8, other parameters kept",
       "Subject: x\nMIME-Version: 1.0\nContent-Type: text/plain; charset=\"UTF-8\"; format=flowed\n"
       "Content-Transfer-Encoding: quoted-printable\n\nGr=C3=BC=C3=9Fe aus M=C3=BCn=\nchen =E2=82=AC\n",
       "Subject: x\nMIME-Version: 1.0\nContent-Type: text/plain; charset=windows-1252; format=flowed\n"
       "Content-Transfer-Encoding: 8bit\n\nGr\xFC\xDF" "e aus M\xFCnchen \x80\n"},
      {"base64 with line feeds alone and a bare CR",
       "Content-Type: text/plain; charset=iso-8859-1\nContent-Transfer-Encoding: base64\n\nZWlucwp6d2VpDWRyZWkK\n",
       "Content-Type: text/plain; charset=windows-1252\nContent-Transfer-Encoding: 8bit\n\neins\nzwei\ndrei\n"},
      {"8bit UTF-8; the encoding field written where it was missing",
       "Content-Type: text/plain;\n charset=utf-8\nX-After: 1\n\nK\xC3\xA4se\n",
       "Content-Type: text/plain; charset=windows-1252\nContent-Transfer-Encoding: 8bit\nX-After: 1\n\nK\xE4se\n"},
      {"text/html keeps its type",
       "Content-Type: text/html; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\n<p>=C3=A4</p>\n",
       "Content-Type: text/html; charset=windows-1252\nContent-Transfer-Encoding: 8bit\n\n<p>\xE4</p>\n"},
      {"no Content-Type: US-ASCII quoted-printable",
       "MIME-Version: 1.0\nContent-Transfer-Encoding: quoted-printable\n\na=3Db\n",
       "MIME-Version: 1.0\nContent-Transfer-Encoding: 8bit\nContent-Type: text/plain; charset=windows-1252\n\na=b\n"},
      {"a line longer than 998 bytes once decoded: binary",
       "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\n" +
           std::string(1000, 'a') + "=\n" + std::string(10, 'b') + "=C3=A4\n",
       "Content-Type: text/plain; charset=windows-1252\nContent-Transfer-Encoding: binary\n\n" +
           std::string(1000, 'a') + std::string(10, 'b') + "\xE4\n"},
      {"the subject decoded, the body without MIME taken as it is",
       "Subject: =?utf-8?q?Gr=C3=BC=C3=9Fe?=\n =?utf-8?q?_aus_K=C3=B6ln?=\nFrom: a@x\n\nraw \xE4 and =C3=A4\n",
       "Subject: Gr\xFC\xDF" "e aus K\xF6ln\nFrom: a@x\n\nraw \xE4 and =C3=A4\n"},
      {"a header without a line end at the text's end", "Subject: =?utf-8?q?K=C3=A4se?=", "Subject: K\xE4se"},
      {"already Windows-1252", "Content-Type: text/plain; charset=windows-1252\n\nK\xE4se \x80\n", ""},
      {"pure ASCII that needs nothing", "Content-Type: text/plain; charset=utf-8\n\nplain\n", ""},
      {"a character Windows-1252 lacks",
       "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\n=C3=A4 =F0=9F=98=80\n", ""},
      {"a wrong charset label: Latin-1 bytes called UTF-8",
       "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: 8bit\n\nK\xE4se\n", ""},
      {"an unknown charset",
       "Content-Type: text/plain; charset=x-mystery\nContent-Transfer-Encoding: base64\n\nSGFsbG8=\n", ""},
      {"8-bit bytes without a declared charset", "Content-Type: text/plain\n\nK\xE4se\n", ""},
      {"an unknown transfer encoding",
       "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: x-uuencode\n\nbegin 644 x\n", ""},
      {"broken quoted-printable",
       "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\na=G1 =C3=A4\n", ""},
      {"a NUL byte once decoded",
       "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\na=00 =C3=A4\n", ""},
      {"a text file attached",
       "Content-Type: text/plain; charset=utf-8\nContent-Disposition: attachment; filename=\"a.txt\"\n"
       "Content-Transfer-Encoding: base64\n\nw6QK\n", ""},
      {"an inline file name",
       "Content-Type: text/plain; charset=utf-8; name=\"a.txt\"\nContent-Transfer-Encoding: base64\n\nw6QK\n", ""},
      {"two Content-Type fields",
       "Content-Type: text/plain; charset=utf-8\nContent-Type: text/plain; charset=koi8-r\n"
       "Content-Transfer-Encoding: base64\n\nw6QK\n", ""},
      {"a Content-Type with a comment",
       "Content-Type: text/plain; charset=utf-8 (x)\nContent-Transfer-Encoding: base64\n\nw6QK\n", ""},
      {"a header line that is no field",
       "Subject: =?utf-8?q?K=C3=A4se?=\nno colon here\nContent-Type: text/plain; charset=utf-8\n"
       "Content-Transfer-Encoding: base64\n\nw6QK\n", ""},
  };
  for (const Case& c : cases) check(c);
}

// Stands in both the input and the expected text of the first multipart row, so any change to the
// attachment's body shows up as a difference. It ends in \n because the boundary after it must
// begin a line.
const std::string kPdf = "JVBERi0xLjQKJcOkw7zDtsOfCg==\n";

// Each part is decided on its own: in the alternative row the plain text is converted while the
// HTML beside it stays, since =D0=96 (U+0416) has no place in Windows-1252. Encoded words in a
// part's header follow the part as well: the description of the converted text is decoded, that of
// the image is not. What lies inside a signed multipart must keep its bytes or the signature would
// no longer match, but the message's own subject is outside it.
TEST(StoreCharset, Multiparts) {
  // The line end before a boundary belongs to the boundary, not to the part. The base64 body
  // w6Qgw7YK decodes to "ä ö" with a line end of its own, so the expected text has an empty line
  // before --alt; the quoted-printable body K=C3=A4se has none and gains none. In the row about
  // text that reads as a boundary, w6QKLS1iCg== decodes to ä, a line end and the line --b, which
  // written out plainly would split the part in two.
  const Case cases[] = {
      {"text converted, attachment, preamble, epilogue and boundaries as they came",
       "Content-Type: multipart/mixed; boundary=\"=_b1\"\n\nPreamble =C3=A4\n--=_b1\n"
       "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\nK=C3=A4se\n"
       "--=_b1  \nContent-Type: application/pdf\nContent-Transfer-Encoding: base64\n\n" + kPdf +
           "--=_b1--\nEpilogue =C3=A4\n",
       "Content-Type: multipart/mixed; boundary=\"=_b1\"\n\nPreamble =C3=A4\n--=_b1\n"
       "Content-Type: text/plain; charset=windows-1252\nContent-Transfer-Encoding: 8bit\n\nK\xE4se\n"
       "--=_b1  \nContent-Type: application/pdf\nContent-Transfer-Encoding: base64\n\n" + kPdf +
           "--=_b1--\nEpilogue =C3=A4\n"},
      {"alternative keeps both parts; a boundary without quotes; a part that cannot be held",
       "Content-Type: multipart/alternative; boundary=alt\n\n--alt\n"
       "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: base64\n\nw6Qgw7YK\n--alt\n"
       "Content-Type: text/html; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\n"
       "<b>=C3=A4 =D0=96</b>\n--alt--\n",
       "Content-Type: multipart/alternative; boundary=alt\n\n--alt\n"
       "Content-Type: text/plain; charset=windows-1252\nContent-Transfer-Encoding: 8bit\n\n\xE4 \xF6\n\n--alt\n"
       "Content-Type: text/html; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\n"
       "<b>=C3=A4 =D0=96</b>\n--alt--\n"},
      {"nested multiparts, the boundary on a folded line, a part header's description",
       "Content-Type: multipart/mixed;\n boundary=\"outer\"\n\n--outer\n"
       "Content-Type: multipart/alternative; boundary=\"inner\"\n\n--inner\n"
       "Content-Type: text/plain; charset=iso-8859-15\nContent-Description: =?utf-8?q?=C3=9Cbersicht?=\n"
       "Content-Transfer-Encoding: quoted-printable\n\n=A4 5\n--inner--\n\n--outer\n"
       "Content-Type: image/png\nContent-Description: =?utf-8?q?Bild_=C3=A4?=\n\n\x89PNG\n--outer--\n",
       "Content-Type: multipart/mixed;\n boundary=\"outer\"\n\n--outer\n"
       "Content-Type: multipart/alternative; boundary=\"inner\"\n\n--inner\n"
       "Content-Type: text/plain; charset=windows-1252\nContent-Description: \xDC" "bersicht\n"
       "Content-Transfer-Encoding: 8bit\n\n\x80 5\n--inner--\n\n--outer\n"
       "Content-Type: image/png\nContent-Description: =?utf-8?q?Bild_=C3=A4?=\n\n\x89PNG\n--outer--\n"},
      {"the closing boundary missing: the last part still converted",
       "Content-Type: multipart/mixed; boundary=\"b\"\n\n--b\n"
       "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: base64\n\nw6QK\n",
       "Content-Type: multipart/mixed; boundary=\"b\"\n\n--b\n"
       "Content-Type: text/plain; charset=windows-1252\nContent-Transfer-Encoding: 8bit\n\n\xE4\n"},
      {"a part without a header is US-ASCII and stays",
       "Content-Type: multipart/mixed; boundary=\"b\"\n\n--b\n\nK\xE4se\n--b--\n", ""},
      {"decoded text that would read as a boundary",
       "Content-Type: multipart/mixed; boundary=\"b\"\n\n--b\n"
       "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: base64\n\nw6QKLS1iCg==\n--b--\n", ""},
      {"the same boundary inside: the inner multipart stays",
       "Content-Type: multipart/mixed; boundary=\"b\"\n\n--b\nContent-Type: multipart/mixed; boundary=\"b\"\n\n"
       "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: base64\n\nw6QK\n--b--\n", ""},
      {"a signed multipart: what is signed stays, the subject is decoded",
       "Subject: =?utf-8?q?K=C3=A4se?=\nContent-Type: multipart/signed; boundary=\"s\"; protocol=\"application/pgp-signature\"\n"
       "\n--s\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\n=C3=A4\n"
       "--s\nContent-Type: application/pgp-signature\n\nsig\n--s--\n",
       "Subject: K\xE4se\nContent-Type: multipart/signed; boundary=\"s\"; protocol=\"application/pgp-signature\"\n"
       "\n--s\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\n=C3=A4\n"
       "--s\nContent-Type: application/pgp-signature\n\nsig\n--s--\n"},
      {"an attached message stays as it came",
       "Content-Type: multipart/mixed; boundary=\"b\"\n\n--b\nContent-Type: message/rfc822\n\n"
       "Subject: =?utf-8?q?K=C3=A4se?=\nContent-Type: text/plain; charset=utf-8\n"
       "Content-Transfer-Encoding: quoted-printable\n\n=C3=A4\n--b--\n", ""},
      {"the parts of a digest are messages",
       "Content-Type: multipart/digest; boundary=\"d\"\n\n--d\n\nSubject: =?utf-8?q?K=C3=A4se?=\n\nx\n--d--\n", ""},
      {"adjacent boundaries: an empty part",
       "Content-Type: multipart/mixed; boundary=\"b\"\n\n--b\n--b\nContent-Type: text/plain; charset=utf-8\n\n"
       "K\xC3\xA4se\n--b--\n",
       "Content-Type: multipart/mixed; boundary=\"b\"\n\n--b\n--b\nContent-Type: text/plain; charset=windows-1252\n"
       "Content-Transfer-Encoding: 8bit\n\nK\xE4se\n--b--\n"},
  };
  for (const Case& c : cases) check(c);
}

// Opens 2000 multiparts inside one another and closes none. The missing closing boundaries are not
// what keeps the message as it is: the table above has a row without one whose last part is still
// converted. Here the depth has to be the reason.
TEST(StoreCharset, MultipartsNestedTooDeeplyStayAsTheyCame) {
  std::string message;
  for (int depth = 0; depth < 2000; ++depth)
    message += "Content-Type: multipart/mixed; boundary=\"b" + std::to_string(depth) + "\"\r\n\r\n--b" +
               std::to_string(depth) + "\r\n";
  // The innermost part is text that would convert if it were reached, so a reader without a limit
  // on depth would change the message and fail the comparison.
  message += "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\nw6QK\r\n";
  EXPECT_EQ(to_store_charset(message), message);
}

// The parts of a message are read up to a count: a multipart whose parts would pass it
// stays as it came, the parts read before it are converted, the message's header too.
TEST(StoreCharset, AMessageIsReadUpToItsCountOfParts) {
  // The input part and its converted form below differ in their ends: w6QK decodes to ä plus a
  // line end, so the stored form carries that line end and then the one that belongs to the next
  // boundary.
  const std::string text_part =
      "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\nw6QK\r\n";
  const std::string stored_part =
      "Content-Type: text/plain; charset=windows-1252\r\nContent-Transfer-Encoding: 8bit\r\n\r\n\xE4\r\n\r\n";
  // A multipart of `parts` parts, the last of them text.
  auto multipart = [&](const std::string& boundary, size_t parts, const std::string& last) {
    std::string m = "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    // Writes parts - 1 boundaries with nothing between them, each opening an empty part; the
    // boundary on the next line opens the last one. With parts = 3 that is two empty parts and
    // then `last`.
    for (size_t i = 1; i < parts; ++i) m += "--" + boundary + "\r\n";
    return m + "--" + boundary + "\r\n" + last + "\r\n--" + boundary + "--\r\n";
  };
  const std::string subject = "Subject: =?utf-8?q?K=C3=A4se?=\r\n", decoded = "Subject: K\xE4se\r\n";
  // Taken from the header, so the cases at the limit and one past it move along when the limit is
  // changed.
  const size_t most = xrhost::mime::kMaxParts;
  // Cuts the final CRLF from `last`, because multipart() writes one itself before the closing
  // boundary. The result then contains text_part or stored_part exactly as defined above, which
  // the searches further down rely on.
  auto flat = [&](size_t parts, const std::string& last) { return multipart("b", parts, last.substr(0, last.size() - 2)); };
  // Exactly at the limit the last part is still read and converted.
  EXPECT_EQ(to_store_charset(subject + flat(most, text_part)), decoded + flat(most, stored_part));
  // One part more and the multipart comes back untouched, while the subject is decoded all the
  // same.
  EXPECT_EQ(to_store_charset(subject + flat(most + 1, text_part)), decoded + flat(most + 1, text_part));
  // The count is the message's, over every multipart in it: the second of two halves passes it.
  auto halves = [&](const std::string& last) {
    // Each inner multipart gets half - 1 = most / 2 parts, and the outer one adds two of its own.
    // With a limit of 100 that makes 2 + 50 + 50 = 102: the first half fits with 52, the second
    // passes the limit. The inner parts alone would make just 100, so the outer two have to be
    // counted.
    size_t half = most / 2 + 1;
    std::string inner1 = multipart("i1", half - 1, last.substr(0, last.size() - 2));
    std::string inner2 = multipart("i2", half - 1, last.substr(0, last.size() - 2));
    return "Content-Type: multipart/mixed; boundary=\"o\"\r\n\r\n--o\r\n" + inner1 + "\r\n--o\r\n" + inner2 +
           "\r\n--o--\r\n";
  };
  std::string both = to_store_charset(halves(text_part));
  // The first and the last place found are the same when the base64 part is left at most once.
  EXPECT_EQ(both.find(text_part), both.rfind(text_part)) << "one of the halves converted";
  EXPECT_NE(both.find(stored_part), std::string::npos);
  // The header that names i2 begins the second half, so a converted part found before it lies in
  // the first.
  EXPECT_LT(both.find(stored_part), both.find("boundary=\"i2\"")) << "the first half converted, not the second";
}

TEST(StoreCharset, LineEndsOfTheWrongKindAndBytesWithoutMeaningLoseNothing) {
  // Not the store's line form: nothing of it may go missing.
  std::string odd = "Content-Type: multipart/mixed; boundary=\"b\"\n\n--b\rContent-Type: text/plain; charset=utf-8\r"
                    "Content-Transfer-Encoding: base64\n\nw6QK\n--b--";
  // The part's header lines end in bare CRs here, and the text goes in without with_crlf. The two
  // checks look for content, not for an exact layout: ä must have arrived, and its base64 form
  // must be gone.
  std::string stored = to_store_charset(odd);
  EXPECT_NE(stored.find("\xE4"), std::string::npos) << stored;
  EXPECT_EQ(stored.find("w6QK"), std::string::npos);
  // A body of blanks between a bare CR and a line feed: converted to nothing, it would
  // join them and take the part's empty line with it.
  std::string joined = "Content-Type: multipart/mixed; boundary=\"o\"\r\n\r\n--o\r\n"
                       "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\r\r\r\n\r\n\n--o--";
  EXPECT_EQ(to_store_charset(joined), joined);
  std::string noise;
  // 7919 is odd, so the product's low byte runs through all 256 values before it repeats, NUL, CR
  // and LF among them; 4096 bytes are 16 such rounds. The sequence is the same in every run, so a
  // failure can be repeated, and the largest product, 4095 * 7919, still fits a 32-bit int.
  for (int i = 0; i < 4096; ++i) noise += static_cast<char>((i * 7919) & 0xFF);
  EXPECT_EQ(to_store_charset(noise), noise);
}

}  // namespace
