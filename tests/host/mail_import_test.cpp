// xr-host --import: generated mbox, Maildir and MH sources imported and compared with
// what they hold, message by message and in their order; the read state each source
// keeps; a message that cannot be read reported and skipped; the source never changed.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host_program.h"
#include "support/fixtures.h"

namespace {

namespace fs = std::filesystem;
using xrtest::lines_of;
using xrtest::RunResult;

// Messages with LF line ends, as the tools that write mailboxes keep them.
std::vector<std::string> generated_messages(int n) {
  // Both i % 5 and i % 7 are worked out from the index, so a message's content is fixed by its
  // place and a test can rebuild what it expects.
  std::vector<std::string> m;
  for (int i = 0; i < n; ++i) {
    std::string text = "From: sender" + std::to_string(i) + "@db0xyz\nSubject: Nachricht " + std::to_string(i) + "\n";
    // Messages 3, 10, 17, 24, 31 and 38 carry a read state of their own. Among the fixture's 40
    // messages they meet all five body kinds.
    if (i % 7 == 3) text += "Status: RO\nX-Status: A\n";
    text += "\n";
    switch (i % 5) {
      // Three depths of quoting. Undoing must take off exactly one ">", or the second and third
      // line would no longer match.
      case 0: text += "From the start of a line\n>From a quoted line\n>>From twice\n"; break;
      // Unquoted, this line would look like the start of the next message, since it follows an
      // empty line.
      case 1: text += "Text\n\nFrom 10:00 on, after an empty line\n"; break;
      case 2: break;  // no body
      // The length 16 is given because the text holds a NUL; without it the string would end after
      // \xFF.
      case 3: text += std::string("bytes \x01\xE4\xFF\0 kept\n", 16); break;
      // The two empty lines at the end belong to the message. In an mbox a third follows as the
      // separator, and only that one may go.
      default: text += std::string(3000 + i, 'x') + "\n\n\n"; break;
    }
    m.push_back(text);
  }
  return m;
}

// The text expected in the store for a message the source counts as read. `stored` must have CR LF
// line ends and an empty line after its header. A message with its own "Status: RO" stays as it
// is.
std::string marked(const std::string& stored) {
  if (stored.find("\r\nStatus: RO\r\n") != std::string::npos) return stored;
  std::string s = stored;
  // The + 2 steps over the CR LF of the last header line, so the new line lands before the empty
  // one: "Subject: a\r\n\r\n" becomes "Subject: a\r\nStatus: Read\r\n\r\n".
  s.insert(s.find("\r\n\r\n") + 2, "Status: Read\r\n");
  return s;
}

// Lines that begin with ">" * k + "From " get one more ">", as mboxrd writes them.
std::string mboxrd(const std::vector<std::string>& messages) {
  std::string box;
  for (size_t i = 0; i < messages.size(); ++i) {
    // The sender carries the message's index, which the mbox test looks for again in
    // X-Envelope-From.
    box += "From sender" + std::to_string(i) + "@db0xyz Mon Jan  1 10:00:" + (i < 10 ? "0" : "") +
           std::to_string(i % 60) + " 2024\n";
    size_t at = 0;
    const std::string& m = messages[i];
    while (at < m.size()) {
      size_t end = m.find('\n', at);
      // The line keeps its LF; a last line without one runs to the end of the message.
      std::string line = m.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
      // Looks past any quotes already there: "From the start" has 0 and becomes ">From the start",
      // ">>From twice" has 2 and becomes ">>>From twice". A line of nothing but ">" without an LF
      // gives npos, which compare() would throw on.
      size_t quotes = line.find_first_not_of('>');
      if (quotes != std::string::npos && line.compare(quotes, 5, "From ") == 0) box += ">";
      box += line;
      at = end == std::string::npos ? m.size() : end + 1;
    }
    // The empty line that ends an entry is part of the mbox, not of the message.
    box += "\n";
  }
  return box;
}

// Every entry below `root` with its bytes and modification time.
std::map<std::string, std::string> snapshot(const std::string& root) {
  std::map<std::string, std::string> s;
  auto take = [&s](const fs::path& path) {
    // Zeroed, so an entry that lstat fails on yields fixed values instead of stray ones.
    struct stat st {};
    ::lstat(path.c_str(), &st);
    // A directory's modification time changes when an entry in it is made, renamed or removed. The
    // access time is left out, as merely reading the source may change it.
    s[path.string()] = std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " +
                       std::to_string(st.st_mode) + " " + (S_ISREG(st.st_mode) ? xrtest::read_file(path) : "");
  };
  // The iterator below does not yield the root itself, and a root that is a single file has
  // nothing to iterate over.
  take(root);
  if (fs::is_directory(root))
    for (const auto& e : fs::recursive_directory_iterator(root)) take(e.path());
  return s;
}

// Each test gets a fresh directory with a mail root in base/mail, builds a source beside it, runs
// the real xr-host on it through import() and reads the result back with stored().
class Import : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test that runs xr-host as nobody needs to pass through this directory.
    fs::permissions(dir.path(), fs::perms(0755));
    dir.folder("base/mail");
    dir.folder("scratch");
  }

  // `as_user` holds options for setpriv; when it is empty the program runs directly as the current
  // user. `more` goes behind the fixed arguments.
  RunResult import(const std::string& source, const std::string& into, const std::vector<std::string>& as_user = {},
                   const std::vector<std::string>& more = {}) {
    std::vector<std::string> args{"--base", base, "--import", source, "--into", into};
    args.insert(args.end(), more.begin(), more.end());
    std::string program = xrtest::built("xr-host");
    if (!as_user.empty()) {
      // Both inserts go to the front, so the later one ends up first: setpriv's options, then the
      // path of xr-host, then its arguments.
      args.insert(args.begin(), program);
      args.insert(args.begin(), as_user.begin(), as_user.end());
      program = "/usr/bin/setpriv";
    }
    return xrtest::run_program(program, args, {{"HOME", dir.folder("home")}}, dir.file("scratch/"), 60);
  }

  // The folder's messages in the order of their numbers.
  std::vector<std::string> stored(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(mail + folder))
      if (e.path().filename() != "SEQ") names.push_back(e.path().filename().string());
    // A directory is listed in no particular order. Message names are numbers padded with zeros,
    // such as 00000006, so sorting them as text sorts them by number.
    std::sort(names.begin(), names.end());
    std::vector<std::string> texts;
    for (const std::string& n : names) texts.push_back(xrtest::read_file(mail + folder + "/" + n));
    return texts;
  }

  void expect_same(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    // The sizes come first because the loop indexes `got`. A failed ASSERT leaves only this
    // helper; the calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "message " << i + 1;
  }

  // The order of these members matters: `base` is initialised from `dir`, and `mail` from `base`.
  xrtest::TempDir dir;
  std::string base = dir.path() + "base";
  std::string mail = base + "/mail/";
  const std::vector<std::string> messages = generated_messages(40);
};

