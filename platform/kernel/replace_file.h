// Replacing a file's content as one step: written to a temporary file beside it, made
// durable, then renamed over it, so a crash or a full disk leaves the old file whole.
#pragma once

#include <string>
#include <string_view>

#include "platform/win32.h"

namespace platform::kernel {

// ERROR_SUCCESS, or the ERROR_ code of the step that failed (the old file is then
// untouched and the temporary file removed). A symbolic link is followed, so the file it
// names is replaced and the link stays. The new file keeps the old one's mode, and its
// owner and group where the process may set them; a new file gets 0666 less the umask.
// A read-only file (its owner's write bit clear) is not replaced: ERROR_ACCESS_DENIED.
DWORD replace_file(const std::string& path, std::string_view bytes);

}  // namespace platform::kernel
