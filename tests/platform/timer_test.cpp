// Timers: SetTimer and KillTimer with the platform's periods, ids and replacement rules,
// WM_TIMER made by the queue after everything else and never piling up, timer
// procedures called by DispatchMessage, and a loop that waits for a timer instead of
// running dry. On the headless display waiting lets the time pass at once.
#include <vector>

#include "kernel/clock.h"
#include "support/window_fixture.h"

using xrtest::Recorder;

namespace t = platform::testing;

namespace {

class Timers : public xrtest::WindowTest {
 protected:
  // Runs the thread's loop until `ms` have passed on the layer's clock: a thread timer of
  // its own ends it, and keeps the loop waiting for time, never for input.
  static void run_for(DWORD ms) {
    UINT_PTR end = SetTimer(nullptr, 0, ms, nullptr);
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) && !(m.message == WM_TIMER && !m.hwnd && m.wParam == end))
      DispatchMessageA(&m);
    KillTimer(nullptr, end);
  }

  static int timer_messages(HWND h, UINT_PTR id) {
    int n = 0;
    for (const auto& r : Recorder::log())
      if (r.hwnd == h && r.msg == WM_TIMER && r.wp == id) ++n;
    return n;
  }
};

TEST_F(Timers, PeriodsReplacementAndKilling) {
  struct Row {
    const char* name;
    UINT first, second;  // the period set, and the period it is replaced by (0: none)
    bool kill;
    DWORD run;
    int expected;
  } rows[] = {
      {"every 100 ms for a second", 100, 0, false, 1050, 10},
      {"replaced: the new period from now", 100, 300, false, 1050, 3},
      {"killed", 100, 0, true, 1050, 0},
      {"below the minimum: 10 ms", 0, 0, false, 105, 10},
  };
  HWND h = top();
  for (const Row& row : rows) {
    t::run_until_idle();
    Recorder::clear();
    EXPECT_NE(SetTimer(h, 7, row.first, nullptr), 0u) << row.name;
    if (row.second) SetTimer(h, 7, row.second, nullptr);
    if (row.kill) {
      EXPECT_TRUE(KillTimer(h, 7)) << row.name;
    }
    run_for(row.run);
    EXPECT_EQ(timer_messages(h, 7), row.expected) << row.name;
    KillTimer(h, 7);
  }
  EXPECT_FALSE(KillTimer(h, 7)) << "a timer that is gone";
}

TEST_F(Timers, IdsBelongToTheirWindowAndGoWithIt) {
  HWND a = top(), b = top();
  SetTimer(a, 1, 100, nullptr);
  SetTimer(b, 1, 250, nullptr);
  t::run_until_idle();
  Recorder::clear();
  run_for(1020);
  EXPECT_EQ(timer_messages(a, 1), 10);
  EXPECT_EQ(timer_messages(b, 1), 4);
  DestroyWindow(a);
  EXPECT_FALSE(KillTimer(a, 1)) << "destroying a window ends its timers";
  EXPECT_TRUE(KillTimer(b, 1));
  EXPECT_EQ(SetTimer(a, 1, 100, nullptr), 0u) << "no timer for a window that is gone";
}

TEST_F(Timers, ThreadTimersGetIdsOfTheirOwn) {
  UINT_PTR first = SetTimer(nullptr, 0, 100, nullptr);
  UINT_PTR second = SetTimer(nullptr, 0, 100, nullptr);
  UINT_PTR unknown = SetTimer(nullptr, 4711, 100, nullptr);
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, 0u);
  EXPECT_NE(first, second);
  EXPECT_NE(unknown, 0u);
  EXPECT_NE(unknown, 4711u) << "an id no timer has is ignored";
  EXPECT_EQ(SetTimer(nullptr, first, 200, nullptr), first) << "an existing one is replaced";
  for (UINT_PTR id : {first, second, unknown}) EXPECT_TRUE(KillTimer(nullptr, id));
}

TEST_F(Timers, WmTimerComesAfterEverythingElseAndNeverPilesUp) {
  HWND h = top();
  t::run_until_idle();
  SetTimer(h, 3, 50, nullptr);
  platform::kernel::skip_clock(500);  // ten periods pass while the loop is busy
  PostMessageA(h, WM_USER, 0, 0);
  InvalidateRect(h, nullptr, FALSE);
  Recorder::clear();
  t::run_until_idle();
  std::vector<UINT> seen = Recorder::messages(h, {WM_USER, WM_PAINT, WM_TIMER});
  EXPECT_EQ(seen, (std::vector<UINT>{WM_USER, WM_PAINT, WM_TIMER})) << Recorder::names(seen);
  EXPECT_EQ(GetQueueStatus(QS_TIMER) & QS_TIMER, 0u) << "the period starts again when it is taken";
  KillTimer(h, 3);
}

struct ProcCall {
  HWND hwnd;
  UINT msg;
  UINT_PTR id;
};
std::vector<ProcCall> g_proc_calls;

void CALLBACK noting_timer_proc(HWND hwnd, UINT msg, UINT_PTR id, DWORD) { g_proc_calls.push_back({hwnd, msg, id}); }

TEST_F(Timers, ATimersProcedureIsCalledInsteadOfTheWindows) {
  HWND h = top();
  g_proc_calls.clear();
  SetTimer(h, 9, 100, noting_timer_proc);
  t::run_until_idle();
  Recorder::clear();
  run_for(250);
  ASSERT_EQ(g_proc_calls.size(), 2u);
  EXPECT_EQ(g_proc_calls[0].hwnd, h);
  EXPECT_EQ(g_proc_calls[0].msg, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(g_proc_calls[0].id, 9u);
  EXPECT_EQ(timer_messages(h, 9), 0);
  KillTimer(h, 9);
  // A WM_TIMER that someone posts calls nothing: the procedure is no live timer's now.
  g_proc_calls.clear();
  PostMessageA(h, WM_TIMER, 9, reinterpret_cast<LPARAM>(noting_timer_proc));
  t::run_until_idle();
  EXPECT_TRUE(g_proc_calls.empty());
  EXPECT_EQ(timer_messages(h, 9), 1) << "it reaches the window instead";
}

}  // namespace
