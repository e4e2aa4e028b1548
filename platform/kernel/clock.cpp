// GetTickCount: milliseconds of the monotonic clock, wrapping at 32 bits, plus whatever
// the headless display let pass at once; GetSystemTimeAsFileTime: the wall clock as a
// file time; Sleep.
#include "kernel/clock.h"

#include <time.h>

#include <atomic>
#include <cerrno>

#include "kernel/attributes.h"

namespace {

std::atomic<uint64_t> g_skipped{0};

}  // namespace

namespace platform::kernel {

void skip_clock(DWORD ms) { g_skipped += ms; }

}  // namespace platform::kernel

extern "C" DWORD WINAPI GetTickCount(void) {
  timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<DWORD>(ms + g_skipped.load());
}

extern "C" void WINAPI GetSystemTimeAsFileTime(FILETIME* time) {
  if (!time) return;
  timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  *time = platform::kernel::file_time_of(now);
}

extern "C" void WINAPI Sleep(DWORD milliseconds) {
  timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}
