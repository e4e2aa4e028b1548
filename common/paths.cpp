// ResolvePath, PathExists and the separator tests.
#include "common/paths.h"

CHAR PathSeparator() { return '/'; }

bool IsPathSeparator(CHAR c) { return c == '/' || c == '\\'; }

namespace {
// A single "/" is too short to count as complete and is appended to the base; the length test also
// guards the reading of value[1].
bool IsCompletePath(const Str255& value) {
  return value.length() >= 2 && (IsPathSeparator(value[0]) || value[1] == ':');
}
}  // namespace

Str255 ResolvePath(const Str255& baseDirectory, const Str255& value, BOOL closingSeparator) {
  Str255 path = baseDirectory;
  // Nothing is put between base and value, so the base must bring its own separator: "/u/" and
  // "mail" give "/u/mail", then "/u/mail/" with closingSeparator.
  if (IsCompletePath(value)) path = value;
  else if (!value.empty()) path.append(value.view());
  // The test for an empty path comes first because length() - 1 has no character to name there.
  if (closingSeparator && (path.empty() || !IsPathSeparator(path[path.length() - 1]))) path.append(PathSeparator());
  return path;
}

BOOL PathExists(const Str255& path) {
  CHAR name[Str255::MaxLength + 1];
  path.copy_to(name, sizeof name);
  return PathExists(static_cast<LPCSTR>(name));
}

BOOL PathExists(LPCSTR path) {
  if (!path || !*path) return FALSE;
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(path, &data);
  if (search == INVALID_HANDLE_VALUE) return FALSE;
  FindClose(search);
  return TRUE;
}
