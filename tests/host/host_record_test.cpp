// The record's bytes as the message centre reads them: each field at its offset in its
// form (length-prefixed text, NUL-terminated text, 32-bit little-endian numbers), every
// other byte zero, and paths that do not fit refused rather than cut.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host_record.h"

namespace {

using xrhost::HostRecord;

// Checks the bytes that fill_record and set_u32 leave in a HostRecord, and what its accessors read
// back. The expected fields are built here by length_prefixed and le32, independently of the
// record's own code, and expect_record lays them over a zeroed image to compare the whole record.
// The remaining tests cover an empty composer, a window handle written from outside, and the
// longest directory and composer name that are accepted.
std::string length_prefixed(const std::string& text) { return std::string(1, static_cast<char>(text.size())) + text; }

// Lowest byte first, whatever the machine's own order: 0x00010203 becomes 03 02 01 00.
std::string le32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

struct Expected {
  size_t offset;
  std::string bytes;
};

// Compares the whole record with the expected fields, zero everywhere else.
void expect_record(const HostRecord& record, const std::vector<Expected>& fields) {
  std::string wanted(HostRecord::size, '\0');
  // Each replace takes out as many bytes as it puts in, so the image keeps its size and the later
  // offsets stay right.
  for (const Expected& f : fields) wanted.replace(f.offset, f.bytes.size(), f.bytes);
  const char* actual = reinterpret_cast<const char*>(record.bytes());
  // Stops at the first differing byte and names its offset in hex. The casts through uint8_t make
  // both sides print as numbers from 0 to 255.
  for (size_t i = 0; i < HostRecord::size; ++i)
    ASSERT_EQ(static_cast<int>(static_cast<uint8_t>(actual[i])), static_cast<int>(static_cast<uint8_t>(wanted[i])))
        << "byte 0x" << std::hex << i;
}

TEST(HostRecord, HoldsEachFieldAtItsOffsetAndZeroElsewhere) {
  auto record = std::make_unique<HostRecord>();
  std::string error;
  ASSERT_TRUE(xrhost::fill_record(*record, "/home/dl9xr/xr/", "libsample_composer.so", &error)) << error;
  record->set_u32(xrhost::HostWindowField, 0x00010203);
  record->set_u32(xrhost::HostInstanceField, 0x0A0B0C0D);
  // The test sets only the last two numbers itself; the 13 at 0x2B48 comes from fill_record.
  expect_record(*record, {
                             {0x000, length_prefixed("/home/dl9xr/xr/")},
                             {0x100, length_prefixed("/home/dl9xr/xr/mail.ini")},
                             {0x200, length_prefixed("/home/dl9xr/xr/xr.ini")},
                             {0x400, length_prefixed("/home/dl9xr/xr/texts.ini")},
                             {0x1728, std::string("libsample_composer.so") + '\0'},
                             {0x2B48, le32(13)},
                             {0x3260, le32(0x00010203)},
                             {0x3AAC, le32(0x0A0B0C0D)},
                         });
  EXPECT_EQ(record->main_window(), nullptr);
}

TEST(HostRecord, WithoutAComposerItsFieldIsEmpty) {
  auto record = std::make_unique<HostRecord>();
  std::string error;
  ASSERT_TRUE(xrhost::fill_record(*record, "/x/", "", &error)) << error;
  EXPECT_EQ(record->bytes()[0x1728], 0);
  EXPECT_EQ(record->composer(), "");
}

TEST(HostRecord, ReadsTheMainWindowTheMessageCentreWrites) {
  auto record = std::make_unique<HostRecord>();
  uint8_t* bytes = static_cast<uint8_t*>(record->data());
  // Read little-endian, 2A 01 00 00 is 0x2A + 0x01 * 256 = 0x12A.
  const uint8_t handle[4] = {0x2A, 0x01, 0x00, 0x00};
  std::copy(handle, handle + 4, bytes + 0x305C);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(record->main_window()), 0x12Au);
}

struct LengthCase {
  size_t directory_length;  // with the closing "/"
  bool fits;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.directory_length << " characters"; }

class PathLengths : public ::testing::TestWithParam<LengthCase> {};

// The longest path is the text file's: the directory and "texts.ini", at most 255.
TEST_P(PathLengths, FitOrAreRefusedWhole) {
  // The two slashes count towards the length, hence the 2 taken off; a row's length must therefore
  // be at least 2.
  std::string dir = "/" + std::string(GetParam().directory_length - 2, 'd') + "/";
  auto record = std::make_unique<HostRecord>();
  std::string error;
  bool filled = xrhost::fill_record(*record, dir, "", &error);
  ASSERT_EQ(filled, GetParam().fits) << error;
  if (filled) {
    EXPECT_EQ(record->text(xrhost::TextsField), dir + "texts.ini");
    // The text field starts at 0x400 with its length byte, so 255 characters end at 0x4FF. The
    // byte at 0x500 shows that the longest path does not spill over.
    EXPECT_EQ(record->bytes()[0x500], 0);
  } else {
    EXPECT_NE(error.find("longer than 255 characters"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

// "texts.ini" has 9 characters: 246 + 9 = 255 still fits, 247 + 9 = 256 does not. At 255 the
// directory alone would fit, but no file name after it.
INSTANTIATE_TEST_SUITE_P(Record, PathLengths,
                         ::testing::Values(LengthCase{246, true}, LengthCase{247, false}, LengthCase{255, false},
                                           LengthCase{300, false}),
                         [](const auto& info) { return "directory" + std::to_string(info.param.directory_length); });

TEST(HostRecord, AComposerNameBeyondAPathIsRefused) {
  auto record = std::make_unique<HostRecord>();
  std::string error;
  // 259 characters and the closing NUL take 260 bytes; one character more is refused.
  EXPECT_TRUE(xrhost::fill_record(*record, "/x/", std::string(259, 'c'), &error)) << error;
  EXPECT_EQ(record->composer(), std::string(259, 'c'));
  EXPECT_FALSE(xrhost::fill_record(*record, "/x/", std::string(260, 'c'), &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
