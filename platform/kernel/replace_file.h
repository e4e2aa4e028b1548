// Replacing a file's content as one step: written to a temporary file beside it, made
// durable, then renamed over it, so a crash or a full disk leaves the old file whole.
// Settings may leave the flushing to later: the process dying still leaves the old or the
// new text, and a burst of writes (the eight values a closing window saves) costs one
// flush instead of sixteen.
#pragma once

#include <string>
#include <string_view>

#include "platform/win32.h"

namespace platform::kernel {

enum class Flush { now, later };

// ERROR_SUCCESS, or the ERROR_ code of the step that failed (the old file is then
// untouched and the temporary file removed). A symbolic link is followed, so the file it
// names is replaced and the link stays. The new file keeps the old one's mode, and its
// owner and group where the process may set them; a new file gets 0666 less the umask.
// A read-only file (its owner's write bit clear), and one this process may not write (another
// user's), is not replaced: ERROR_ACCESS_DENIED.
// With Flush::later the new file and its folder are flushed by the next
// flush_later_files().
DWORD replace_file(const std::string& path, std::string_view bytes, Flush flush = Flush::now);

// Flushes what replace_file left for later: the window system calls it whenever it is
// about to wait and before a top-level window goes, and it runs at exit.
void flush_later_files();

}  // namespace platform::kernel
