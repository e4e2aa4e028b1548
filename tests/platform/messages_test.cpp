// The message queue's rules: posted messages in FIFO order, sent messages handled at once
// and nesting, retrieval order posted before input before quit before paint, the hook
// that runs when a loop would wait, and the one that sees default processing.
#include "support/window_fixture.h"

using xrtest::Recorder;
namespace t = platform::testing;

namespace {

class Messages : public xrtest::WindowTest {};

constexpr UINT kFirst = WM_USER + 1, kSecond = WM_USER + 2, kThird = WM_USER + 3;
// The window that nesting_proc sends to. Null switches the nested send off.
HWND g_other = nullptr;

// Records the message before sending the nested one, so the log shows the outer message first. The
// 42 replaces the recorder's answer and proves that SendMessage returns the procedure's own
// result.
LRESULT CALLBACK nesting_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT r = Recorder::proc(hwnd, msg, wp, lp);
  if (msg == kFirst && g_other) SendMessageA(g_other, WM_USER + 10, 0, 0);
  if (msg == WM_USER + 10) return 42;
  return r;
}

TEST_F(Messages, PostedAreFifoAndSentNestInside) {
  HWND a = top();
  HWND b = top();
  SetWindowLongPtrA(a, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(nesting_proc));
  SetWindowLongPtrA(b, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(nesting_proc));
  g_other = b;
  // Handles what creating the windows left in the queue before the log is cleared.
  platform::testing::run_until_idle();
  Recorder::clear();
  PostMessageA(a, kFirst, 0, 0);
  PostMessageA(a, kSecond, 0, 0);
  PostMessageA(b, kThird, 0, 0);
  platform::testing::run_until_idle();
  auto seen = Recorder::messages(nullptr, {kFirst, kSecond, kThird, WM_USER + 10});
  // The send made while `a` handles kFirst is complete before kSecond, already queued, is fetched.
  // Messages for two windows share one queue, so kThird keeps its place at the end.
  std::vector<UINT> expected{kFirst, WM_USER + 10, kSecond, kThird};
  EXPECT_EQ(seen, expected) << Recorder::names(seen);
  EXPECT_EQ(SendMessageA(b, WM_USER + 10, 0, 0), 42);
  // The window goes with the test; a later use of nesting_proc must not send to it.
  g_other = nullptr;
}

TEST_F(Messages, RetrievalOrderIsPostedInputQuitPaint) {
  HWND a = top();
  platform::testing::run_until_idle();
  // The four sources are filled in the opposite of the expected order, so retrieval by age alone
  // would fail.
  InvalidateRect(a, nullptr, FALSE);
  PostQuitMessage(3);
  platform::testing::press('A');
  PostMessageA(a, kFirst, 0, 0);
  MSG m;
  std::vector<UINT> order;
  // GetMessage returns 0 for the quit, which therefore ends the loop without entering `order`; its
  // exit code is left in wParam.
  while (GetMessageA(&m, nullptr, 0, 0)) {
    order.push_back(m.message);
    // An area that is not validated keeps producing WM_PAINT, so without this a paint arriving too
    // early would repeat.
    if (m.message == WM_PAINT) ValidateRect(a, nullptr);
  }
  EXPECT_EQ(m.wParam, 3u);
  std::vector<UINT> expected{kFirst, WM_KEYDOWN, WM_KEYUP};
  EXPECT_EQ(order, expected) << Recorder::names(order);
  // The paint is still due after the quit.
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
}

