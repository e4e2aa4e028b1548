// The thread's message queue: posted messages in FIFO order, sent messages run at once,
// and retrieval in the platform's order: posted, input, quit, paint, timers. A loop with
// nothing to retrieve waits on the display (until the next timer is due, or a watched
// folder changes), after the testing hook has had its turn. Whenever it looks for input,
// the changes of watched folders that have arrived are posted first.
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "display/display.h"
#include "kernel/replace_file.h"
#include "shell/change_notify.h"
#include "user/input.h"
#include "user/paint.h"
#include "user/queue.h"
#include "user/timer.h"
#include "user/window.h"

namespace platform::user {
namespace {

std::deque<MSG> g_posted;
std::deque<MSG> g_input;  // converted input not yet retrieved
// Quit is a flag, not a queue entry, so WM_QUIT comes after posted messages and input even if it
// was asked for first.
bool g_quit = false;
int g_quit_code = 0;
DWORD g_last_time = 0;
WaitHook g_wait_hook;
// Above zero while the hook runs, so a message loop started by the hook does not call it again.
int g_hook_depth = 0;

// The handle -1 selects messages without a window, null selects all, and another handle only its
// own messages, not those of its children. A range of 0 to 0 lets every message through; other
// ranges include both ends.
bool matches(const MSG& m, HWND hwnd, UINT lo, UINT hi) {
  if (hwnd == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) {
    if (m.hwnd) return false;
  } else if (hwnd && m.hwnd != hwnd) {
    return false;
  }
  return (lo == 0 && hi == 0) || (m.message >= lo && m.message <= hi);
}

// Takes the oldest match; messages skipped by the filter keep their place. It returns right after
// erase, which invalidates the iterator.
bool take(std::deque<MSG>& q, MSG* out, HWND hwnd, UINT lo, UINT hi, bool remove) {
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (!matches(*it, hwnd, lo, hi)) continue;
    *out = *it;
    if (remove) q.erase(it);
    return true;
  }
  return false;
}

// Raw events are converted only until one matches. Converted messages that do not match stay in
// g_input for a later call.
bool take_input(MSG* out, HWND hwnd, UINT lo, UINT hi, bool remove) {
  if (take(g_input, out, hwnd, lo, hi, remove)) return true;
  while (convert_input(g_input))
    if (take(g_input, out, hwnd, lo, hi, remove)) return true;
  return false;
}

// A filter for key messages alone, such as 0x100 to 0x109, holds WM_QUIT (0x12) back, and the flag
// stays set until a call lets it through.
bool quit_allowed(UINT lo, UINT hi) { return (lo == 0 && hi == 0) || (WM_QUIT >= lo && WM_QUIT <= hi); }

bool peek(MSG* out, HWND hwnd, UINT lo, UINT hi, bool remove) {
  if (take(g_posted, out, hwnd, lo, hi, remove)) return true;
  if (take_input(out, hwnd, lo, hi, remove)) {
    // Only removal updates the key state, so looking at a message without taking it changes
    // nothing.
    if (remove) note_removed_message(*out);
    return true;
  }
  if (g_quit && quit_allowed(lo, hi)) {
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(g_quit_code), 0, GetTickCount(), {0, 0}};
    if (remove) g_quit = false;
    return true;
  }
  if (quit_allowed(lo, hi) || (WM_PAINT >= lo && WM_PAINT <= hi)) {
    // This can send WM_NCPAINT, so even a peek without removal may run window procedures. `remove`
    // plays no part for WM_PAINT: it is reported again until BeginPaint or ValidateRect empties
    // the update rectangle.
    if (HWND p = window_to_paint(hwnd == reinterpret_cast<HWND>(static_cast<intptr_t>(-1)) ? nullptr : hwnd)) {
      *out = MSG{p, WM_PAINT, 0, 0, GetTickCount(), {0, 0}};
      return true;
    }
  }
  return take_due_timer([&](const MSG& m) { return matches(m, hwnd, lo, hi); }, remove, out);
}

