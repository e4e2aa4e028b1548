// GetEnvironmentVariableA: the process's environment as the platform reports it.
#include <cstdlib>
#include <cstring>

#include "kernel/errors.h"

using namespace platform::kernel;

// The value and its NUL when they fit, answering the value's length; otherwise the size a
// buffer needs, NUL included, and the buffer untouched. A variable that is not set:
// 0 with ERROR_ENVVAR_NOT_FOUND. A set but empty one: 0 with ERROR_SUCCESS.
extern "C" DWORD WINAPI GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
  if (!name || !*name) return fail(ERROR_ENVVAR_NOT_FOUND, 0u);
  const char* value = std::getenv(name);
  if (!value) return fail(ERROR_ENVVAR_NOT_FOUND, 0u);
  size_t length = std::strlen(value);
  if (length >= size || !buffer) return static_cast<DWORD>(length + 1);
  std::memcpy(buffer, value, length + 1);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(length);
}
