// GetTickCount: milliseconds of the monotonic clock, wrapping at 32 bits.
#include <time.h>

#include "platform/win32.h"

extern "C" DWORD WINAPI GetTickCount(void) {
  timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<DWORD>(static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}
