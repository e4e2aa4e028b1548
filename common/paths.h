// Paths: this platform's separator, the test for a separator (both '\' and '/' count
// wherever the message centre looks for one), resolving a setting's value against a
// base directory, and whether a path names an existing entry.
#pragma once

#include "common/str255.h"

// The separator this platform writes: '/'.
CHAR PathSeparator();
// True for '\' and '/'.
bool IsPathSeparator(CHAR c);
// The path for a value: an empty value gives the base directory; a value of two or more
// characters that begins with a separator or has ':' as its second character is complete
// and taken unchanged; any other value is appended to the base directory as it is. With
// `closingSeparator` set, a separator is added unless the result ends with one.
Str255 ResolvePath(const Str255& baseDirectory, const Str255& value, BOOL closingSeparator);
// True when the platform's file search finds the path, a file or a directory; false for
// an empty path.
BOOL PathExists(const Str255& path);
// The same for a whole NUL-terminated path, however long.
BOOL PathExists(LPCSTR path);
