// Quoted-printable, base64 and Q decoding: what they decode, and what they refuse
// because readers would decode it differently.
#include <gtest/gtest.h>

#include <string>

#include "mime_transfer.h"

namespace {

using xrhost::mime::decode_base64;
using xrhost::mime::decode_q;
using xrhost::mime::decode_quoted_printable;

// Runs tables of encoded text through the decoders, each row giving the input, whether it must be
// accepted and the bytes it must yield. A decoder reports success as its return value and writes
// to a string the caller owns, so the loops compare the text only where success is expected; what
// a refusal leaves there stays open. Each row gets a fresh output string, so no row sees another's
// result.
struct Case {
  std::string encoded;
  bool ok;
  std::string decoded;
};

// A "=" needs two hex digits, a line end (CRLF or a lone LF) or the end of the input after it: in
// "a=3D=\r\n" the escape gives "=" and the soft break nothing. A lone CR is no line end here.
TEST(QuotedPrintable, DecodesEscapesAndSoftBreaksAndRefusesStrayEquals) {
  const Case cases[] = {
      {"Gr=C3=BC=C3=9Fe", true, "Gr\xC3\xBC\xC3\x9F" "e"},
      {"gr=c3=bc", true, "gr\xC3\xBC"},             // lower-case digits
      {"one=\r\ntwo", true, "onetwo"},             // soft line break
      {"one=\ntwo", true, "onetwo"},
      {"ends soft=", true, "ends soft"},
      {"a=3D=\r\n", true, "a="},
      {"keeps  \r\nblanks\t\r\n", true, "keeps  \r\nblanks\t\r\n"},
      {"raw \xE4 byte", true, "raw \xE4 byte"},
      {"=00nul", true, std::string("\0nul", 4)},
      {"a=ZZb", false, ""},
      {"a= \r\nb", false, ""},   // a blank after the "=": padding or text, readers differ
      {"a=4", false, ""},
      {"a=\rb", false, ""},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(decode_quoted_printable(c.encoded, &out), c.ok) << c.encoded;
    if (c.ok) {
      EXPECT_EQ(out, c.decoded) << c.encoded;
    }
  }
}

// "Hallo" is 3 + 2 bytes, so its last group has one "="; "Hall" is 3 + 1 and needs two. Blanks and
// line breaks are skipped, even just before the padding.
TEST(Base64, DecodesWholeGroupsWithTheirPadding) {
  const Case cases[] = {
      {"SGFsbG8=", true, "Hallo"},
      {"SGFs\r\nbG8=\r\n", true, "Hallo"},
      {"SGFs bG8\t=", true, "Hallo"},
      {"SGFsbA==", true, "Hall"},
      {"SGFsbG9h", true, "Halloa"},
      {"", true, ""},
      {"SGFsbG8", false, ""},        // the padding missing
      {"SGFsbG8==", false, ""},      // one "=" too many
      {"SGFsbG8=SGFs", false, ""},   // characters after the padding
      {"SGF*sbG8=", false, ""},
      {"S===", false, ""},
      {"SGFsb", false, ""},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(decode_base64(c.encoded, &out), c.ok) << c.encoded;
    if (c.ok) {
      EXPECT_EQ(out, c.decoded) << c.encoded;
    }
  }
}

// 256 bytes are 85 groups of three and one byte over, hence the two "=" at the end.
TEST(Base64, DecodesEveryByteValue) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  // The 256 bytes 0..255 as base64, written by an independent encoder (Python's).
  const char* encoded =
      "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4\r\n"
      "OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3Bx\r\n"
      "cnN0dXZ3eHl6e3x9fn+AgYKDhIWGh4iJiouMjY6PkJGSk5SVlpeYmZqbnJ2en6ChoqOkpaanqKmq\r\n"
      "q6ytrq+wsbKztLW2t7i5uru8vb6/wMHCw8TFxsfIycrLzM3Oz9DR0tPU1dbX2Nna29zd3t/g4eLj\r\n"
      "5OXm5+jp6uvs7e7v8PHy8/T19vf4+fr7/P3+/w==\r\n";
  std::string out;
  ASSERT_TRUE(decode_base64(encoded, &out));
  EXPECT_EQ(out, bytes);
}

TEST(QEncoding, UnderscoreIsABlankAndOnlyEscapesUseTheEqualsSign) {
  std::string out;
  EXPECT_TRUE(decode_q("J=C3=B6rg_M=C3=BCller", &out));
  EXPECT_EQ(out, "J\xC3\xB6rg M\xC3\xBCller");
  // Quoted-printable takes both of these inputs as soft breaks.
  EXPECT_FALSE(decode_q("a=", &out));
  EXPECT_FALSE(decode_q("a=\r\nb", &out));
}

}  // namespace
