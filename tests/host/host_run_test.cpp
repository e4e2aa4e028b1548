// Whole runs of xr-host against the stand-in library: the record it hands over, the key
// script reaching the message centre's window token by token, shots, the host window's
// command log, closing on the headless display (through a waiting message box too), and
// the exit statuses with their one-line messages.
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host_program.h"

namespace {

namespace fs = std::filesystem;
using xrtest::HostProgram;
using xrtest::lines_of;
using xrtest::lines_starting;
using xrtest::RunResult;

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// Exactly one line is allowed, so an additional warning fails the test even when the expected
// message is there.
void expect_one_line(const std::string& err, const std::string& part) {
  EXPECT_EQ(lines_of(err).size(), 1u) << err;
  EXPECT_NE(err.find(part), std::string::npos) << err;
  EXPECT_TRUE(err.starts_with("xr-host: ")) << err;
}

// gtest makes a new fixture object for each test, so folders, copies and pictures are not shared
// between tests.
class HostRun : public ::testing::Test {
 protected:
  // From here on the program runs from its private bin folder, which has no demo store beside it
  // until a test puts one there.
  void SetUp() override { host.install("libxrtest_standin.so"); }

  // Passes --base on every call, so tests of the working copy call host.run themselves. Empty keys
  // leave --keys out altogether, and the additional arguments go last.
  RunResult headless(const std::string& keys, std::vector<std::string> more = {}) {
    std::vector<std::string> args{"--headless", "--base", host.base()};
    if (!keys.empty()) args.insert(args.end(), {"--keys", keys});
    args.insert(args.end(), more.begin(), more.end());
    RunResult r = host.run(args);
    // EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    EXPECT_FALSE(r.timed_out);
    return r;
  }

