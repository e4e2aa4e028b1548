// GetTickCount: milliseconds of the monotonic clock, wrapping at 32 bits;
// GetSystemTimeAsFileTime: the wall clock as a file time; Sleep.
#include <time.h>

#include <cerrno>

#include "kernel/attributes.h"
#include "platform/win32.h"

extern "C" DWORD WINAPI GetTickCount(void) {
  timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<DWORD>(static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u);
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