TEST_F(Import, AnMboxArrivesMessageByMessageWithItsQuotingUndone) {
  std::string box = dir.file("Posteingang.mbox");
  xrtest::write_file(box, mboxrd(messages));
  auto before = snapshot(dir.path() + "Posteingang.mbox");
  RunResult run = import(box, "Alt");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(lines_of(run.err), std::vector<std::string>{"xr-host: 40 messages imported into Alt"});
  std::vector<std::string> want;
  for (size_t i = 0; i < messages.size(); ++i)
    want.push_back("X-Envelope-From: sender" + std::to_string(i) + "@db0xyz\r\n" + xrtest::with_crlf(messages[i]));
  expect_same(stored("Alt"), want);
  EXPECT_EQ(snapshot(dir.path() + "Posteingang.mbox"), before) << "the source is never changed";
}

TEST_F(Import, AMaildirKeepsItsOrderAndItsSeenFlag) {
  std::string md = dir.folder("Maildir");
  dir.folder("Maildir/cur");
  dir.folder("Maildir/new");
  dir.folder("Maildir/tmp");
  std::vector<std::string> want;
  for (size_t i = 0; i < messages.size(); ++i) {
    // Delivery times go up with i; the names of cur/ and new/ interleave.
    std::string unique = std::to_string(1700000000 + 1000 * i) + ".M" + std::to_string(i) + "P99.host";
    // Only ":2,S" and ":2,FS" hold the seen flag, so messages with i % 5 of 0 or 2 are expected as
    // read. The empty entry stands for a message still in new/.
    const char* flags[] = {":2,S", ":2,", ":2,FS", ":2,RT", ""};
    std::string f = flags[i % 5];
    xrtest::write_file(md + (f.empty() ? "new/" : "cur/") + unique + f, messages[i]);
    want.push_back(f.find('S') != std::string::npos ? marked(xrtest::with_crlf(messages[i])) : xrtest::with_crlf(messages[i]));
  }
  // Its time is earlier than all the others, so if tmp/ were imported it would come first and make
  // 41 messages.
  xrtest::write_file(md + "tmp/1600000000.M1P1.host", "Subject: still being delivered\n\n");
  auto before = snapshot(md);
  RunResult run = import(md, "Maildir");
  EXPECT_EQ(run.status, 0) << run.err;
  expect_same(stored("Maildir"), want);
  EXPECT_EQ(snapshot(md), before);
}