  HostProgram host;
};

// What the message centre's window receives from one token: its reports, input only.
struct InputCase {
  const char* label;
  const char* keys;
  // In order of arrival, without the leading "standin: ".
  std::vector<std::string> received;
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.keys; }

// Reports outside this list, such as "standin: ready" or "standin: box 2", do not count as input.
// A new kind of input report has to be added here, or the comparisons will pass over it.
const std::vector<std::string> input_report_prefixes{"standin: key", "standin: char", "standin: syschar",
                                                     "standin: down", "standin: up", "standin: dblclk",
                                                     "standin: wheel"};

std::vector<std::string> input_reports(const std::string& out) {
  std::vector<std::string> found;
  // The space added to each prefix makes it match a whole word, not the beginning of a longer one.
  for (const std::string& line : lines_of(out))
    for (const std::string& p : input_report_prefixes)
      if (line.starts_with(p + " ")) {
        // "standin: " is 9 characters long, so "standin: key 65" is kept as "key 65".
        found.push_back(line.substr(9));
        break;
      }
  return found;
}

// HostRun already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ScriptInput : public HostRun, public ::testing::WithParamInterface<InputCase> {};

TEST_P(ScriptInput, ReachesTheMessageCentreWindow) {
  RunResult r = headless(GetParam().keys);
  ASSERT_EQ(r.status, 0) << r.err;
  // Joined into one text, so a failure shows both lists line by line.
  EXPECT_EQ(joined(input_reports(r.out)), joined(GetParam().received));
}

// A letter's key code is the same in both cases: "a" and "A" both give key 65, and the capital
// adds shift, just as Shift+a does. With Alt the character arrives as syschar instead of char. A
// wheel notch counts 120, so wheel:30,40,-2 arrives as -240 at 30,40. A double click is four
// reports, with dblclk in place of the second down. A wait leaves no report, and the last row
// shows that it does not disturb the order of the keys around it.
INSTANTIATE_TEST_SUITE_P(
    Host, ScriptInput,
    ::testing::Values(
        InputCase{"small", "a", {"key 65", "char a"}}, InputCase{"capital", "A", {"key 65 shift", "char A"}},
        InputCase{"shifted", "Shift+a", {"key 65 shift", "char A"}}, InputCase{"digit", "7", {"key 55", "char 7"}},
        InputCase{"function", "F12", {"key 123"}}, InputCase{"keypad", "Add Divide", {"key 107", "char +", "key 111", "char /"}},
        InputCase{"enter_space", "Enter Space", {"key 13", "char #13", "key 32", "char #32"}},
        InputCase{"navigation", "PageUp PageDown Home End Insert Delete", {"key 33", "key 34", "key 36", "key 35", "key 45", "key 46"}},
        InputCase{"ctrl_alt", "Ctrl+Alt+Up Alt+Ctrl+Down", {"key 38 ctrl alt", "key 40 ctrl alt"}},
        InputCase{"alt_small", "Alt+x", {"key 88 alt", "syschar x"}},
        InputCase{"alt_capital", "Alt+X", {"key 88 shift alt", "syschar X"}},
        InputCase{"click", "click:10,20", {"down 10,20", "up 10,20"}},
        InputCase{"double_click", "dblclick:5,6", {"down 5,6", "up 5,6", "dblclk 5,6", "up 5,6"}},
        InputCase{"drag", "drag:10,10,50,40", {"down 10,10", "up 50,40"}},
        InputCase{"wheel", "wheel:30,40,-2 wheel:5,6,1", {"wheel -240 30,40", "wheel 120 5,6"}},
        InputCase{"in_order", "b wait 1 wait wait c", {"key 66", "char b", "key 49", "char 1", "key 67", "char c"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(HostRun, HandsOverTheRecordFilledForTheHostDirectory) {
  RunResult r = headless("", {"--composer", "libsample_composer.so"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string& b = host.base();
  EXPECT_EQ(joined(lines_starting(r.out, "standin: ")),
            joined({"standin: GV 6 from xr-host", "standin: base " + b, "standin: mail " + b + "mail.ini",
                    "standin: settings " + b + "xr.ini", "standin: texts " + b + "texts.ini",
                    "standin: composer libsample_composer.so", "standin: height 13", "standin: host window xr-host",
                    "standin: instance is the program's", "standin: ready", "standin: close",
                    "standin: returns"}));
  // The base folder holds its default mail root, so there is no line about a missing one.
  EXPECT_EQ(r.err, "");
}

TEST_F(HostRun, WithoutABaseUsesAWorkingCopyOfTheDemoStore) {
  host.link_demo_store();
  // Calls run directly, because headless() would name a base and no working copy would be made.
  RunResult r = host.run({"--headless"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string copy = host.data_home() + "depeschenhaus/";
  // Comparing the whole list also shows that the base is reported exactly once.
  EXPECT_EQ(lines_starting(r.out, "standin: base "), std::vector<std::string>{"standin: base " + copy});
  EXPECT_TRUE(fs::is_regular_file(copy + "mail.ini"));
  EXPECT_TRUE(fs::is_regular_file(copy + "texts.ini"));
  EXPECT_TRUE(fs::is_directory(copy + "mail"));
}

// An xr-host in an installed tree copies the demo store installed with it, found
// relative to the program, not the one of the source tree it was built from.
TEST_F(HostRun, AnInstalledProgramCopiesTheDemoStoreInstalledWithIt) {
  // The same place that link_demo_store computes, but filled with a small store of the test's own
  // instead of a link.
  fs::path installed = (fs::path(host.file("bin")) / XR_INSTALLED_DEMO_DIR).lexically_normal();
  fs::create_directories(installed / "mail");
  // The comment line "; installed" marks this store, so the copy can be told from one of the
  // source tree's.
  xrtest::write_file((installed / "mail.ini").string(), "[POP]\r\nm=mail\r\n; installed\r\n");
  RunResult r = host.run({"--headless"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string copy = host.data_home() + "depeschenhaus/";
  EXPECT_EQ(xrtest::read_file(copy + "mail.ini"), "[POP]\r\nm=mail\r\n; installed\r\n");
  // The small store has no texts.ini, so one in the copy could only have come from elsewhere.
  EXPECT_FALSE(fs::exists(copy + "texts.ini")) << "the source tree's demo store was copied";
}

// The program keeps no path of the tree it was built in: a copy of it with no demo store
// beside it says so, instead of copying the source tree's.
TEST_F(HostRun, WithoutABaseOrADemoStoreBesideItIsStatusOne) {
  RunResult r = host.run({"--headless"});
  EXPECT_EQ(r.status, 1);
  expect_one_line(r.err, "no demo store beside the program");
  EXPECT_NE(r.err.find("--base"), std::string::npos) << r.err;
  // The refusal must come before the working copy is begun: not even an empty folder may be left
  // in the data home.
  EXPECT_TRUE(fs::is_empty(host.data_home()));
}

// The host's text file in the record: the host directory's own, whatever it holds, and
// else the German texts of the demo store beside the program.
TEST_F(HostRun, AHostDirectoryWithoutTextsGetsTheDemoStoresTexts) {
  // The row without a texts.ini of its own falls back on this store.
  host.link_demo_store();
  // The store is reached through a link, while the expected report names the file with its links
  // resolved; canonical gives that form.
  std::string demo_texts = fs::canonical(std::string(XR_SOURCE_DIR) + "/demo/texts.ini").string();
  struct Row {
    const char* label;
    const char* own;  // the host directory's texts.ini: nullptr for none
    bool own_wins;
  } rows[] = {{"none", nullptr, false}, {"own", "[N]\r\nA=Kopie\r\n", true}, {"empty", "", true}};
  for (const Row& row : rows) {
    // The rows share one host directory, so the previous row's file has to go first. Removing a
    // file that is not there is no error.
    fs::remove(host.base() + "texts.ini");
    // Tests the pointer, not the text: the "empty" row writes a file of no bytes, and that file
    // still wins, since its presence decides and not its content.
    if (row.own) xrtest::write_file(host.base() + "texts.ini", row.own);
    RunResult r = headless("");
    ASSERT_EQ(r.status, 0) << row.label << ": " << r.err;
    std::string wanted = row.own_wins ? host.base() + "texts.ini" : demo_texts;
    EXPECT_EQ(lines_starting(r.out, "standin: texts "), std::vector<std::string>{"standin: texts " + wanted})
        << row.label;
  }
}

// A mail root that is missing or no folder is named in one line; the message centre still
// opens, and shows what it shows without one.
TEST_F(HostRun, AnUnusableMailRootIsNamedAndTheMessageCentreOpensAllTheSame) {
  std::string settings = host.base() + "mail.ini";
  std::string file = host.file("a-file");
  // An ordinary file, for the row whose mail root exists but is no folder.
  xrtest::write_file(file, "");
  struct Row {
    const char* label;
    // Relative roots count from the host directory, so m=post means the folder post inside it, and
    // an empty m= means the host directory itself. Without a mail.ini the default folder is used,
    // which the fixture has already made.
    std::string mail_ini;  // empty: no mail.ini
    std::string root;      // where the line says the root is; empty: no line
    const char* says;
  } rows[] = {
      {"absent_absolute", "[POP]\r\nm=" + host.file("srv/packet/mail") + "\r\n", host.file("srv/packet/mail"),
       "does not exist"},
      {"absent_relative", "[POP]\r\nm=post\r\n", host.base() + "post", "does not exist"},
      {"a_file", "[POP]\r\nm=" + file + "\r\n", file, "is not a folder"},
      {"default_present", "", "", ""},
      {"empty_is_the_host_directory", "[POP]\r\nm=\r\n", "", ""},
  };
  for (const Row& row : rows) {
    fs::remove(settings);
    if (!row.mail_ini.empty()) xrtest::write_file(settings, row.mail_ini);
    // The key shows that the message centre is open and takes input, even where the mail root is
    // unusable.
    RunResult r = headless("a");
    ASSERT_EQ(r.status, 0) << row.label << ": " << r.err;
    EXPECT_EQ(input_reports(r.out), (std::vector<std::string>{"key 65", "char a"})) << row.label;
    // For a row with a usable root the error text must be empty, and there is no line to examine.
    if (row.root.empty()) {
      EXPECT_EQ(r.err, "") << row.label;
      continue;
    }
    // The line names the resolved root and also the key, section and file where it was set.
    expect_one_line(r.err, "the mail root " + row.root + " (m= in [POP] of " + settings + ") " + row.says);
  }
}

TEST_F(HostRun, ShotsArePicturesOfTheMessageCentreWindow) {
  // One shot from the script and one from the option: the first is taken before the key, the last
  // after it.
  RunResult r = headless("shot:" + host.file("first.png") + " a", {"--screenshot", host.file("last.png")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(xrtest::png_size(host.file("first.png")), std::make_pair(400, 300));
  EXPECT_EQ(xrtest::png_size(host.file("last.png")), std::make_pair(400, 300));
  // The shots themselves must not reach the window as input.
  EXPECT_EQ(input_reports(r.out), (std::vector<std::string>{"key 65", "char a"}));
}

TEST_F(HostRun, TheScriptStartsOnceTheStartUpMessagesAreHandled) {
  RunResult r = headless("a");
  ASSERT_EQ(r.status, 0) << r.err;
  auto reports = lines_starting(r.out, "standin: ");
  // Iterators into the same list are compared by position, so an earlier report is a smaller
  // iterator.
  auto ready = std::find(reports.begin(), reports.end(), "standin: ready");
  auto key = std::find(reports.begin(), reports.end(), "standin: key 65");
  ASSERT_NE(ready, reports.end()) << r.out;
  EXPECT_LT(ready, key) << r.out;
  EXPECT_EQ(std::find(reports.begin(), reports.end(), "standin: early input"), reports.end()) << r.out;
}

TEST_F(HostRun, AShotShowsTheWindowAsItIsAtThatPointOfTheScript) {
  std::string before = host.file("before.png"), after = host.file("after.png"), again = host.file("again.png");
  // The key r between the first two shots must change the picture. No token stands between the
  // last two, so their files must agree byte for byte.
  RunResult r = headless("shot:" + before + " r shot:" + after + " shot:" + again);
  ASSERT_EQ(r.status, 0) << r.err;
  // Makes sure that a real picture was written before its bytes are compared with another's.
  ASSERT_EQ(xrtest::png_size(before), std::make_pair(400, 300));
  EXPECT_NE(xrtest::read_file(before), xrtest::read_file(after));
  EXPECT_EQ(xrtest::read_file(after), xrtest::read_file(again));
}

TEST_F(HostRun, ARelativeShotLandsInTheCurrentFolder) {
  RunResult r = headless("", {"--screenshot", "here.png"});
  ASSERT_EQ(r.status, 0) << r.err;
  // run starts the program with the private folder as its current folder, so the relative name
  // ends up there.
  EXPECT_EQ(xrtest::png_size(host.file("here.png")), std::make_pair(400, 300));
}

TEST_F(HostRun, AShotThatCannotBeWrittenIsReportedAndTheScriptGoesOnToStatus5) {
  // The parent folders do not exist, and xr-host must not create them for a shot.
  std::string nowhere = host.file("no/such/folder/x.png");
  RunResult r = headless("shot:" + nowhere + " a");
  EXPECT_EQ(r.status, 5) << r.err;
  expect_one_line(r.err, "shot:" + nowhere + ": cannot write the picture");
  // The key after the failed shot still arrives: the failure changes the exit status but does not
  // cut the script short.
  EXPECT_EQ(input_reports(r.out), (std::vector<std::string>{"key 65", "char a"}));
}

TEST_F(HostRun, AScreenshotThatCannotBeWrittenIsStatus5UnderItsOptionsName) {
  std::string nowhere = host.file("no/such/folder/x.png");
  RunResult r = headless("a", {"--screenshot", nowhere});
  EXPECT_EQ(r.status, 5) << r.err;
  // The option becomes a shot step at the end of the script, yet its error must use the name the
  // user typed. The search for "shot:" below does not hit "--screenshot " itself, which has no
  // colon.
  expect_one_line(r.err, "xr-host: --screenshot " + nowhere + ": cannot write the picture");
  EXPECT_EQ(r.err.find("shot:"), std::string::npos) << r.err;
}

TEST_F(HostRun, AScreenshotThatTheClosedMessageCentreNeverReachedIsStatus5) {
  RunResult r = headless("Alt+x", {"--screenshot", host.file("late.png")});
  EXPECT_EQ(r.status, 5) << r.err;
  expect_one_line(r.err, "1 script tokens left");
  EXPECT_FALSE(fs::exists(host.file("late.png")));
}

TEST_F(HostRun, CommandsForTheHostWindowAreLogged) {
  RunResult r = headless("Alt+X a Alt+X");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines_starting(r.out, "host: "), (std::vector<std::string>{"host: command 278", "host: command 278"}));
}

TEST_F(HostRun, ClosingAnswersAWaitingMessageBoxWithEscapeFirst) {
  RunResult r = headless("F8");
  ASSERT_EQ(r.status, 0) << r.err;
  auto reports = lines_starting(r.out, "standin: ");
  auto box = std::find(reports.begin(), reports.end(), "standin: box 2");
  ASSERT_NE(box, reports.end()) << r.out;
  // The very next report has to be the close, so the box was answered first and no other report
  // came between.
  EXPECT_EQ(*(box + 1), "standin: close");
}

TEST_F(HostRun, AMessageCentreThatWillNotCloseEndsTheRunWithStatus4) {
  RunResult r = headless("F7");
  EXPECT_EQ(r.status, 4);
  expect_one_line(r.err, "does not close");
}

TEST_F(HostRun, TokensLeftWhenTheMessageCentreClosesAreReported) {
  RunResult r = headless("Alt+x a b");
  ASSERT_EQ(r.status, 0) << r.err;
  expect_one_line(r.err, "2 script tokens left");
  // "standin: close" is reported when the host asks for closing, so it must be absent when a key
  // closed the window.
  EXPECT_EQ(r.out.find("standin: close"), std::string::npos) << "closed by Alt+x, not by the host";
}

struct StatusCase {
  const char* label;
  const char* library;  // empty: a file that is no library
  int status;
  const char* message;
};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.label; }

class LibraryStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(LibraryStatus, IsTheExitStatusWithOneLine) {
  HostProgram host;
  // An empty name begins with its closing NUL, which is false, and so selects the broken library.
  if (*GetParam().library) host.install(GetParam().library);
  else host.install_broken_library();
  RunResult r = host.run({"--headless", "--base", host.base()});
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, GetParam().status);
  expect_one_line(r.err, GetParam().message);
  EXPECT_EQ(r.out.find("standin: base"), std::string::npos) << "CreateXR must not run";
}

// A library that cannot be loaded and one that lacks the export share status 2; one that loads but
// refuses the version has status 3.
INSTANTIATE_TEST_SUITE_P(
    Host, LibraryStatus,
    ::testing::Values(StatusCase{"not_a_library", "", 2, "cannot load libxr.so"},
                      StatusCase{"no_create_xr", "libxrtest_standin_no_createxr.so", 2, "lacks the export CreateXR"},
                      StatusCase{"version_refused", "libxrtest_standin_refuse.so", 3, "refuses interface version 6"}),
    [](const auto& info) { return std::string(info.param.label); });

// Usage errors are found before anything runs: no working copy, no library.
struct UsageCase {
  const char* label;
  std::vector<std::string> args;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.label; }

class UsageStatus : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageStatus, IsOneWithOneLineAndNothingDone) {
  HostProgram host;
  host.install("libxrtest_standin.so");
  // With a store in place, a run that went too far would leave a working copy, which the check of
  // the data home would notice.
  host.link_demo_store();
  RunResult r = host.run(GetParam().args);
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, 1);
  // Each usage error points to the help in the same single line.
  expect_one_line(r.err, "xr-host --help");
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(fs::is_empty(host.data_home()));
}

// The script is checked together with the options, so a bad token deep in --keys stops the run as
// early as an unknown option does.
INSTANTIATE_TEST_SUITE_P(Host, UsageStatus,
                         ::testing::Values(UsageCase{"unknown_option", {"--bogus"}},
                                           UsageCase{"missing_value", {"--base"}},
                                           UsageCase{"unknown_token", {"--headless", "--keys", "Down Sideways"}},
                                           UsageCase{"half_a_click", {"--headless", "--keys", "click:1"}},
                                           UsageCase{"no_wheel_turn", {"--headless", "--keys", "wheel:10,10,0"}},
                                           UsageCase{"stray_argument", {"stray"}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(HostRun, ABaseThatIsNoFolderIsStatusOne) {
  RunResult r = host.run({"--headless", "--base", host.file("missing")});
  EXPECT_EQ(r.status, 1);
  expect_one_line(r.err, "is not a folder");
  EXPECT_EQ(r.out, "");
}

struct DisplayCase {
  const char* label;
  // A value of std::nullopt stands for a variable that is to be unset in the run.
  xrtest::EnvChanges env;
};

void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.label; }

class NoDisplay : public ::testing::TestWithParam<DisplayCase> {};

// Without --headless nobody could see the message centre on the headless display, and no
// X server listens on display 987.
TEST_P(NoDisplay, IsStatusTwoBeforeAnythingOpens) {
  HostProgram host;
  host.install("libxrtest_standin.so");
  RunResult r = host.run({"--base", host.base()}, GetParam().env);
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, 2);
  expect_one_line(r.err, "needs a display or --headless");
  EXPECT_EQ(r.out, "");
}

// Each row settles both variables, so a display in the tester's own environment cannot change the
// result.
INSTANTIATE_TEST_SUITE_P(
    Host, NoDisplay,
    ::testing::Values(DisplayCase{"display_unset", {{"XR_DISPLAY", std::nullopt}, {"DISPLAY", std::nullopt}}},
                      DisplayCase{"display_unreachable", {{"XR_DISPLAY", std::nullopt}, {"DISPLAY", ":987"}}},
                      DisplayCase{"x11_unreachable", {{"XR_DISPLAY", "x11"}, {"DISPLAY", ":987"}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(HostRun, HeadlessBeatsAnUnreachableDisplay) {
  // The same environment as the x11_unreachable row; --headless alone turns status 2 into 0.
  RunResult r = host.run({"--headless", "--base", host.base()}, {{"XR_DISPLAY", "x11"}, {"DISPLAY", ":987"}});
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(HostRun, VersionIsOneLineWithTheProjectVersionAndRunsNothing) {
  RunResult r = host.run({"--version"});
  EXPECT_EQ(r.status, 0);
  // XR_VERSION is a string literal joined to its neighbours by the compiler. The whole output is
  // compared, so a second line would fail.
  EXPECT_EQ(r.out, "xr-host (Depeschenhaus) " XR_VERSION "\n");
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(fs::is_empty(host.data_home()));
}

TEST_F(HostRun, HelpListsTheOptionsAndRunsNothing) {
  RunResult r = host.run({"--help"});
  EXPECT_EQ(r.status, 0);
  // Help that was asked for goes to standard output with status 0, unlike a usage error, which is
  // one line on the error output with status 1.
  EXPECT_TRUE(r.out.starts_with("usage: xr-host")) << r.out;
  EXPECT_NE(r.out.find("drag:X1,Y1,X2,Y2"), std::string::npos);
  EXPECT_EQ(r.out.find("standin:"), std::string::npos);
  EXPECT_EQ(r.err, "");
}

}  // namespace
