// Paths in fixed NUL-terminated fields: appending checks the room first, so a path that
// does not fit is refused whole instead of being cut into the name of another file.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/win32.h"

// Appends `text` to the NUL-terminated text in `field` (of `size` bytes). FALSE, with the
// field unchanged, when the result would not fit with its NUL.
BOOL AppendPathText(CHAR* field, size_t size, std::string_view text);
// Copies `text` into the field; FALSE (the field empty) when it does not fit.
BOOL SetPathText(CHAR* field, size_t size, std::string_view text);
// The length of the folder part of `path`: up to and including its last separator ('\'
// or '/'), 0 when it has none.
size_t FolderPartLength(LPCSTR path);
