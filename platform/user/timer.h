// Timers as the queue sees them: a WM_TIMER is made when a timer is due and nothing else
// waits, never queued, so a loop that was busy for several periods sees one.
#pragma once

#include <functional>

#include "platform/win32.h"

namespace platform::user {

// The WM_TIMER of the longest-due timer whose message `accepts` takes; with `remove` the
// timer goes on to its next period that is still to come.
bool take_due_timer(const std::function<bool(const MSG&)>& accepts, bool remove, MSG* out);
bool timer_due();
// Milliseconds until the next timer is due, 0 when one is, -1 when there is none.
int next_timer_in();
// Whether `proc` is the procedure of a live timer: only those are called for WM_TIMER.
bool is_timer_proc(LPARAM proc);
void forget_timers_of(HWND hwnd);
void reset_timers();

}  // namespace platform::user
