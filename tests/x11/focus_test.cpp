// Keyboard focus between top-level windows: the layer's activation asks the server for
// the focus, another client's focus change activates the window in the layer, and the
// server's answers to our own requests move nothing back.
#include <string>

#include "x11_harness.h"

namespace xrtest::x11 {
namespace {

class Focus : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    a_ = window("first", 50, 50, 300, 200);
    b_ = window("second", 400, 50, 300, 200);
    a_id_ = find_window("first");
    b_id_ = find_window("second");
    ASSERT_NE(a_id_, 0u);
    ASSERT_NE(b_id_, 0u);
  }

  HWND a_ = nullptr, b_ = nullptr;
  unsigned long a_id_ = 0, b_id_ = 0;
};

TEST_F(Focus, ActivationAsksForTheFocus) {
  EXPECT_TRUE(pump_until([&] { return focused_window() == b_id_; })) << "the newest window is active";
  SetActiveWindow(a_);
  EXPECT_TRUE(pump_until([&] { return focused_window() == a_id_; }));
  EXPECT_EQ(GetActiveWindow(), a_);
}

TEST_F(Focus, AnotherClientsFocusChangeActivates) {
  ASSERT_TRUE(pump_until([&] { return focused_window() == b_id_; }));
  ASSERT_EQ(run("xdotool windowfocus --sync " + hex(a_id_)).status, 0);
  EXPECT_TRUE(pump_until([&] { return GetActiveWindow() == a_; }));
  EXPECT_EQ(GetFocus(), a_);
}

TEST_F(Focus, QuickActivationsEndWithTheLastOne) {
  SetActiveWindow(a_);
  SetActiveWindow(b_);
  SetActiveWindow(a_);
  SetActiveWindow(b_);
  pump_for(300);
  EXPECT_EQ(GetActiveWindow(), b_) << "late focus reports must not move the activation back";
  EXPECT_EQ(focused_window(), b_id_);
}

}  // namespace
}  // namespace xrtest::x11