TEST_F(Import, AnMhFolderGoesInNumericOrderAndOnlyUnseenStaysUnread) {
  std::string mh = dir.folder("mh/inbox");
  std::vector<int> numbers;
  for (int i = 0; i < 40; ++i) numbers.push_back(i < 9 ? i + 1 : 10 * i);  // 1..9, 90, 100, ...: 100 sorts after 90
  std::vector<std::string> want;
  for (size_t i = 0; i < numbers.size(); ++i) {
    xrtest::write_file(mh + std::to_string(numbers[i]), messages[i]);
    // The same set as the unseen sequence written below: 2, 5 to 9, and 200, which is message 20.
    bool unseen = numbers[i] == 2 || (numbers[i] >= 5 && numbers[i] <= 9) || numbers[i] == 200;
    want.push_back(unseen ? xrtest::with_crlf(messages[i]) : marked(xrtest::with_crlf(messages[i])));
  }
  // The sequence runs on over a line that begins with a space, so 200 is found only if that line
  // is joined on. "cur" has no say in the read state.
  xrtest::write_file(mh + ".mh_sequences", "cur: 7\nunseen: 2 5-9\n 200\n");
  // Neither this name nor .xmhcache is a plain number, so neither counts as a message.
  xrtest::write_file(mh + ",3", "Subject: removed in MH\n\n");
  xrtest::write_file(mh + ".xmhcache", "x");
  auto before = snapshot(mh);
  RunResult run = import(mh, "MH");
  EXPECT_EQ(run.status, 0) << run.err;
  expect_same(stored("MH"), want);
  EXPECT_EQ(snapshot(mh), before);
}

// Run as a second user, for whom one message of the source is unreadable.
TEST_F(Import, AMessageThatCannotBeReadIsReportedAndSkipped) {
  // Root could read a file of mode 0 all the same, hence the change of user.
  std::string mh = dir.folder("mh");
  for (int i = 1; i <= 3; ++i) xrtest::write_file(mh + std::to_string(i), messages[i]);
  ::chmod((mh + "2").c_str(), 0);
  // All three are unseen, so no status line is added. Message 3 still has the "Status: RO" it was
  // generated with.
  xrtest::write_file(mh + ".mh_sequences", "unseen: 1-3\n");
  // The importing user has to create the folder MH in the mail root. The chown, like the change of
  // user, needs the test to run as root.
  ASSERT_EQ(::chown(mail.c_str(), 65534, 65534), 0);
  RunResult run = import(mh, "MH", {"--reuid=nobody", "--regid=nogroup", "--clear-groups"});
  // The skipped message shows in the exit status although the other two were stored.
  EXPECT_EQ(run.status, 66) << run.err;
  std::vector<std::string> said = lines_of(run.err);
  ASSERT_EQ(said.size(), 2u) << run.err;
  EXPECT_EQ(said[0], "xr-host: cannot read " + mh + "2 (Permission denied); skipped");
  EXPECT_EQ(said[1], "xr-host: 2 messages imported into MH, 1 message skipped");
  expect_same(stored("MH"), {xrtest::with_crlf(messages[1]), xrtest::with_crlf(messages[3])});
}

// An import converts as a delivery does; with --raw the messages stay as they came,
// their read state (a status line) and the mbox's envelope line and quoting aside.
TEST_F(Import, TextComesInWindows1252AndRawKeepsTheMessagesAsTheyCame) {
  // The body begins with a literal ">From", which mboxrd() writes as ">>From"; the import has to
  // give back one quote, with --raw too.
  const std::string internet = "Subject: =?utf-8?q?K=C3=A4se?=\nContent-Type: text/plain; charset=utf-8\n"
                               "Content-Transfer-Encoding: quoted-printable\n\n>From M=C3=BCnchen\n";
  // In UTF-8 C3 A4 and C3 BC are the letters that windows-1252 writes as E4 and FC. The two header
  // fields have to change along with the bytes.
  const std::string converted = "Subject: K\xE4se\r\nContent-Type: text/plain; charset=windows-1252\r\n"
                                "Content-Transfer-Encoding: 8bit\r\n\r\n>From M\xFCnchen\r\n";
  const std::string envelope = "X-Envelope-From: sender0@db0xyz\r\n";
  std::string box = dir.file("box"), md = dir.folder("Maildir");
  xrtest::write_file(box, mboxrd({internet}));
  dir.folder("Maildir/cur");
  xrtest::write_file(md + "cur/1700000000.M1P1.host:2,S", internet);
  struct Row {
    const char* label;
    std::string source;
    std::vector<std::string> more;
    std::string stored;
  } rows[] = {
      {"mbox", box, {}, envelope + converted},
      {"mbox, --raw", box, {"--raw"}, envelope + xrtest::with_crlf(internet)},
      {"Maildir, seen", md, {}, marked(converted)},
      {"Maildir, seen, --raw", md, {"--raw"}, marked(xrtest::with_crlf(internet))},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    // Each row starts without the folder, so the one message found there is from this run.
    fs::remove_all(mail + "Eingang");
    RunResult run = import(row.source, "Eingang", {}, row.more);
    EXPECT_EQ(run.status, 0) << row.label << ": " << run.err;
    expect_same(stored("Eingang"), {row.stored});
  }
}