// Native input, and the changes of watched folders, that have arrived by now.
void poll_sources() {
  display().poll_input();
  shell::post_changes();
}

[[noreturn]] void deadlock() {
  std::fprintf(stderr,
               "platform: a message loop waits for input and none can arrive "
               "(headless display, no test input and no timer left)\n");
  std::abort();
}

// Gives the testing hook, then the display, a chance to supply input. Settings written
// meanwhile are flushed first, while nobody waits for the program.
void wait_for_input() {
  present_all();
  kernel::flush_later_files();
  if (g_wait_hook && g_hook_depth == 0) {
    ++g_hook_depth;
    WaitHook hook = g_wait_hook;
    hook();
    --g_hook_depth;
    if (!queue_idle()) return;
  }
  if (!display().wait_input_or_wake(next_timer_in(), shell::change_descriptor())) deadlock();
}

}  // namespace

bool queue_idle() {
  poll_sources();
  return g_posted.empty() && g_input.empty() && !raw_input_pending() && !g_quit && !paint_pending() && !timer_due();
}

void set_wait_hook(WaitHook hook) { g_wait_hook = std::move(hook); }

void reset_queue() {
  shell::reset_change_notifications();
  g_posted.clear();
  g_input.clear();
  g_quit = false;
  g_quit_code = 0;
  g_wait_hook = nullptr;
  reset_input();
  reset_timers();
}

// Calls the window procedure directly on the caller's stack, past the queue. The procedure may
// destroy the window, so callers that go on must find it again by its handle.
LRESULT send(Window* w, UINT msg, WPARAM wp, LPARAM lp) {
  if (!w || !w->proc) return 0;
  return w->proc(w->hwnd, msg, wp, lp);
}

LRESULT send(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return send(find(hwnd), msg, wp, lp); }

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

BOOL WINAPI PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  g_posted.push_back(MSG{hwnd, message, wParam, lParam, GetTickCount(), {0, 0}});
  return TRUE;
}

LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return send(w, message, wParam, lParam);
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
  if (!msg) return FALSE;
  poll_sources();
  if (!peek(msg, hwnd, filterMin, filterMax, (remove & PM_REMOVE) != 0)) return FALSE;
  if (remove & PM_REMOVE) g_last_time = msg->time;
  return TRUE;
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) return -1;
  for (;;) {
    poll_sources();
    if (peek(msg, hwnd, filterMin, filterMax, true)) {
      g_last_time = msg->time;
      return msg->message != WM_QUIT;
    }
    wait_for_input();
  }
}

DWORD WINAPI GetQueueStatus(UINT flags) {
  poll_sources();
  DWORD now = 0;
  if (!g_posted.empty()) now |= QS_POSTMESSAGE;
  if (!g_input.empty() || raw_input_pending()) now |= QS_KEY | QS_MOUSEBUTTON;
  if (paint_pending()) now |= QS_PAINT;
  if (timer_due()) now |= QS_TIMER;
  now &= flags;
  return (now << 16) | now;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
  // A timer's procedure is called instead of the window's; only procedures of live timers
  // are, so that a WM_TIMER posted with some lParam calls nothing.
  if (msg && msg->message == WM_TIMER && is_timer_proc(msg->lParam)) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (!msg || !msg->hwnd) return 0;
  // The window may have been destroyed since the message was queued; the message is then dropped
  // with a result of 0.
  Window* w = find(msg->hwnd);
  return w ? send(w, msg->message, msg->wParam, msg->lParam) : 0;
}

LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// A second call before WM_QUIT is retrieved replaces the exit code; still only one WM_QUIT is
// delivered.
void WINAPI PostQuitMessage(int exitCode) {
  g_quit = true;
  g_quit_code = exitCode;
}

DWORD WINAPI GetMessageTime(void) { return g_last_time; }
