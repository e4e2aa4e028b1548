// GetTickCount: milliseconds of the monotonic clock, wrapping at 32 bits, plus whatever
// the headless display let pass at once; GetSystemTimeAsFileTime: the wall clock as a
// file time; Sleep.
#include "kernel/clock.h"

#include <time.h>

#include <atomic>
#include <cerrno>

#include "kernel/attributes.h"
#include "kernel/errors.h"

namespace {

// Shared by skip_clock and GetTickCount; atomic, so threads may add and read without a lock.
std::atomic<uint64_t> g_skipped{0};

}  // namespace

namespace platform::kernel {

void skip_clock(DWORD ms) { g_skipped += ms; }

}  // namespace platform::kernel

extern "C" DWORD WINAPI GetTickCount(void) {
  timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  // The sum is made in 64 bits and cut to its low 32 here, so the count returns to 0 after
  // 4294967296 ms, about 49.7 days.
  return static_cast<DWORD>(ms + g_skipped.load());
}

extern "C" void WINAPI GetSystemTimeAsFileTime(FILETIME* time) {
  if (!time) return;
  timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  *time = platform::kernel::file_time_of(now);
}

extern "C" void WINAPI Sleep(DWORD milliseconds) {
  // nanosleep takes less than a whole second in its nanosecond field, hence the split: 1500 ms
  // becomes 1 s and 500000000 ns.
  timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  // A signal ends nanosleep early with the unslept time written to `left`, so each retry sleeps
  // only the remainder.
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

namespace {

constexpr int64_t TicksPerSecond = 10000000;  // file times count 100 ns since 1601
// 1970-01-01 as a file time: the 11644473600 seconds that file_time_of adds, times TicksPerSecond.
constexpr int64_t UnixEpochTicks = 116444736000000000;

int64_t ticks_of(const FILETIME& t) {
  // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined. File
  // times from 2^63 up come out negative.
  return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

FILETIME file_time_of_ticks(int64_t ticks) {
  auto u = static_cast<uint64_t>(ticks);
  return FILETIME{static_cast<DWORD>(u), static_cast<DWORD>(u >> 32)};
}

}  // namespace

// The zone's offset in force now, as the platform applies its current bias to any time.
extern "C" BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local) {
  if (!utc || !local) return platform::kernel::fail(ERROR_INVALID_PARAMETER, FALSE);
  time_t now = ::time(nullptr);
  tm parts {};
  if (!::localtime_r(&now, &parts)) return platform::kernel::fail(ERROR_INVALID_PARAMETER, FALSE);
  *local = file_time_of_ticks(ticks_of(*utc) + static_cast<int64_t>(parts.tm_gmtoff) * TicksPerSecond);
  return TRUE;
}

extern "C" BOOL WINAPI FileTimeToSystemTime(const FILETIME* time, LPSYSTEMTIME system) {
  // Refusing negative ticks keeps the year between 1601 and 30828, which fits a WORD.
  if (!time || !system || ticks_of(*time) < 0) return platform::kernel::fail(ERROR_INVALID_PARAMETER, FALSE);
  int64_t ticks = ticks_of(*time) - UnixEpochTicks;
  // Rounds down, where plain division would round towards zero and leave times before 1970 a
  // negative millisecond part. For ticks = -1 this gives second -1, and the remainder of 9999999
  // ticks gives 999 ms: 23:59:59.999 on 1969-12-31.
  int64_t seconds = ticks >= 0 ? ticks / TicksPerSecond : -((-ticks + TicksPerSecond - 1) / TicksPerSecond);
  auto t = static_cast<time_t>(seconds);
  tm parts {};
  if (!::gmtime_r(&t, &parts)) return platform::kernel::fail(ERROR_INVALID_PARAMETER, FALSE);
  // tm counts years from 1900 and months from 0; its weekday already starts at Sunday = 0, as
  // SYSTEMTIME's does.
  system->wYear = static_cast<WORD>(parts.tm_year + 1900);
  system->wMonth = static_cast<WORD>(parts.tm_mon + 1);
  system->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
  system->wDay = static_cast<WORD>(parts.tm_mday);
  system->wHour = static_cast<WORD>(parts.tm_hour);
  system->wMinute = static_cast<WORD>(parts.tm_min);
  system->wSecond = static_cast<WORD>(parts.tm_sec);
  system->wMilliseconds = static_cast<WORD>((ticks - seconds * TicksPerSecond) / 10000);
  return TRUE;
}
