// Window-level test support: a fixture that gives every test a clean window system on
// the headless display, and a recording window procedure whose log a test compares with
// the message sequence it expects.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "platform/win32.h"

namespace xrtest {

struct Recorded {
  HWND hwnd;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
};

// One message of an expected sequence: its number, and its wParam and lParam where the
// test states them ({} where it does not).
struct Expected {
  UINT msg;
  std::optional<WPARAM> wp = std::nullopt;
  std::optional<LPARAM> lp = std::nullopt;
};

// Every window of the class "Recorder" logs its messages here, then answers with
// DefWindowProcA unless a test installed an answer for that message.
class Recorder {
 public:
  static std::vector<Recorded>& log();
  static void clear() { log().clear(); }
  // Messages of `hwnd` (all windows when null) in order, restricted to `only` if given.
  static std::vector<UINT> messages(HWND hwnd = nullptr, std::vector<UINT> only = {});
  static std::string names(const std::vector<UINT>& messages);  // for failure output
  // The messages of `hwnd` (all windows when null), restricted to `only` if given, against
  // the expected sequence: every number, and every parameter it states. A mismatch says
  // where, and shows the whole sequence as recorded with its parameters.
  static ::testing::AssertionResult sequence(HWND hwnd, const std::vector<Expected>& expected,
                                             std::vector<UINT> only = {});
  static void answer(UINT msg, LRESULT result);                 // until clear_answers()
  static void clear_answers();
  static LRESULT CALLBACK proc(HWND, UINT, WPARAM, LPARAM);
};

class WindowTest : public ::testing::Test {
 public:
  static HINSTANCE instance();

 protected:
  void SetUp() override;
  void TearDown() override;

  // A recording top-level window (WS_OVERLAPPEDWINDOW | WS_VISIBLE unless given).
  HWND top(int x = 10, int y = 10, int w = 300, int h = 200, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
           UINT class_style = 0);
  // A recording child window.
  HWND child(HWND parent, int x, int y, int w, int h, DWORD style = WS_CHILD | WS_VISIBLE, int id = 0);
};

}  // namespace xrtest
