// The thread's last error for the kernel calls, and the mapping of errno values to the
// platform's ERROR_ codes.
#pragma once

#include <string_view>

#include "platform/win32.h"

namespace platform::kernel {

// Sets the last error and hands back `result`, so a failing call reads
// `return fail(ERROR_INVALID_HANDLE, FALSE);`.
template <typename T>
T fail(DWORD code, T result) {
  SetLastError(code);
  return result;
}

// The ERROR_ code for an errno value; `fallback` for values without a closer match.
DWORD error_from_errno(int err, DWORD fallback = ERROR_ACCESS_DENIED);

// The ERROR_ code for an errno value of a call that named `path`: a missing entry is
// ERROR_FILE_NOT_FOUND while its folder exists and ERROR_PATH_NOT_FOUND when it does not.
DWORD error_for_path(int err, std::string_view path);

// The folder part of a path: everything before its last '/', "/" for "/name", "." for a
// bare name.
std::string_view folder_of(std::string_view path);

}  // namespace platform::kernel