TEST_F(Messages, QueueStatusReportsPendingPaint) {
  HWND a = top();
  platform::testing::run_until_idle();
  EXPECT_EQ(GetQueueStatus(QS_PAINT), 0u);
  InvalidateRect(a, nullptr, TRUE);
  // The high word holds what is in the queue now.
  EXPECT_NE(HIWORD(GetQueueStatus(QS_PAINT)), 0);
  MSG m;
  while (GetQueueStatus(QS_PAINT)) {
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    DispatchMessageA(&m);
  }
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(Messages, WaitHookSuppliesInputToAWaitingLoop) {
  HWND a = top();
  platform::testing::run_until_idle();
  int calls = 0;
  // Called where the loop would block. It has to queue something each time: first a message, then
  // the quit that ends the loop.
  platform::testing::set_wait_hook([&] {
    ++calls;
    if (calls == 1)
      PostMessageA(a, kFirst, 0, 0);
    else
      PostQuitMessage(0);
  });
  MSG m;
  std::vector<UINT> got;
  while (GetMessageA(&m, nullptr, 0, 0)) got.push_back(m.message);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(got, std::vector<UINT>{kFirst});
}

TEST_F(Messages, PeekFiltersByWindowAndRange) {
  HWND a = top(), b = top();
  platform::testing::run_until_idle();
  PostMessageA(a, kFirst, 0, 0);
  PostMessageA(b, kSecond, 0, 0);
  MSG m;
  // The message for `a` is older but stays queued, as the last peek confirms.
  ASSERT_TRUE(PeekMessageA(&m, b, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, kSecond);
  EXPECT_FALSE(PeekMessageA(&m, nullptr, kThird, kThird, PM_REMOVE));
  ASSERT_TRUE(PeekMessageA(&m, nullptr, kFirst, kFirst, PM_REMOVE));
  EXPECT_EQ(m.hwnd, a);
}

TEST_F(Messages, TheDefaultHookSeesWhatReachesDefaultProcessing) {
  HWND h = top(0, 0, 50, 50, WS_POPUP);
  std::vector<std::pair<HWND, UINT>> seen;
  t::set_default_hook([&](HWND hwnd, UINT msg) {
    // System messages reach default processing too and are left out.
    if (msg >= WM_USER) seen.push_back({hwnd, msg});
  });
  Recorder::answer(WM_USER + 1, 5);  // answered by the window itself
  SendMessageA(h, WM_USER + 1, 0, 0);
  SendMessageA(h, WM_USER + 2, 0, 0);
  DefWindowProcA(nullptr, WM_USER + 3, 0, 0);
  // Cleared while `seen` still exists, since the hook refers to it; WM_USER + 4 must then go
  // unnoticed.
  t::set_default_hook(nullptr);
  SendMessageA(h, WM_USER + 4, 0, 0);
  std::vector<std::pair<HWND, UINT>> expected{{h, WM_USER + 2}, {nullptr, WM_USER + 3}};
  EXPECT_EQ(seen, expected);
}

TEST_F(Messages, PostToUnknownWindowFails) {
  HWND a = top();
  DestroyWindow(a);
  EXPECT_FALSE(PostMessageA(a, kFirst, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  // Sending to a destroyed window returns 0 and reaches no procedure.
  EXPECT_EQ(SendMessageA(a, kFirst, 0, 0), 0);
}

}  // namespace

namespace {

class FramePaint : public xrtest::WindowTest {};

TEST_F(FramePaint, AFrameToRepaintNeverLeavesAPaintThatDoesNotArrive) {
  HWND h = top(0, 0, 200, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  platform::testing::run_until_idle();
  SetWindowTextA(h, "Neuer Titel");  // the caption, in the frame, is due for a repaint
  bool waited = false;
  // Turns a wait that would hang into a quit, so that a failure is reported.
  platform::testing::set_wait_hook([&] {
    waited = true;
    PostQuitMessage(0);
  });
  MSG m;
  // As long as a paint is reported, GetMessage must find a message without waiting; dispatching
  // has to use up the paint in the end.
  while (GetQueueStatus(QS_PAINT)) {
    if (!GetMessageA(&m, nullptr, 0, 0)) break;
    DispatchMessageA(&m);
  }
  EXPECT_FALSE(waited) << "the queue reported a paint that GetMessage never delivered";
}

}  // namespace
