// The key script parser: every token form with the step it becomes, modifiers in any
// order, and the tokens it refuses, which leave no steps behind.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host_script.h"
#include "support/param_names.h"

namespace xrhost {

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// Step. A failed comparison of steps then shows them as tokens through describe, not as raw bytes.
void PrintTo(const Step& step, std::ostream* os) { *os << describe(step); }

}  // namespace xrhost

namespace {

using xrhost::AltBit;
using xrhost::CtrlBit;
using xrhost::Point;
using xrhost::ShiftBit;
using xrhost::Step;
using Kind = Step::Kind;

// The expected steps are built from a default Step, so a field that a helper leaves alone has the
// default value when the steps are compared.
Step key(UINT vk, unsigned mods = 0) {
  Step s;
  s.kind = Kind::key;
  s.vk = vk;
  s.modifiers = mods;
  return s;
}

Step chr(char c, unsigned mods = 0) {
  Step s;
  s.kind = Kind::character;
  s.ch = c;
  s.modifiers = mods;
  return s;
}

// A click or a wheel step has one position only; its second point stays a value-initialised Point.
Step mouse(Kind kind, Point from, Point to = {}) {
  Step s;
  s.kind = kind;
  s.from = from;
  s.to = to;
  return s;
}

Step wheel(Point at, int notches) {
  Step s = mouse(Kind::wheel, at);
  s.notches = notches;
  return s;
}

Step shot(const char* file) {
  Step s;
  s.kind = Kind::shot;
  s.file = file;
  return s;
}

struct TokenCase {
  const char* token;
  Step step;
};

// Without this a failing case would be printed as bytes; it stands beside TokenCase so that the
// lookup by argument finds it.
void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.token; }

// The table serves both the parsing test and the round trip through describe. Key and modifier
// names are taken in either case ("pagedown", "ctrl+shift+tab"), but a character keeps its own:
// "A" is the character 'A' without ShiftBit. The order of modifiers leaves no trace, as they are
// bits joined with OR. In a shot the rest of the token is the file name, commas and colons
// included, and "wait" is the default Step.
const TokenCase token_cases[] = {
    {"F1", key(VK_F1)},
    {"F10", key(VK_F10)},
    {"F12", key(VK_F12)},
    {"Up", key(VK_UP)},
    {"Down", key(VK_DOWN)},
    {"Left", key(VK_LEFT)},
    {"Right", key(VK_RIGHT)},
    {"PageUp", key(VK_PRIOR)},
    {"PageDown", key(VK_NEXT)},
    {"Home", key(VK_HOME)},
    {"End", key(VK_END)},
    {"Tab", key(VK_TAB)},
    {"Enter", key(VK_RETURN)},
    {"Escape", key(VK_ESCAPE)},
    {"Delete", key(VK_DELETE)},
    {"Insert", key(VK_INSERT)},
    {"Space", key(VK_SPACE)},
    {"Add", key(VK_ADD)},
    {"Subtract", key(VK_SUBTRACT)},
    {"Multiply", key(VK_MULTIPLY)},
    {"Divide", key(VK_DIVIDE)},
    {"pagedown", key(VK_NEXT)},
    {"a", chr('a')},
    {"z", chr('z')},
    {"A", chr('A')},
    {"Z", chr('Z')},
    {"0", chr('0')},
    {"9", chr('9')},
    {"Shift+Tab", key(VK_TAB, ShiftBit)},
    {"Ctrl+Up", key(VK_UP, CtrlBit)},
    {"Ctrl+Alt+Up", key(VK_UP, CtrlBit | AltBit)},
    {"Alt+Ctrl+Up", key(VK_UP, CtrlBit | AltBit)},
    {"Alt+Shift+Ctrl+Down", key(VK_DOWN, ShiftBit | CtrlBit | AltBit)},
    {"ctrl+shift+tab", key(VK_TAB, ShiftBit | CtrlBit)},
    {"Alt+x", chr('x', AltBit)},
    {"Alt+X", chr('X', AltBit)},
    {"Alt+0", chr('0', AltBit)},
    {"Shift+Insert", key(VK_INSERT, ShiftBit)},
    {"click:10,20", mouse(Kind::click, {10, 20})},
    {"click:-3,0", mouse(Kind::click, {-3, 0})},
    {"dblclick:5,6", mouse(Kind::double_click, {5, 6})},
    {"drag:1,2,300,400", mouse(Kind::drag, {1, 2}, {300, 400})},
    {"drag:0,-20,0,32767", mouse(Kind::drag, {0, -20}, {0, 32767})},
    {"wheel:100,200,-3", wheel({100, 200}, -3)},
    {"wheel:0,0,1", wheel({0, 0}, 1)},
    {"wheel:5,6,-273", wheel({5, 6}, -273)},
    {"wheel:5,6,273", wheel({5, 6}, 273)},
    {"shot:out.png", shot("out.png")},
    {"shot:/tmp/a,b:c.png", shot("/tmp/a,b:c.png")},
    {"wait", Step{}},
};

class TokenForms : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenForms, BecomeTheirStep) {
  std::vector<Step> steps;
  std::string error;
  // ASSERT, not EXPECT, here and for the size: steps[0] below may be read only when there is a
  // step.
  ASSERT_TRUE(xrhost::parse_script(GetParam().token, &steps, &error)) << error;
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0], GetParam().step);
}

