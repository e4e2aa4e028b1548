// Profile files: what reading finds (names without regard to case, trimming, quotes,
// buffer sizes, numbers, odd lines and bytes) and what writing changes, byte for byte,
// including a write that fails half way.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/testing.h"
#include "platform/win32.h"
#include "support/fixtures.h"

namespace {

using namespace std::string_literals;

// Runs the profile calls on files in temporary folders and compares results byte by byte. Two
// tables drive most of it: a read row gives a file's content, a query and the text expected in the
// buffer, while a write row gives the content before and after one call. Separate tests cover what
// a row cannot express, such as injected write faults, permissions, links and ownership. The write
// tests also count the folder's entries, because a leftover temporary file would not show in the
// content.
struct ReadCase {
  const char* label;
  std::string file;  // content; "(none)" for no file at all
  const char* section;
  const char* key;
  const char* fallback;
  DWORD size;
  std::string expected;
};

// Test names show the row's label, not its bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.label; }

// Marks the absence of a file in both tables, since an empty string would mean a file that exists
// and is empty.
const std::string kNoFile = "(none)";

class ProfileReads : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileReads, FindTheValueTheWayThePlatformDoes) {
  const ReadCase& c = GetParam();
  xrtest::TempDir dir;
  std::string path = dir.file("settings.ini");
  if (c.file != kNoFile) xrtest::write_file(path, c.file);
  // Eight bytes more than the call is told about, filled with a mark, so that writing past the
  // given size shows.
  std::string buffer(c.size + 8, '#');
  DWORD n = GetPrivateProfileStringA(c.section, c.key, c.fallback, buffer.data(), c.size, path.c_str());
  // The count leaves out the closing NUL. In a list of names each name's own NUL counts: "XR" and
  // "M" give 3 + 2 = 5, and buffer[5] is the second NUL that ends the list.
  EXPECT_EQ(n, c.expected.size());
  EXPECT_EQ(buffer.substr(0, n), c.expected);
  // With size 0 not even a NUL may be written, so there would be nothing to look at.
  if (c.size > 0) {
    EXPECT_EQ(buffer[n], '\0');
  }
  EXPECT_EQ(buffer.substr(c.size), std::string(8, '#')) << "nothing beyond the buffer";
}

// Longer than the 254-byte buffer it is read into: 253 characters fit beside the NUL.
const std::string k300(300, 'v');

