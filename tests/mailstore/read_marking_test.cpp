// MarkRead: where the status line goes, lines that pass whole, the files it leaves alone,
// and a rewrite that fails at any write, which must leave the message as it was.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "mailstore/mailstore.h"
#include "mailstore/summary.h"
#include "platform/testing.h"
#include "support/centre/store_fixture.h"

namespace {

using namespace std::string_literals;
namespace faults = platform::testing;

// Runs MarkRead on message files of many shapes and compares the file afterwards byte by byte.
// Most of the tests go through mark(), which writes the message, marks it and checks that neither
// the message's folder nor the temporary folder gained an entry. A result of 1 goes with the
// rewritten content, a result of 0 with the old bytes. Injected write faults outlive a single
// call, so they are cleared around each test and again between injections.
class MarkReadTest : public testing::Test {
 protected:
  void SetUp() override { faults::clear_write_faults(); }
  void TearDown() override { faults::clear_write_faults(); }

  xrtest::MailStore store;
  // Declared after the store, so TMPDIR is redirected only once the store's folder exists, and is
  // put back before the store goes.
  xrtest::TempFolderWatch temp;
  std::string folder = store.folder("priv");

  // Marks a message made of `bytes`; checks that no temporary file is left anywhere.
  int mark(const std::string& bytes, const std::string& name = "00000001") {
    // Writing the file anew on each call lets a test mark the same name in a loop, starting from
    // unmarked bytes each time.
    MessageItem item = xrtest::item_for(store.message(folder, name, bytes));
    // Taken after the message is written, so the message is in both lists and only a leftover or a
    // lost file makes them differ.
    std::string before = xrtest::folder_entries(folder);
    int result = MarkRead(&item);
    EXPECT_EQ(xrtest::folder_entries(folder), before) << "entries of the message's folder";
    EXPECT_EQ(temp.entries(), "") << "system temporary folder";
    return result;
  }
  std::string content(const std::string& name = "00000001") { return xrtest::read_file(folder + name); }
};

struct RewriteCase {
  const char* label;
  std::string before, after;
};

TEST_F(MarkReadTest, PutsTheStatusLineBeforeTheFirstEmptyLine) {
  const std::string longLine(300000, 'h');
  const std::string edgeLine(65535, 'e');  // its CR ends one read block, its LF begins the next
  const RewriteCase cases[] = {
      {"header and body", "Subject: s\r\n\r\nbody\r\n", "Subject: s\r\nStatus: Read\r\n\r\nbody\r\n\r\n"},
      {"header only", "Subject: s\r\nFrom: f\r\n", "Subject: s\r\nFrom: f\r\nStatus: Read\r\n\r\n"},
      {"header only, no closing line break", "Subject: s\r\nFrom: f", "Subject: s\r\nFrom: f\r\nStatus: Read\r\n\r\n"},
      {"one line without a line end", "Subject: x", "Subject: x\r\nStatus: Read\r\n\r\n"},
      {"only the first empty line", "A: 1\r\n\r\nb1\r\n\r\nb2\r\n", "A: 1\r\nStatus: Read\r\n\r\nb1\r\n\r\nb2\r\n\r\n"},
      {"Status: O is kept", "Status: O\r\n\r\nx", "Status: O\r\nStatus: Read\r\n\r\nx\r\n"},
      {"bare CR line ends become CR LF", "A: 1\r\rb\r", "A: 1\r\nStatus: Read\r\n\r\nb\r\n\r\n"},
      {"a line feed not after a CR is content", "A: 1\nx\r\n\r\nb\n\r\n", "A: 1\nx\r\nStatus: Read\r\n\r\nb\n\r\n\r\n"},
      {"a line of line feeds is the empty line", "A: 1\r\n\n\r\nbody", "A: 1\r\nStatus: Read\r\n\n\r\nbody\r\n"},
      {"many line feeds", "A\r\n" + std::string(100, '\n') + "\r\nb",
       "A\r\nStatus: Read\r\n" + std::string(100, '\n') + "\r\nb\r\n"},
      {"empty first line", "\r\nbody", "Status: Read\r\n\r\nbody\r\n"},
      {"NUL bytes", "A: \0x\r\n\r\n\0"s, "A: \0x\r\nStatus: Read\r\n\r\n\0\r\n"s},
      {"long lines survive whole", "Subject: " + longLine + "\r\n\r\n" + longLine + "\r\n",
       "Subject: " + longLine + "\r\nStatus: Read\r\n\r\n" + longLine + "\r\n\r\n"},
      {"line end across a block edge", edgeLine + "\r\n\r\nb", edgeLine + "\r\nStatus: Read\r\n\r\nb\r\n"},
      {"empty line across a block edge", edgeLine + "\r\n\r\n\r\nb", edgeLine + "\r\nStatus: Read\r\n\r\n\r\nb\r\n"},
  };
  for (const RewriteCase& c : cases) {
    EXPECT_EQ(mark(c.before), 1) << c.label;
    EXPECT_EQ(content(), c.after) << c.label;
    MessageItem listed = xrtest::item_for(folder + "00000001");
    ASSERT_TRUE(ReadSummary(&listed));
    EXPECT_EQ(listed.read, 1) << c.label << ": the list sees the status line";
  }
}

// Another session or program marked the message after it was listed: the header it has
// just read decides, so the answer is 1 and no second status line is written. A status
// line that the list does not count as a read mark is no reason to stop.
TEST_F(MarkReadTest, AHeaderThatSaysReadAlreadyIsLeftAsItIs) {
  const std::string edgeLine(65535, 'e');
  struct Row {
    const char* label;
    std::string bytes;
    bool readAlready;
  } rows[] = {
      {"Status: Read", "Subject: s\r\nStatus: Read\r\n\r\nbody\r\n", true},
      {"in small letters", "status: ro\r\nSubject: s\r\n\r\nbody\r\n", true},
      {"the last line of a header without a line end", "Subject: s\r\nStatus: RO", true},
      {"a line feed inside, which the list leaves out", "Sta\ntus: Read\r\n\r\nbody\r\n", true},
      {"behind a line that ends a read block", edgeLine + "\r\nStatus: Read\r\n\r\nb\r\n", true},
      {"Status: R alone is no read mark", "Status: R\r\n\r\nbody\r\n", false},
      {"nor is Status: O", "Status: O\r\n\r\nbody\r\n", false},
      {"nor X-Status", "X-Status: Read\r\n\r\nbody\r\n", false},
      {"nor a status line in the body", "Subject: s\r\n\r\nStatus: Read\r\n", false},
  };
  for (const Row& row : rows) {
    MessageItem item = xrtest::item_for(store.message(folder, "00000001", row.bytes));
    Outcome o = MarkReadOutcome(&item);
    EXPECT_EQ(o.kind, OutcomeDone) << row.label;
    EXPECT_EQ(o.reason, row.readAlready ? ReasonAlreadyRead : ReasonNone) << row.label;
    const std::string now = content();
    if (row.readAlready) {
      EXPECT_EQ(now, row.bytes) << row.label;
    } else {
      EXPECT_EQ(std::count(now.begin(), now.end(), '\r'), std::count(row.bytes.begin(), row.bytes.end(), '\r') + 2)
          << row.label << ": one status line more";
    }
    EXPECT_EQ(xrtest::folder_entries(folder), "00000001") << row.label;
    // Marked once, a second marking finds the mark.
    EXPECT_EQ(MarkReadOutcome(&item).reason, ReasonAlreadyRead) << row.label;
  }
}

// An empty file has no line to take a status line, and is what a delivering program has
// made before it writes the message into it: left as it is, unread, marked once it holds
// a message.
TEST_F(MarkReadTest, AnEmptyFileStaysEmptyAndUnread) {
  MessageItem item = xrtest::item_for(store.message(folder, "00000001", ""));
  Outcome o = MarkReadOutcome(&item);
  EXPECT_EQ(o.kind, OutcomeDeferred);
  EXPECT_EQ(o.reason, ReasonEmpty);
  EXPECT_EQ(content(), "");
  EXPECT_EQ(xrtest::folder_entries(folder), "00000001");
  xrtest::write_file(folder + "00000001", "Subject: s\r\n\r\nbody\r\n");
  EXPECT_EQ(MarkRead(&item), 1);
  EXPECT_EQ(content(), "Subject: s\r\nStatus: Read\r\n\r\nbody\r\n\r\n");
}

TEST_F(MarkReadTest, LeavesFilesWithLineFeedsOnlyUntouched) {
  // There is no CR in these bytes. Having no line end at all is a different case: "Subject: x"
  // above is marked.
  const std::string bytes = "Subject: s\nFrom: f\n\nbody\n";
  EXPECT_EQ(mark(bytes), 0);
  EXPECT_EQ(content(), bytes);
}

TEST_F(MarkReadTest, NoMarkInTheFolderKeepsEveryMessageUnread) {
  // The name alone counts: a file called NoMark and a directory of that name both keep the message
  // unread.
  for (bool directory : {false, true}) {
    if (directory) store.folder("priv/NoMark");
    else xrtest::write_file(folder + "NoMark", "");
    const std::string bytes = "Subject: s\r\n\r\nbody\r\n";
    EXPECT_EQ(mark(bytes), 0) << "directory " << directory;
    EXPECT_EQ(content(), bytes);
    // Clears the file of the first pass; otherwise the directory of the second pass could not be
    // created under the same name.
    std::filesystem::remove_all(folder + "NoMark");
  }
}

TEST_F(MarkReadTest, AMissingFileOrADirectoryGivesZeroAndCreatesNothing) {
  // 00000002 exists as a directory, while 00000003 does not exist at all.
  store.folder("priv/00000002");
  for (const char* name : {"00000002", "00000003"}) {
    MessageItem item = xrtest::item_for(folder + name);
    std::string before = xrtest::folder_entries(folder);
    EXPECT_EQ(MarkRead(&item), 0) << name;
    EXPECT_EQ(xrtest::folder_entries(folder), before) << name;
    EXPECT_EQ(temp.entries(), "") << name;
  }
}

TEST_F(MarkReadTest, AFileThatCannotBeReplacedStaysAsItWas) {
  const std::string bytes = "Subject: s\r\n\r\nbody\r\n";
  std::string path = store.message(folder, "00000001", bytes);
  // Another reader that does not allow deletion blocks the rename over the file.
  HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  // The handle has to stay open across this call, since it is what blocks the rename.
  EXPECT_EQ(mark(bytes), 0);
  CloseHandle(holder);
  EXPECT_EQ(content(), bytes);
}

// The marked copy is written beside the message alone, never into the shared folder.
TEST_F(MarkReadTest, NeedsNoTemporaryFolder) {
  // Overrides the redirection made by the temp member, whose destructor still restores the value
  // from before the test.
  setenv("TMPDIR", (store.base() + "missing/").c_str(), 1);
  const std::string bytes = "Subject: s\r\n\r\nbody\r\n";
  EXPECT_EQ(mark(bytes), 1);
  EXPECT_EQ(content(), "Subject: s\r\nStatus: Read\r\n\r\nbody\r\n\r\n");
}

// Every write of the rewrite, made to fail or to store less, leaves the message whole.
TEST_F(MarkReadTest, AFailingWriteAnywhereLeavesTheMessageAsItWas) {
  std::string bytes = "Subject: s\r\n\r\n";
  // 280000 bytes are more than four blocks of 65536, so the rewrite needs several writes and can
  // be broken at its start, middle and end.
  for (int i = 0; bytes.size() < 280000; ++i) bytes += "body line " + std::to_string(i) + "\r\n";
  // A run without faults must succeed first; its write count then sets the upper limit for nth
  // below.
  EXPECT_EQ(mark(bytes), 1);
  int writes = faults::write_count();
  // Stops the test here, because with a count of zero the loop below would pass without trying
  // anything.
  ASSERT_GE(writes, 4) << "several writes into the temporary file";

  struct Fault {
    const char* label;
    void (*inject)(int nth);
  } kinds[] = {
      {"fails", [](int nth) { faults::fail_write(nth); }},
      {"stores nothing", [](int nth) { faults::short_write(nth, 0); }},
      {"stores one byte", [](int nth) { faults::short_write(nth, 1); }},
  };
  for (const Fault& kind : kinds) {
    for (int nth = 1; nth <= writes; ++nth) {
      faults::clear_write_faults();
      kind.inject(nth);
      EXPECT_EQ(mark(bytes), 0) << kind.label << " at write " << nth;
      // Lifted before the content is checked and before the next round writes the message again,
      // so the fault touches the marking alone.
      faults::clear_write_faults();
      EXPECT_EQ(content(), bytes) << kind.label << " at write " << nth;
    }
  }
  // The marked form is 16 bytes longer (the status line and the last line's CR LF); the
  // last budget is one byte short of it.
  for (unsigned long long after : {0ull, 1ull, 65536ull, 200000ull, bytes.size() + 15ull}) {
    faults::clear_write_faults();
    // The limit here is a number of bytes, not the position of a write. With 0 nothing fits, and
    // with the size plus 15 everything but the final byte does.
    faults::fail_writes_after(after);
    EXPECT_EQ(mark(bytes), 0) << "disk full after " << after;
    faults::clear_write_faults();
    EXPECT_EQ(content(), bytes) << "disk full after " << after;
  }
}

}  // namespace
