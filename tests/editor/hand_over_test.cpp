// The hand-over to the mail command, with a stand-in that records what it gets: its
// arguments without a shell, the message with LF line ends and without the store's
// status line, its status, the first line of its errors; programs that cannot start or
// do not end.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/editor.h"
#include "support/fixtures.h"

namespace {

// Runs editor::HandToCommand on a shell script that each test gets in its own temporary directory.
// The script stores its arguments and its input in files beside itself, which the tests read back,
// and can be told to fail. Message has a Status line in its header and another in its body: only
// the first may disappear on the way.
const char Message[] = "From: a@b\r\nTo: c@d\r\nStatus: Read\r\nSubject: x\r\n\r\nZeile 1\r\nStatus: bleibt\r\n";

class HandOver : public testing::Test {
 protected:
  void SetUp() override {
    // With a first argument other than -t the script prints two error lines and exits with the
    // second argument as its status.
    xrtest::write_file(dir.file("stand-in"),
                       "#!/bin/sh\n"
                       "for a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$(dirname \"$0\")/args\"\n"
                       "cat > \"$(dirname \"$0\")/input\"\n"
                       "[ -n \"$1\" ] && [ \"$1\" != -t ] && { printf 'sendmail: %s\\nmore\\n' \"$1\" >&2; exit \"$2\"; }\n"
                       "exit 0\n");
    // The script is started directly, so it needs the execute permission.
    std::filesystem::permissions(dir.file("stand-in"), std::filesystem::perms::owner_all);
    folder = dir.folder("Ausgang");
  }
  editor::HandOver hand(const std::string& arguments, DWORD patience = 10000) {
    return editor::HandToCommand(dir.file("stand-in") + arguments, Message, folder, patience);
  }
  xrtest::TempDir dir;
  std::string folder;
};

TEST_F(HandOver, TheCommandGetsTheMessageWithLineFeeds) {
  editor::HandOver r = hand(" -t -i \"-f x y\" $HOME");
  EXPECT_TRUE(r.sent()) << r.reason;
  // Double quotes keep "-f x y" together, and $HOME arrives unexpanded.
  EXPECT_EQ(xrtest::read_file(dir.file("args")), "[-t][-i][-f x y][$HOME]");
  EXPECT_EQ(xrtest::read_file(dir.file("input")), "From: a@b\nTo: c@d\nSubject: x\n\nZeile 1\nStatus: bleibt\n");
  EXPECT_TRUE(std::filesystem::is_empty(folder)) << "its temporary files are gone";
}

TEST_F(HandOver, AFailureSaysWhy) {
  struct Row {
    std::string arguments;
    DWORD exit_code;
    // Single quotes do not group: '' arrives as two characters, or the script would have found an
    // empty argument and exited with 0.
    const char* reason;
  } rows[] = {{" kein-Empfaenger 1", 1, "sendmail: kein-Empfaenger"}, {" '' 75", 75, "sendmail: ''"}};
  for (const Row& row : rows) {
    editor::HandOver r = hand(row.arguments);
    EXPECT_FALSE(r.sent());
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, row.exit_code);
    EXPECT_EQ(r.reason, row.reason);
  }
}

TEST_F(HandOver, CommandsThatCannotStartOrDoNotEnd) {
  editor::HandOver missing = editor::HandToCommand(dir.file("nirgends") + " -t", Message, folder, 1000);
  EXPECT_FALSE(missing.started);
  EXPECT_EQ(missing.reason, "der Befehl wurde nicht gefunden");
  editor::HandOver hanging = editor::HandToCommand("sleep 30", Message, folder, 200);
  EXPECT_FALSE(hanging.sent());
  // The message counts whole seconds, so a patience of 200 milliseconds reads as 0.
  EXPECT_EQ(hanging.reason, "der Versandbefehl hat nicht in 0 Sekunden geantwortet");
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