// Expected lists and contents with a NUL inside need the s suffix, as a plain literal would end at
// the first NUL. A list cut short returns the size less two: with size 5, "XR" and its NUL make 3,
// and the rest holds the end. Labels become test names, so they must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kernel, ProfileReads,
    testing::Values(
        ReadCase{"KeysIgnoreCase", "[XR]\r\nD=Mail:priv\r\n", "xr", "d", "", 254, "Mail:priv"},
        ReadCase{"LongValueIsCutToTheBuffer", "[XR]\r\nF=" + k300 + "\r\n", "XR", "F", "", 254, k300.substr(0, 253)},
        ReadCase{"EmptyDefaultComesBackEmpty", "[XR]\r\n", "XR", "D", "", 254, ""},
        ReadCase{"NullDefaultIsEmpty", "[XR]\r\n", "XR", "D", nullptr, 254, ""},
        ReadCase{"DefaultForMissingFile", kNoFile, "POP", "m", "mail", 254, "mail"},
        ReadCase{"DefaultForMissingSection", "[XR]\r\nm=x\r\n", "POP", "m", "mail", 254, "mail"},
        ReadCase{"DefaultLosesTrailingBlanks", kNoFile, "POP", "m", "mail  ", 254, "mail"},
        ReadCase{"DoubleQuotesRemoved", "[M]\r\nR=\">\"\r\n", "M", "R", "", 254, ">"},
        ReadCase{"QuotedBlankKept", "[M]\r\nR=\" \"\r\n", "M", "R", "", 254, " "},
        ReadCase{"SingleQuotesRemoved", "[M]\r\nR='a b'\r\n", "M", "R", "", 254, "a b"},
        ReadCase{"UnpairedQuotesStay", "[M]\r\nR=\"a'\r\n", "M", "R", "", 254, "\"a'"},
        ReadCase{"BlanksAroundTrimmed", "  [ XR ]  \r\n \t Key  =  some value \t\r\n", "XR", "key", "", 254,
                 "some value"},
        ReadCase{"EmptyValueIsNotTheDefault", "[XR]\r\nD=\r\n", "XR", "D", "dflt", 254, ""},
        ReadCase{"EqualsInsideTheValue", "[XR]\r\nA=b=c\r\n", "XR", "A", "", 254, "b=c"},
        ReadCase{"LineWithoutEqualsIsNoKey", "[XR]\r\nD\r\nD=real\r\n", "XR", "D", "", 254, "real"},
        ReadCase{"BareWordNotFound", "[XR]\r\nnoequals\r\n", "XR", "noequals", "dflt", 254, "dflt"},
        ReadCase{"FirstOfRepeatedSections", "[XR]\r\nA=1\r\n[xr]\r\nA=2\r\nB=3\r\n", "XR", "A", "", 254, "1"},
        ReadCase{"LaterRepeatedSectionIsNotSearched", "[XR]\r\nA=1\r\n[xr]\r\nB=3\r\n", "XR", "B", "-", 254, "-"},
        ReadCase{"FirstOfRepeatedKeys", "[XR]\r\nA=first\r\na=second\r\n", "XR", "A", "", 254, "first"},
        ReadCase{"KeysBeforeAnySectionBelongToNone", "A=1\r\n[XR]\r\n", "XR", "A", "-", 254, "-"},
        ReadCase{"KeysOfTheNextSectionDoNotCount", "[A]\r\n[B]\r\nk=1\r\n", "A", "k", "-", 254, "-"},
        ReadCase{"CarriageReturnLineEnds", "[XR]\rA=1\rB=2", "XR", "B", "", 254, "2"},
        ReadCase{"LineFeedLineEnds", "[XR]\nA=1\nB=2\n", "XR", "B", "", 254, "2"},
        ReadCase{"NulEndsTheValue", "[XR]\r\nA=ab\0cd\r\n"s, "XR", "A", "", 254, "ab"},
        ReadCase{"SizeOneGivesJustTheNul", "[XR]\r\nA=abc\r\n", "XR", "A", "", 1, ""},
        ReadCase{"SectionNames", "[XR]\r\nA=1\r\n[M]\r\n[xr]\r\n", nullptr, nullptr, "", 64, "XR\0M\0"s},
        ReadCase{"SectionNamesCutWithTwoNuls", "[XR]\r\n[M]\r\n", nullptr, nullptr, "", 5, "XR\0"s},
        ReadCase{"KeyNames", "[XR]\r\nA=1\r\nB=2\r\nline\r\n[M]\r\nC=3\r\n", "XR", nullptr, "", 64, "A\0B\0"s}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ProfileReads, SizeZeroWritesNothing) {
  xrtest::TempDir dir;
  xrtest::write_file(dir.file("p.ini"), "[XR]\r\nA=abc\r\n");
  char buffer[1] = {'#'};
  EXPECT_EQ(GetPrivateProfileStringA("XR", "A", "", buffer, 0, dir.file("p.ini").c_str()), 0u);
  EXPECT_EQ(buffer[0], '#');
}

struct NumberCase {
  const char* value;  // nullptr: no such key
  INT fallback;
  INT expected;
};

