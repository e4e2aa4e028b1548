// The display choice of the testing API: the environment picks the display, and a display
// that cannot be shown is reported with its reason instead of being replaced silently.
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "display/display.h"
#include "platform/testing.h"

namespace {

// Sets environment variables for one test and puts the old values back afterwards; the
// display choice is dropped on both sides so each case chooses afresh.
class DisplayEnvironment {
 public:
  DisplayEnvironment(std::optional<std::string> xr_display, std::optional<std::string> x_display)
      : m_xr(saved("XR_DISPLAY")), m_x(saved("DISPLAY")) {
    set("XR_DISPLAY", xr_display);
    set("DISPLAY", x_display);
    platform::set_display(nullptr);
  }
  ~DisplayEnvironment() {
    set("XR_DISPLAY", m_xr);
    set("DISPLAY", m_x);
    platform::set_display(nullptr);
  }

 private:
  static std::optional<std::string> saved(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  }
  static void set(const char* name, const std::optional<std::string>& value) {
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  std::optional<std::string> m_xr, m_x;
};

struct ChoiceCase {
  const char* label;
  std::optional<std::string> xr_display;
  std::optional<std::string> x_display;
  bool opens;
  const char* name;  // the display in use when it opens
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.label; }

class DisplayChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(DisplayChoice, FollowsTheEnvironment) {
  const ChoiceCase& c = GetParam();
  DisplayEnvironment env(c.xr_display, c.x_display);
  std::string reason;
  ASSERT_EQ(platform::testing::open_display(&reason), c.opens) << reason;
  if (c.opens) {
    EXPECT_EQ(platform::testing::display_name(), c.name);
    EXPECT_TRUE(reason.empty());
  } else {
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(reason.find('\n'), std::string::npos) << "one line: " << reason;
  }
}

// No X server listens on display 987, so asking for x11 there can never be shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayChoice,
    ::testing::Values(ChoiceCase{"headless_asked", "headless", std::nullopt, true, "headless"},
                      ChoiceCase{"headless_beats_display", "headless", ":987", true, "headless"},
                      ChoiceCase{"nothing_set", std::nullopt, std::nullopt, true, "headless"},
                      ChoiceCase{"empty_choice_no_display", "", "", true, "headless"},
                      ChoiceCase{"x11_unreachable", "x11", ":987", false, ""},
                      ChoiceCase{"display_unreachable", std::nullopt, ":987", false, ""}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
