// SetTimer and KillTimer: timers of a window (by its id) and of the thread (ids the layer
// hands out), with the platform's limits on the period.
#include "user/timer.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "user/window.h"

namespace platform::user {
namespace {

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT period;
  TIMERPROC proc;
  DWORD due;
};

std::vector<Timer> g_timers;
UINT_PTR g_next_thread_id = 1;

// Milliseconds from now until `due`; negative once it has passed. Tick counts wrap at 32
// bits, so the difference is what counts.
int until(DWORD due, DWORD now) { return static_cast<int32_t>(due - now); }

std::vector<Timer>::iterator find_timer(HWND hwnd, UINT_PTR id) {
  return std::find_if(g_timers.begin(), g_timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
}

UINT_PTR fresh_thread_id() {
  while (g_next_thread_id == 0 || find_timer(nullptr, g_next_thread_id) != g_timers.end()) ++g_next_thread_id;
  return g_next_thread_id++;
}

}  // namespace

bool take_due_timer(const std::function<bool(const MSG&)>& accepts, bool remove, MSG* out) {
  DWORD now = GetTickCount();
  Timer* best = nullptr;
  for (Timer& t : g_timers) {
    if (until(t.due, now) > 0) continue;
    MSG m{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), now, {0, 0}};
    if (accepts(m) && (!best || until(t.due, best->due) < 0)) best = &t;
  }
  if (!best) return false;
  *out = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), now, {0, 0}};
  GetCursorPos(&out->pt);
  // The next period follows on from this one, as the platform's timers keep their beat
  // however late a loop takes the message; periods it missed meanwhile are dropped.
  if (remove)
    do best->due += best->period;
    while (until(best->due, now) <= 0);
  return true;
}

bool timer_due() { return next_timer_in() == 0; }

int next_timer_in() {
  if (g_timers.empty()) return -1;
  DWORD now = GetTickCount();
  int soonest = INT_MAX;
  for (const Timer& t : g_timers) soonest = std::min(soonest, std::max(0, until(t.due, now)));
  return soonest;
}

bool is_timer_proc(LPARAM proc) {
  return proc && std::any_of(g_timers.begin(), g_timers.end(),
                             [&](const Timer& t) { return reinterpret_cast<LPARAM>(t.proc) == proc; });
}

void forget_timers_of(HWND hwnd) {
  std::erase_if(g_timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

void reset_timers() {
  g_timers.clear();
  g_next_thread_id = 1;
}

}  // namespace platform::user

using namespace platform::user;

UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (hwnd && !find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  UINT period = std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  auto existing = find_timer(hwnd, id);
  // A thread timer keeps its id only when it names one that exists; else it gets a new one.
  if (!hwnd && (id == 0 || existing == g_timers.end())) id = fresh_thread_id();
  if (existing != g_timers.end()) g_timers.erase(existing);
  g_timers.push_back(Timer{hwnd, id, period, proc, GetTickCount() + period});
  return hwnd ? (id ? id : 1) : id;
}

BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
  auto t = find_timer(hwnd, id);
  if (t == g_timers.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  g_timers.erase(t);
  return TRUE;
}