TEST(ProfileNumbers, ReadFromTheLeadingDigits) {
  // Digits are read up to the first other character, so "12abc" gives 12 and "abc" gives 0, not
  // the fallback. The fallback is for a missing key or an empty value, also one that is empty once
  // its quotes are gone. Numbers wrap at 32 bits: 4294967297 is 2^32 + 1 and gives 1.
  const NumberCase cases[] = {
      {"-1", 5, -1},   {"12abc", 5, 12}, {"abc", 5, 0},  {"", 5, 5},           {nullptr, 100, 100}, {"+7", 5, 7},
      {"  42  ", 5, 42}, {"\"15\"", 5, 15}, {"-0", 5, 0}, {"4294967297", 5, 1}, {"- 3", 5, 0},       {"\"\"", 9, 9},
  };
  xrtest::TempDir dir;
  std::string path = dir.file("p.ini");
  for (const NumberCase& c : cases) {
    xrtest::write_file(path, c.value ? "[XR]\r\nA=" + std::string(c.value) + "\r\n" : "[XR]\r\n");
    // The call returns an unsigned number, so -1 arrives as 4294967295 until it is cast back.
    EXPECT_EQ(static_cast<INT>(GetPrivateProfileIntA("xr", "a", c.fallback, path.c_str())), c.expected)
        << (c.value ? c.value : "(no key)");
  }
  EXPECT_EQ(static_cast<INT>(GetPrivateProfileIntA("XR", "A", -1, dir.file("missing.ini").c_str())), -1);
}

TEST(ProfileReads, HugeLinesAndBinaryBytesAreHarmless) {
  // A fixed seed gives the same bytes in each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string junk(100000, '\0');
  for (char& c : junk) c = static_cast<char>(random() & 0xFF);
  for (size_t i = 0; i < junk.size(); ++i)
    if (junk[i] == '[') junk[i] = ' ';  // no section header hides in the junk
  std::string long_value(100000, 'x');
  xrtest::TempDir dir;
  std::string path = dir.file("p.ini");
  // Junk stands before the section and again inside it: A is found only if the search gets past
  // both runs and the long line, and accepts a last line with no line end.
  xrtest::write_file(path, junk + "\r\n[XR]\r\nL=" + long_value + "\r\n" + junk + "\r\nA=ok");
  char buffer[254];
  EXPECT_EQ(GetPrivateProfileStringA("XR", "A", "", buffer, sizeof buffer, path.c_str()), 2u);
  EXPECT_STREQ(buffer, "ok");
  EXPECT_EQ(GetPrivateProfileStringA("XR", "L", "", buffer, sizeof buffer, path.c_str()), 253u);
  EXPECT_EQ(std::string(buffer), long_value.substr(0, 253));
}

TEST(ProfileReads, EveryCallReadsTheFile) {
  xrtest::TempDir dir;
  std::string path = dir.file("p.ini");
  // Both contents have the same length and are written in quick succession, so a cached copy
  // checked by size or by a coarse time would still answer 1.
  xrtest::write_file(path, "[XR]\r\nA=1\r\n");
  EXPECT_EQ(GetPrivateProfileIntA("XR", "A", 0, path.c_str()), 1u);
  xrtest::write_file(path, "[XR]\r\nA=2\r\n");
  EXPECT_EQ(GetPrivateProfileIntA("XR", "A", 0, path.c_str()), 2u);
}

// A null value asks for the key to be deleted, and a null key for the whole section.
struct WriteCase {
  const char* label;
  std::string before;  // kNoFile: no file
  const char* section;
  const char* key;
  const char* value;
  std::string after;  // kNoFile: still no file
};

// Test names show the row's label, not its bytes.
void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.label; }

class ProfileWrites : public testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrites, ChangeOnlyWhatTheyConcern) {
  const WriteCase& c = GetParam();
  xrtest::TempDir dir;
  std::string path = dir.file("settings.ini");
  if (c.before != kNoFile) xrtest::write_file(path, c.before);
  // Deleting something that is not there counts as success too.
  EXPECT_TRUE(WritePrivateProfileStringA(c.section, c.key, c.value, path.c_str()));
  if (c.after == kNoFile) {
    EXPECT_FALSE(xrtest::file_exists(path));
  } else {
    EXPECT_EQ(xrtest::read_file(path), c.after);
  }
  // The folder starts empty, so the settings file is its one possible entry; a second would be a
  // leftover.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), c.after == kNoFile ? 0 : 1)
      << "no temporary file is left";
}