// GoogleTest wants unique test names of letters, digits and underscores, which a token such as
// "click:-3,0" is not; param_name makes one from it.
INSTANTIATE_TEST_SUITE_P(Script, TokenForms, ::testing::ValuesIn(token_cases),
                         [](const auto& info) { return xrtest::param_name(info.param.token); });

// Unlike key names, "Wait", "Click:1,2" and "Wheel:1,2,3" are refused for their capital. Others
// fail on a modifier given twice, a modifier before a mouse or wait token, a wrong count of
// numbers, or notches of 0 or beyond 273 either way. An entry must contain no blank, since the
// test puts it into a script that is split at blanks.
const char* const bad_tokens[] = {
    "F13", "F0", "Foo", "Esc", "Return", "+", "Ctrl+", "Ctrl+Ctrl+a", "Shift+Alt+Shift+Up", "Ctrl-a", "Ctrl+ab",
    "ä", "!", "Wait", "Ctrl+wait", "Shift+click:1,2", "click:", "click:1", "click:1,2,3", "click:a,b", "click:1,",
    "click:,1", "click:1.5,2", "click:40000,0", "dblclick:1", "drag:1,2,3", "drag:1,2,3,4,5", "shot:", "Click:1,2",
    "clicks:1,2", "waiting", "wheel:", "wheel:1,2", "wheel:1,2,0", "wheel:1,2,274", "wheel:1,2,-274",
    "wheel:1,2,3,4", "wheel:1,2,x", "Wheel:1,2,3", "Shift+wheel:1,2,3",
};

class BadTokens : public ::testing::TestWithParam<const char*> {};

TEST_P(BadTokens, AreRefusedByName) {
  std::vector<Step> steps;
  std::string error;
  // The good token in front would give a step by itself, so the empty vector below shows that a
  // refusal drops earlier steps too.
  std::string script = std::string("a ") + GetParam() + " b";
  EXPECT_FALSE(xrhost::parse_script(script, &steps, &error));
  EXPECT_TRUE(steps.empty());
  // The quotes belong to the search: a short token such as "+" or "!" could otherwise match some
  // other part of the message.
  EXPECT_NE(error.find(std::string("\"") + GetParam() + "\""), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Script, BadTokens, ::testing::ValuesIn(bad_tokens),
                         [](const auto& info) { return xrtest::param_name(info.param); });

// A token of a known form whose numbers are out of range says which and what the range
// is, rather than that it is unknown.
TEST(Script, NumbersOutOfRangeAreNamedWithTheRange) {
  struct Row {
    const char* token;
    const char* error;
  } rows[] = {
      {"wheel:10,10,0", "\"wheel:10,10,0\": the notches 0 are out of range (-273 to 273, not 0)"},
      {"wheel:1,2,274", "\"wheel:1,2,274\": the notches 274 are out of range (-273 to 273, not 0)"},
      {"wheel:1,2,-274", "\"wheel:1,2,-274\": the notches -274 are out of range (-273 to 273, not 0)"},
      {"wheel:40000,2,1", "\"wheel:40000,2,1\": the coordinate 40000 is out of range (-32768 to 32767)"},
      {"click:40000,0", "\"click:40000,0\": the coordinate 40000 is out of range (-32768 to 32767)"},
      {"dblclick:0,-32769", "\"dblclick:0,-32769\": the coordinate -32769 is out of range (-32768 to 32767)"},
      {"drag:0,0,0,99999999999", "\"drag:0,0,0,99999999999\": the coordinate 99999999999 is out of range"},
      {"click:1,99999999999x", "unknown token \"click:1,99999999999x\""},
      {"wheel:1,2", "unknown token \"wheel:1,2\""},
  };
  // The expected text is compared as a prefix, which lets the long drag row stop before the range.
  // In "click:1,99999999999x" the trailing x means there is no number at all, so the token is
  // unknown and not out of range.
  for (const Row& row : rows) {
    std::vector<Step> steps;
    std::string error;
    EXPECT_FALSE(xrhost::parse_script(row.token, &steps, &error)) << row.token;
    EXPECT_TRUE(error.starts_with(row.error)) << row.token << ": " << error;
  }
}

TEST(Script, TokensAreSplitAtAnyRunOfBlanks) {
  std::vector<Step> steps;
  std::string error;
  ASSERT_TRUE(xrhost::parse_script("  Down\tDown \n Enter\r\nshot:x.png  ", &steps, &error)) << error;
  EXPECT_EQ(steps, (std::vector<Step>{key(VK_DOWN), key(VK_DOWN), key(VK_RETURN), shot("x.png")}));
}

TEST(Script, AnEmptyScriptHasNoSteps) {
  // Starting with a step in the vector shows that the parser clears what the caller passed in,
  // even when the script adds nothing.
  std::vector<Step> steps{key(VK_UP)};
  std::string error;
  EXPECT_TRUE(xrhost::parse_script(" \t ", &steps, &error));
  EXPECT_TRUE(steps.empty());
}

TEST(Script, DescribingAStepGivesATokenThatParsesBackToIt) {
  for (const TokenCase& c : token_cases) {
    std::vector<Step> steps;
    std::string error;
    // Steps are compared, not texts, because several tokens share one step: "Alt+Ctrl+Up" and
    // "Ctrl+Alt+Up" have a single description between them.
    ASSERT_TRUE(xrhost::parse_script(xrhost::describe(c.step), &steps, &error)) << c.token << ": " << error;
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0], c.step) << c.token;
  }
}

}  // namespace
