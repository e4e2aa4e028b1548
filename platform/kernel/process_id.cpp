// GetCurrentProcessId: the process's id, which change notifications carry.
#include <unistd.h>

#include "platform/win32.h"

extern "C" DWORD WINAPI GetCurrentProcessId(void) { return static_cast<DWORD>(::getpid()); }