// A replaced line becomes exactly key=value but keeps its own line end. Added lines end in CR LF
// even where the file uses LF, and an unfinished last line is ended first: "[XR]", LF, "A=1" gains
// CR LF before "B=2". A new key goes after the section's last line with content, ahead of the
// blank lines that separate it from the next section.
INSTANTIATE_TEST_SUITE_P(
    Kernel, ProfileWrites,
    testing::Values(
        WriteCase{"CreatesTheFile", kNoFile, "XR", "A", "100", "[XR]\r\nA=100\r\n"},
        WriteCase{"ReplacesInPlaceAndKeepsEveryOtherByte",
                  "; note\n[XR]\r\nA = old  \r\nB=2\rjunk line\n\n[M]\r\nX=1",
                  "XR", "a", "new", "; note\n[XR]\r\nA=new\r\nB=2\rjunk line\n\n[M]\r\nX=1"},
        WriteCase{"AWrittenKeyHoldsExactlyKeyEqualsValue", "[M]\r\n  S = old \t \r\nF=x\r\n", "M", "S", "Re: new",
                  "[M]\r\nS=Re: new\r\nF=x\r\n"},
        WriteCase{"ReplacesAQuotedValue", "[M]\r\nR=\"> \"\r\n", "M", "R", "|", "[M]\r\nR=|\r\n"},
        WriteCase{"ReplacesAnEmptyValue", "[XR]\r\nD=\r\nE=1\r\n", "XR", "D", "x", "[XR]\r\nD=x\r\nE=1\r\n"},
        WriteCase{"AddsAKeyAtTheEndOfItsSection", "[XR]\r\nA=1\r\n\r\n[M]\r\nX=1\r\n", "XR", "B", "2",
                  "[XR]\r\nA=1\r\nB=2\r\n\r\n[M]\r\nX=1\r\n"},
        WriteCase{"EndsAnOpenLastLineFirst", "[XR]\nA=1", "XR", "B", "2", "[XR]\nA=1\r\nB=2\r\n"},
        WriteCase{"AddsASection", "[XR]\nA=1", "M", "S", "x", "[XR]\nA=1\r\n[M]\r\nS=x\r\n"},
        WriteCase{"MatchesNamesWithoutCase", "[xr]\r\nd=old\r\n", "XR", "D", "new", "[xr]\r\nd=new\r\n"},
        WriteCase{"WritesTheFirstOfRepeatedSections", "[XR]\r\nA=1\r\n[XR]\r\nA=2\r\n", "XR", "A", "9",
                  "[XR]\r\nA=9\r\n[XR]\r\nA=2\r\n"},
        WriteCase{"NullValueDeletesTheKey", "[XR]\r\nA=1\r\nB=2\r\n", "XR", "A", nullptr, "[XR]\r\nB=2\r\n"},
        WriteCase{"NullKeyDeletesTheSection", "x\r\n[XR]\r\nA=1\r\nnote\r\n[M]\r\nS=x\r\n", "xr", nullptr, nullptr,
                  "x\r\n[M]\r\nS=x\r\n"},
        WriteCase{"DeletingWhatIsMissingCreatesNothing", kNoFile, "XR", "A", nullptr, kNoFile}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ProfileWriteFailures, AFailedWriteLeavesTheOldFileWhole) {
  // 13 + 5000 + 2 = 5015 bytes, far above the numbers passed to the faults below.
  const std::string before = "[XR]\r\nA=1\r\nB=" + std::string(5000, 'b') + "\r\n";
  struct Row {
    const char* label;
    // A plain function pointer, so the lambdas in the rows cannot capture anything.
    void (*inject)();
  } rows[] = {
      {"failing write", [] { platform::testing::fail_write(1); }},
      {"short write", [] { platform::testing::short_write(1, 10); }},
      {"disk full half way", [] { platform::testing::fail_writes_after(100); }},
  };
  for (const Row& row : rows) {
    xrtest::TempDir dir;
    std::string path = dir.file("settings.ini");
    xrtest::write_file(path, before);
    platform::testing::clear_write_faults();
    // Set only after the old file is written, so that the fault meets the call under test, and
    // cleared before the last write, which has to succeed.
    row.inject();
    EXPECT_FALSE(WritePrivateProfileStringA("XR", "A", "2", path.c_str())) << row.label;
    platform::testing::clear_write_faults();
    EXPECT_EQ(xrtest::read_file(path), before) << row.label;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << row.label;
    EXPECT_TRUE(WritePrivateProfileStringA("XR", "A", "2", path.c_str())) << row.label << ": works again";
  }
}

TEST(ProfileWriteFailures, MissingFolderIsReported) {
  xrtest::TempDir dir;
  // The folder "nowhere" is never created, and the call does not create it either.
  EXPECT_FALSE(WritePrivateProfileStringA("XR", "A", "1", dir.file("nowhere/p.ini").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(WritePrivateProfileStringA(nullptr, "A", "1", dir.file("p.ini").c_str()));
}

TEST(ProfileWrites, KeepsPermissionsAndLinks) {
  xrtest::TempDir dir;
  std::string real = dir.file("real.ini"), link = dir.file("link.ini");
  xrtest::write_file(real, "[XR]\r\n");
  ::chmod(real.c_str(), 0640);
  // A write that renamed a new file over the link would turn the link into a regular file and
  // leave real.ini as it was; the next checks rule out both.
  std::filesystem::create_symlink(real, link);
  EXPECT_TRUE(WritePrivateProfileStringA("XR", "A", "1", link.c_str()));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(xrtest::read_file(real), "[XR]\r\nA=1\r\n");
  struct stat st {};
  ::stat(real.c_str(), &st);
  // A file made anew under the common umask 022 would show 0644 instead.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// The platform does not write a read-only file (the owner's write bit clear), whoever
// asks, root included.
TEST(ProfileWrites, AReadOnlyFileIsNotRewritten) {
  xrtest::TempDir dir;
  std::string path = dir.file("xr.ini");
  const std::string before = "[XR]\r\nA=1\r\n";
  // 0464 lets the group write, yet the call is refused: the owner's bit alone decides.
  for (mode_t mode : {0444, 0400, 0464}) {
    xrtest::write_file(path, before);
    ::chmod(path.c_str(), mode);
    // Each pass expects the same error, so one left from the pass before must not be mistaken for
    // it.
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringA("XR", "A", "2", path.c_str())) << mode;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << mode;
    EXPECT_EQ(xrtest::read_file(path), before) << mode;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << mode;
    ::chmod(path.c_str(), 0644);
    // The next pass then writes a new file.
    std::filesystem::remove(path);
  }
}

TEST(ProfileWrites, KeepOwnerAndGroupAndMakeNewFilesWithTheUmask) {
  xrtest::TempDir dir;
  std::string path = dir.file("xr.ini");
  // The umask belongs to the whole process, so it is put back right after the call. 0666 without
  // the bits of 027 is 0640.
  mode_t old = ::umask(027);
  EXPECT_TRUE(WritePrivateProfileStringA("XR", "A", "1", path.c_str()));
  ::umask(old);
  struct stat st {};
  ::stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "a new file: 0666 less the umask";
  // Placed after the mode check, so that part runs for every user.
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
  // Neither number is root's 0, so a replacement file that kept its creator's owner or group would
  // show.
  ASSERT_EQ(::chown(path.c_str(), 65534, 8), 0);
  EXPECT_TRUE(WritePrivateProfileStringA("XR", "A", "2", path.c_str()));
  ::stat(path.c_str(), &st);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 8u);
  EXPECT_EQ(xrtest::read_file(path), "[XR]\r\nA=2\r\n");
}

}  // namespace