TEST_F(Import, ASourceThatIsNoMailboxIsRefused) {
  xrtest::write_file(dir.file("notes.txt"), "Subject: no envelope line\n\n");
  struct Row {
    const char* label;
    std::string source;
    int status;
    const char* says;
  } rows[] = {
      {"a file that is no mbox", dir.file("notes.txt"), 65, "does not begin with a \"From \" line"},
      {"a source that is not there", dir.file("nowhere"), 66, "No such file"},
      {"the folder itself", mail + "Eingang", 64, "into itself"},
  };
  // Made beforehand so that the last row has a source that exists, and so that the check after the
  // loop can see whether a refused import left anything, even a SEQ.
  dir.folder("base/mail/Eingang");
  for (const Row& row : rows) {
    RunResult run = import(row.source, "Eingang");
    EXPECT_EQ(run.status, row.status) << row.label << ": " << run.err;
    EXPECT_EQ(lines_of(run.err).size(), 1u) << row.label << ": " << run.err;
    EXPECT_NE(run.err.find(row.says), std::string::npos) << row.label << ": " << run.err;
  }
  EXPECT_TRUE(fs::is_empty(mail + "Eingang"));
}

TEST_F(Import, AnImportGoesOnFromTheFoldersSeqNumber) {
  dir.folder("base/mail/Eingang");
  // SEQ holds the next number in four bytes, lowest first: here 5. The length is given because of
  // the NULs.
  xrtest::write_file(mail + "Eingang/SEQ", std::string("\x05\0\0\0", 4));
  // Number 6 is in use already, so the two messages must take 5 and 7 and leave SEQ at 8.
  xrtest::write_file(mail + "Eingang/00000006", "taken");
  std::string box = dir.file("box");
  xrtest::write_file(box, mboxrd({messages[0], messages[1]}));
  RunResult run = import(box, "Eingang");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(mail + "Eingang/00000005"));
  EXPECT_TRUE(fs::exists(mail + "Eingang/00000007"));
  EXPECT_EQ(xrtest::read_file(mail + "Eingang/00000006"), "taken");
  EXPECT_EQ(xrtest::read_file(mail + "Eingang/SEQ"), std::string("\x08\0\0\0", 4));
}

// A long import says how far it is: another program holds the folder's lock for more than
// a second, so the first batch is named late and a progress line follows it.
TEST_F(Import, ALongImportShowsItsProgress) {
  std::string box = dir.file("box");
  std::vector<std::string> many;
  for (int i = 0; i < 300; ++i) many.push_back(messages[static_cast<size_t>(i) % messages.size()]);
  xrtest::write_file(box, mboxrd(many));
  std::string folder = dir.folder("base/mail/Eingang");
  // flock belongs to the open file, so a copy of the descriptor inherited by xr-host would keep
  // the lock after the close below; O_CLOEXEC prevents that.
  int held = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  std::thread release([held] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    ::close(held);
  });
  RunResult run = import(box, "Eingang");
  // Joined before any ASSERT can leave the test: destroying a thread that is still joinable ends
  // the whole program.
  release.join();
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> said = lines_of(run.err);
  // The last line is the total, so a second one means that progress was shown.
  ASSERT_GE(said.size(), 2u) << run.err;
  // The first batch: 256 messages, or fewer when writing them took more than half a second.
  const std::string& progress = said.front();
  EXPECT_TRUE(progress.starts_with("xr-host: ") && !progress.starts_with("xr-host: 0 ")) << run.err;
  EXPECT_NE(progress.find(" of 300 messages imported ("), std::string::npos) << run.err;
  EXPECT_TRUE(progress.ends_with(" a second)")) << run.err;
  EXPECT_EQ(said.back(), "xr-host: 300 messages imported into Eingang");
  EXPECT_EQ(stored("Eingang").size(), 300u);
}

}  // namespace
