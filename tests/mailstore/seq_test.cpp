// The SEQ file: its 4 bytes read least significant first, the numbers that count as 1,
// the names made from the number, and updates that always write exactly 4 bytes.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "mailstore/seq.h"
#include "support/centre/store_fixture.h"

namespace {

using namespace std::string_literals;

// Each test gets its own mail folder, and the table tests reuse one SEQ path for all their rows,
// so a row has to put the file into its starting state before it calls anything. Reading, naming
// and advancing are each checked against bytes or names written out by hand. The last test puts a
// directory at the same path, which can be neither read nor replaced as a file.
class SeqTest : public testing::Test {
 protected:
  // Must stay first: folder is made from store, and seq from folder, in order of declaration.
  xrtest::MailStore store;
  std::string folder = store.folder("priv");
  std::string seq = folder + "SEQ";
};

TEST_F(SeqTest, ReadsFourBytesLeastSignificantFirst) {
  struct Row {
    const char* label;
    const char* bytes;  // nullptr: no file
    // Given apart because the bytes contain NULs: 05 01 00 00 is 5 + 1 * 256 = 261, but as a C
    // string it would end after two bytes.
    size_t size;
    LONG number;
  } rows[] = {
      {"no file", nullptr, 0, 1},
      {"empty", "", 0, 1},
      {"three bytes", "\x05\x00\x00", 3, 1},
      {"four bytes", "\x05\x01\x00\x00", 4, 261},
      {"five bytes count as 1", "\x07\x00\x00\x01\x09", 5, 1},
      {"six bytes count as 1", "\x07\x00\x00\x01\x09\x09", 6, 1},
      {"zero counts as 1", "\x00\x00\x00\x00", 4, 1},
      {"negative counts as 1", "\xFF\xFF\xFF\xFF", 4, 1},
      {"largest", "\xFF\xFF\xFF\x7F", 4, 2147483647},
  };
  for (const Row& row : rows) {
    // Clears the previous row's file, so that the row with a null pointer really finds none.
    std::filesystem::remove(seq);
    if (row.bytes) xrtest::write_file(seq, std::string(row.bytes, row.size));
    EXPECT_EQ(ReadSeq(seq.c_str()), row.number) << row.label;
  }
}

TEST_F(SeqTest, NamesHaveEightDigitsOrMore) {
  struct Row {
    LONG number;
    // Eight digits are a minimum, not a cut: 17 gains six zeros, 123456789 keeps all nine digits.
    const char* name;
  } rows[] = {{1, "00000001"}, {17, "00000017"}, {12345678, "12345678"}, {123456789, "123456789"},
              {2147483647, "2147483647"}};
  for (const Row& row : rows) {
    EXPECT_EQ(std::string(MessageFileName(row.number).view()), row.name);
    // Copies the number as it lies in memory, which is SEQ's byte order only on a little-endian
    // machine.
    xrtest::write_file(seq, std::string(reinterpret_cast<const char*>(&row.number), 4));
    EXPECT_EQ(std::string(NextMessageName(seq.c_str()).view()), row.name);
  }
}

TEST_F(SeqTest, AdvanceWritesExactlyFourBytes) {
  struct Row {
    const char* label;
    std::string before;  // "-" for no file
    // Compared with its length, so bytes left over from a longer file fail the row. For the carry,
    // FF 00 00 00 is 255 and 256 is written as 00 01 00 00.
    std::string after;
  } rows[] = {
      {"no file", "-", "\x02\x00\x00\x00"s},
      {"short file counts as 1", "\x09"s, "\x02\x00\x00\x00"s},
      {"carry into the next byte", "\xFF\x00\x00\x00"s, "\x00\x01\x00\x00"s},
      {"a longer file counts as 1 and is replaced whole", "\xFF\x00\x00\x00\x01\x02"s, "\x02\x00\x00\x00"s},
      {"a file of 100 bytes too", std::string(100, '\x33'), "\x02\x00\x00\x00"s},
      {"nine digits", "\x15\xCD\x5B\x07"s, "\x16\xCD\x5B\x07"s},
      {"after the largest number comes 1", "\xFF\xFF\xFF\x7F"s, "\x01\x00\x00\x00"s},
  };
  for (const Row& row : rows) {
    std::filesystem::remove(seq);
    if (row.before != "-") xrtest::write_file(seq, row.before);
    AdvanceSeq(seq.c_str());
    EXPECT_EQ(xrtest::read_file(seq), row.after) << row.label;
  }
}

TEST_F(SeqTest, ASeqThatIsADirectoryReadsAsOneAndIsNotWritten) {
  store.folder("priv/SEQ");
  EXPECT_EQ(ReadSeq(seq.c_str()), 1);
  AdvanceSeq(seq.c_str());
  EXPECT_TRUE(std::filesystem::is_directory(seq));
}

}  // namespace
