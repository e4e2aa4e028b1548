// Hostile profile files read and written through the message centre's settings routines:
// lines of 100,000 characters, binary bytes, repeated sections, keys without "=". A read
// finds what the first section of the name holds, at most 253 characters; a write
// changes the one key and leaves every other byte of the file as it was.
#include <string>

#include <gtest/gtest.h>

#include "common/settings.h"
#include "support/fixtures.h"

namespace {

using namespace std::string_literals;

struct ProfileCase {
  const char* label;
  std::string before;
  const char* key;        // read in section "XR", then written
  std::string read;       // the text read, default "none"
  LONG number;            // the number read, default -7
  const char* written;
  std::string after;      // the whole file after the write
};

const std::string kHuge(100000, 'X');
const std::string kLongValue(100000, 'q');

TEST(HostileProfiles, ReadTheFirstSectionAndWriteOnlyTheKey) {
  const ProfileCase cases[] = {
      {"a line of 100,000 characters before the key", "[XR]\r\n" + kHuge + "\r\nA=5\r\n", "A", "5", 5, "6",
       "[XR]\r\n" + kHuge + "\r\nA=6\r\n"},
      {"a value of 100,000 characters", "[XR]\r\nD=" + kLongValue + "\r\nT=1\r\n", "D", kLongValue.substr(0, 253), 0,
       "Mail:x", "[XR]\r\nD=Mail:x\r\nT=1\r\n"},
      {"a key name of 100,000 characters", "[XR]\r\n" + kHuge + "=1\r\nA=2\r\n", "A", "2", 2, "3",
       "[XR]\r\n" + kHuge + "=1\r\nA=3\r\n"},
      {"a section name of 100,000 characters", "[" + kHuge + "]\r\nA=1\r\n[XR]\r\nA=2\r\n", "A", "2", 2, "4",
       "[" + kHuge + "]\r\nA=1\r\n[XR]\r\nA=4\r\n"},
      {"binary bytes around the key", "\0\xFF\r\n[XR]\r\n\x01\x02=\xFF\r\nA=7\r\n\x80\x90\r\n"s, "B", "none", -7, "1",
       "\0\xFF\r\n[XR]\r\n\x01\x02=\xFF\r\nA=7\r\n\x80\x90\r\nB=1\r\n"s},
      {"a NUL inside the value", "[XR]\r\nF=DejaVu\0Sans\r\n"s, "F", "DejaVu", 0, "Mono", "[XR]\r\nF=Mono\r\n"},
      {"the section repeated", "[XR]\r\nA=1\r\n[XR]\r\nA=2\r\nT=3\r\n", "T", "none", -7, "9",
       "[XR]\r\nA=1\r\nT=9\r\n[XR]\r\nA=2\r\nT=3\r\n"},
      {"keys without an equals sign", "[XR]\r\nA\r\nA 5\r\nA=8\r\n", "A", "8", 8, "9", "[XR]\r\nA\r\nA 5\r\nA=9\r\n"},
      {"only keys without an equals sign", "[XR]\r\nA\r\n" + kHuge + "\r\n", "A", "none", -7, "1",
       "[XR]\r\nA\r\n" + kHuge + "\r\nA=1\r\n"},
      {"bare CRs and LFs as line ends", "[XR]\rA=1\nT=2\r\n", "T", "2", 2, "5", "[XR]\rA=1\nT=5\r\n"},
  };
  xrtest::TempDir dir;
  const Str255 file(dir.file("xr.ini"));
  for (const ProfileCase& c : cases) {
    SCOPED_TRACE(c.label);
    xrtest::write_file(dir.file("xr.ini"), c.before);
    EXPECT_EQ(ReadSettingText(file, "XR", c.key, "none").view(), c.read);
    EXPECT_EQ(ReadSettingNumber(file, "XR", c.key, -7), c.number);
    WriteSettingText(file, "XR", c.key, c.written);
    EXPECT_TRUE(xrtest::read_file(dir.file("xr.ini")) == c.after) << "the file holds more than the written key";
    EXPECT_EQ(ReadSettingText(file, "xr", c.key, "none").view(), c.written);
  }
}

}  // namespace
