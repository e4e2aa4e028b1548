// The command line read in-process: each option's effect, both value forms, the script
// with --screenshot as its last shot, and the usage errors with their one-line reasons.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host_options.h"
#include "support/param_names.h"

namespace {

using xrhost::Options;
using xrhost::Step;

// Feeds argument lists to parse_options in-process and checks the Options fields, the script steps
// and the error text that come back. The tests go through the small parse wrapper, so that a
// braced list can stand for a command line. Single tests cover accepted command lines, while a
// table of UsageCase rows drives the refusals and looks for each row's reason inside the error.
// The last test searches the usage text for a list of spellings.
bool parse(std::vector<std::string_view> args, Options* options, std::string* error) {
  return xrhost::parse_options(args, options, error);
}

TEST(HostOptions, NoArgumentsMeanTheWorkingCopyOnTheChosenDisplay) {
  Options o;
  std::string error;
  ASSERT_TRUE(parse({}, &o, &error)) << error;
  EXPECT_EQ(o.base, "");
  EXPECT_EQ(o.composer, "");
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.help);
  EXPECT_TRUE(o.script.empty());
}

// Runs one set of options twice, first as separate arguments (--base, /srv/pr) and then joined
// (--base=/srv/pr). Both passes must give the same result.
TEST(HostOptions, EveryOptionTakesEffectInEitherForm) {
  for (bool joined : {false, true}) {
    std::vector<std::string> texts;
    auto add = [&](const char* flag, const char* value) {
      if (joined) texts.push_back(std::string(flag) + "=" + value);
      else texts.insert(texts.end(), {flag, value});
    };
    add("--base", "/srv/pr");
    add("--composer", "libsample_composer.so");
    texts.push_back("--headless");
    add("--keys", "Down shot:a.png");
    add("--screenshot", "last.png");
    // The views point into the strings of texts, so they are taken after the last push_back: a
    // growing vector moves its strings and would leave earlier views dangling.
    std::vector<std::string_view> args(texts.begin(), texts.end());
    Options o;
    std::string error;
    ASSERT_TRUE(parse(args, &o, &error)) << error;
    EXPECT_EQ(o.base, "/srv/pr");
    EXPECT_EQ(o.composer, "libsample_composer.so");
    EXPECT_TRUE(o.headless);
    // Two tokens from --keys and the shot from --screenshot make three steps. A wrong count has to
    // stop the test, because the lines below index the script.
    ASSERT_EQ(o.script.size(), 3u);
    EXPECT_EQ(o.script[0].kind, Step::Kind::key);
    EXPECT_EQ(o.script[1].file, "a.png");
    EXPECT_EQ(o.script[2].kind, Step::Kind::shot);
    EXPECT_EQ(o.script[2].file, "last.png");
  }
}

TEST(HostOptions, TheScreenshotFollowsTheScriptWhateverTheOrderOfOptions) {
  Options o;
  std::string error;
  // --screenshot comes first here, yet the steps must be a, b and then the shot of end.png.
  ASSERT_TRUE(parse({"--screenshot", "end.png", "--keys", "a b"}, &o, &error)) << error;
  ASSERT_EQ(o.script.size(), 3u);
  EXPECT_EQ(o.script.back().file, "end.png");
}

TEST(HostOptions, HelpIsRecognisedAmongOthers) {
  Options o;
  std::string error;
  // Asking for help is a successful parse that sets a flag; acting on it is left to the caller.
  ASSERT_TRUE(parse({"--headless", "--help"}, &o, &error)) << error;
  EXPECT_TRUE(o.help);
  EXPECT_FALSE(o.version);
}

TEST(HostOptions, VersionIsRecognisedAmongOthers) {
  Options o;
  std::string error;
  ASSERT_TRUE(parse({"--version", "--headless"}, &o, &error)) << error;
  EXPECT_TRUE(o.version);
  EXPECT_FALSE(o.help);
}

struct UsageCase {
  const char* label;
  std::vector<std::string_view> args;
  const char* reason;  // a part of the error text
};

// gtest calls this overload to describe a failing row by its arguments.
void PrintTo(const UsageCase& c, std::ostream* os) {
  for (std::string_view a : c.args) *os << a << ' ';
}

class UsageErrors : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrors, AreReportedInOneLine) {
  Options o;
  std::string error;
  EXPECT_FALSE(parse(GetParam().args, &o, &error));
  // The reason need only be a part of the error, so a row can quote just the words that matter to
  // it.
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// An empty joined value (--base=) is refused like a missing one, and a switch refuses any value. A
// repeated option is an error rather than the last one winning.
INSTANTIATE_TEST_SUITE_P(
    Options, UsageErrors,
    ::testing::Values(
        UsageCase{"unknown_option", {"--bogus"}, "unknown option --bogus"},
        UsageCase{"single_dash", {"-h"}, "unknown option -h"},
        UsageCase{"unknown_option_with_value", {"--bogus=1"}, "unknown option --bogus"},
        UsageCase{"no_option", {"mail"}, "unexpected argument mail"},
        UsageCase{"missing_value", {"--base"}, "--base needs a value"},
        UsageCase{"empty_value", {"--base="}, "--base needs a value"},
        UsageCase{"missing_script", {"--keys"}, "--keys needs a value"},
        UsageCase{"missing_composer", {"--composer"}, "--composer needs"},
        UsageCase{"missing_picture", {"--screenshot"}, "--screenshot needs"},
        UsageCase{"value_for_a_switch", {"--headless=yes"}, "takes no value"},
        UsageCase{"base_twice", {"--base", "a", "--base", "b"}, "--base given twice"},
        UsageCase{"switch_twice", {"--headless", "--headless"}, "--headless given twice"},
        UsageCase{"value_for_version", {"--version=1"}, "--version takes no value"},
        UsageCase{"version_twice", {"--version", "--version"}, "--version given twice"},
        UsageCase{"unknown_token", {"--keys", "Down Sideways"}, "unknown token \"Sideways\""},
        UsageCase{"half_a_click", {"--keys", "click:1"}, "unknown token \"click:1\""},
        UsageCase{"wheel_not_turned", {"--keys", "wheel:10,10,0"},
                  "--keys: \"wheel:10,10,0\": the notches 0 are out of range (-273 to 273, not 0)"},
        UsageCase{"argument_after_a_switch", {"--headless", "extra"}, "unexpected argument extra"}),
    xrtest::ByLabel());

TEST(HostOptions, UsageNamesEveryOptionAndTokenForm) {
  std::string usage = xrhost::usage_text();
  // EXPECT rather than ASSERT in the loop, so one run names every missing word.
  for (const char* word : {"--base DIR", "--composer LIB", "--headless", "--keys SCRIPT", "--screenshot FILE", "--help",
                           "--version",
                           "F1..F12", "PageUp", "PageDown", "Escape", "Insert", "Space", "Add", "Subtract", "Multiply",
                           "Divide", "Shift+", "Ctrl+", "Alt+", "click:X,Y", "dblclick:X,Y", "drag:X1,Y1,X2,Y2",
                           "shot:FILE", "wait", "xr.ini", "mail.ini", "texts.ini", "XDG_DATA_HOME"})
    EXPECT_NE(usage.find(word), std::string::npos) << word;
}

}  // namespace
