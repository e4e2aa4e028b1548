// Encoded words in header fields: decoded where they may stand and where the result
// means what the field meant; the field stays as it came otherwise.
#include <gtest/gtest.h>

#include <string>

#include "mime_header_words.h"

namespace {

using xrhost::mime::decode_field_value;
using xrhost::mime::field_kind;
using xrhost::mime::write_field;

constexpr const char* kUnchanged = "(unchanged)";

struct Case {
  const char* name;
  std::string value;     // as it follows the colon, unfolded
  std::string expected;  // Windows-1252, or kUnchanged
};

void check(const Case& c) {
  std::string out;
  bool decoded = decode_field_value(field_kind(c.name), c.value, &out);
  if (c.expected == kUnchanged) {
    EXPECT_FALSE(decoded) << c.name << ":" << c.value << " became " << out;
  } else {
    EXPECT_TRUE(decoded) << c.name << ":" << c.value;
    EXPECT_EQ(out, c.expected) << c.name << ":" << c.value;
  }
}

TEST(HeaderWords, FreeTextFields) {
  const Case cases[] = {
      {"Subject", " =?UTF-8?Q?Gr=C3=BC=C3=9Fe?=", " Gr\xFC\xDF" "e"},
      {"Subject", " =?utf-8?b?R3LDvMOfZQ==?=", " Gr\xFC\xDF" "e"},
      {"subject", " =?iso-8859-1?q?K=E4se?= und =?windows-1252?Q?=80?=", " K\xE4se und \x80"},
      // Blanks between two encoded words go, the others stay as they are.
      {"Subject", " =?utf-8?q?a?=  =?utf-8?q?b?=\t=?utf-8?q?_c?=  x  =?utf-8?q?d?=", " ab c  x  d"},
      {"Subject", " =?UTF-8*de?Q?T=C3=BCr?=", " T\xFCr"},   // a language
      {"X-Anything", " =?utf-8?q?=E2=80=9Equoted=E2=80=9C?=", " \x84quoted\x93"},
      {"Comments", " =?utf-8?q?=E2=82=AC?= 5", " \x80 5"},
      {"Subject", " nothing encoded", kUnchanged},
      {"Subject", " =?utf-8?q?smile_=F0=9F=98=80?=", kUnchanged},          // no place in 1252
      {"Subject", " =?utf-8?q?J=C3=B6rg?= =?utf-8?q?=D0=96?=", kUnchanged},  // one word that cannot
      {"Subject", " =?x-unknown?q?abc?=", kUnchanged},
      {"Subject", " =?utf-8?q?J=C3?=", kUnchanged},                         // invalid UTF-8
      {"Subject", " =?utf-8?q?J=C3=B6rg?=s", kUnchanged},                   // not a whole word
      {"Subject", " (=?utf-8?q?J=C3=B6rg?=)", kUnchanged},
      {"Subject", " =?utf-8?q?a=?=", kUnchanged},                           // a stray "="
      {"Subject", " =?utf-8?b?YWJj?= =?utf-8?b?YWJ?=", kUnchanged},        // base64 cut short
      {"Subject", " =?utf-8?x?abc?=", kUnchanged},
      {"Subject", " =?utf-8?q?" "?=", kUnchanged},  // no encoded text
      {"Subject", " =?utf-8//IGNORE?q?a=E2=98=83?=", kUnchanged},
      {"Subject", " =?utf-8?q?line=0D=0Abreak?=", kUnchanged},              // a control character
      {"Subject", " =?utf-8?q?nul=00?=", kUnchanged},
      {"Subject", " =?utf-8?q?=3D=3Futf-8=3Fq=3Fx=3F=3D?=", kUnchanged},    // reads as one again
      {"Subject", " =?utf-8?q?=3D?= =?utf-8?q?=3Fx?=", kUnchanged},
  };
  for (const Case& c : cases) check(c);
}

TEST(HeaderWords, AddressFields) {
  const Case cases[] = {
      {"From", " =?utf-8?q?J=C3=B6rg_M=C3=BCller?= <joerg@example.org>", " J\xF6rg M\xFCller <joerg@example.org>"},
      // A display name that holds a special character, or the blanks of an encoded
      // word's edge, is quoted; quotes and backslashes in it escaped.
      {"To", " =?utf-8?q?M=C3=BCller=2C_Hans?= <h@x.de>, b@y", " \"M\xFCller, Hans\" <h@x.de>, b@y"},
      {"Cc", " =?utf-8?q?Dr=2E_=22Q=22_=5C?= <q@x>", " \"Dr. \\\"Q\\\" \\\\\" <q@x>"},
      {"Reply-To", " =?utf-8?q?_J=C3=B6rg?= <j@x>", " \" J\xF6rg\" <j@x>"},
      // Words beside encoded words: quoted strings unquoted, blanks between two encoded
      // words gone.
      {"From", " \"Dr.\" =?utf-8?q?J=C3=B6rg?= =?utf-8?q?_M=C3=BCller?= <j@x>", " \"Dr. J\xF6rg M\xFCller\" <j@x>"},
      {"From", " Erika =?iso-8859-1?q?M=FCller?= <e@x>", " Erika M\xFCller <e@x>"},
      {"To", " =?utf-8?q?Gr=C3=BCppe?=: a@x, b@y;", " Gr\xFCppe: a@x, b@y;"},
      {"From", " j@x (=?iso-8859-1?q?J=F6rg?= aus =?utf-8?q?K=C3=B6ln_?= =?utf-8?q?=28Rh.=29?=)",
       " j@x (J\xF6rg aus K\xF6ln \\(Rh.\\))"},
      {"From", " a@x (plain) =?utf-8?q?J=C3=B6rg?= <j@x>", " a@x (plain) J\xF6rg <j@x>"},
      {"From", " Plain Name <p@x>", kUnchanged},
      {"From", " =?utf-8?q?x?=@example.org", kUnchanged},                 // in the address
      {"From", " <=?utf-8?q?x?=@example.org>", kUnchanged},
      {"From", " J=?utf-8?q?=C3=B6?=rg <j@x>", kUnchanged},
      {"From", " \"=?utf-8?q?J=C3=B6rg?=\" <j@x>", kUnchanged},          // inside quotes
      {"From", " =?utf-8?q?J=C3=B6rg?=, j@x", kUnchanged},                // no address follows
      {"From", " =?utf-8?q?J=C3=B6rg?= (c) <j@x>", kUnchanged},
      {"From", " =?utf-8?q?=F0=9F=98=80?= <j@x>, =?utf-8?q?J=C3=B6rg?= <k@x>", kUnchanged},
      {"From", " (=?utf-8?q?a?= (nested)) j@x", kUnchanged},
      {"From", " \"unclosed <j@x>", kUnchanged},
  };
  for (const Case& c : cases) check(c);
}

TEST(HeaderWords, IdentifiersDatesAndMimeFieldsAreNeverDecoded) {
  for (const char* name : {"Message-ID", "References", "In-Reply-To", "Date", "Received", "Content-Type",
                           "Content-Disposition", "DKIM-Signature", "Return-Path"}) {
    std::string out;
    EXPECT_FALSE(decode_field_value(field_kind(name), " =?utf-8?q?J=C3=B6rg?=", &out)) << name;
  }
}

TEST(HeaderWords, AFieldLongerThanALineIsFoldedBeforeBlanksOutsideQuotes) {
  std::string to = " \"Erika, die Erste\" <e@x>";
  for (int i = 0; i < 60; ++i) to += ", \"M\xFCller, Hans " + std::to_string(i) + "\" <hans" + std::to_string(i) + "@example.org>";
  std::string written;
  ASSERT_TRUE(write_field("To", to, field_kind("To"), &written));
  std::string unfolded;
  size_t at = 0;
  bool in_quotes = false;
  while (at < written.size()) {
    size_t end = written.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    std::string line = written.substr(at, end - at);
    EXPECT_LE(line.size(), 998u);
    if (at > 0) {
      EXPECT_TRUE(line[0] == ' ' || line[0] == '\t') << line;
      EXPECT_FALSE(in_quotes) << "folded inside quotes before: " << line;
    }
    for (char c : line) in_quotes ^= c == '"';
    unfolded += line;
    at = end + 2;
  }
  EXPECT_EQ(unfolded, "To:" + to);

  std::string short_field;
  ASSERT_TRUE(write_field("Subject", " kurz", field_kind("Subject"), &short_field));
  EXPECT_EQ(short_field, "Subject: kurz\r\n");
  std::string unbroken;
  EXPECT_FALSE(write_field("Subject", " " + std::string(1200, 'x'), field_kind("Subject"), &unbroken));
}

}  // namespace
