// Whole reads and writes on descriptors: loops over short transfers and EINTR; writes
// pass through the injected write faults first.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/win32.h"

namespace platform::kernel {

struct Transfer {
  size_t bytes = 0;             // moved before the end or the error
  DWORD error = ERROR_SUCCESS;  // ERROR_ code of the failure, or ERROR_SUCCESS
};

// Reads until `size` bytes arrived or the file ended.
Transfer read_fully(int fd, void* buffer, size_t size);
// The same for a regular file, whose reads come back short only at its end: a short read
// ends it at once instead of asking again to hear of the end.
Transfer read_regular_file(int fd, void* buffer, size_t size);
// Writes all of `data`, or as much as the write faults and the disk allow. Counts as one
// WriteFile call for the fault injection.
Transfer write_fully(int fd, const void* data, size_t size);

// The whole content of a regular file; none when it cannot be opened or read (errno set).
std::optional<std::string> read_whole_file(const std::string& path);

}  // namespace platform::kernel
