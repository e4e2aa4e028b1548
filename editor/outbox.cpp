// The outbox and the sent folder under the mail root, and a new message stored there as
// the mail store stores a copy: a flushed temporary file in the folder, named under the
// folder's lock with the first free number from SEQ on, never replacing a file.
#include "editor/editor.h"
#include "mailstore/mail_root.h"
#include "mailstore/mailstore.h"
#include "mailstore/temp_file.h"

namespace editor {
namespace {

// Writes all bytes, in pieces a single write can take.
BOOL WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD piece = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 20)), written = 0;
    if (!WriteFile(file, bytes.data(), piece, &written, nullptr)) return FALSE;
    if (written != piece) {
      SetLastError(ERROR_DISK_FULL);
      return FALSE;
    }
    bytes.remove_prefix(piece);
  }
  return TRUE;
}

// The temporary file, whole and flushed; its path in `path`, none left behind on failure.
BOOL WriteTemporary(const std::string& folder, std::string_view bytes, CHAR (&path)[TempPathSize]) {
  HANDLE file = CreateTempFile(folder.c_str(), nullptr, path);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  BOOL complete = WriteAll(file, bytes) && FlushFileBuffers(file);
  DWORD error = GetLastError();
  complete = CloseHandle(file) && complete;
  if (!complete) {
    DeleteFileA(path);
    SetLastError(error ? error : ERROR_WRITE_FAULT);
  }
  return complete;
}

// Renames the file to the folder's first free number under its lock, flushing the
// folder, and advances SEQ past it: the store's own step. The new path, or empty with the
// reason's platform code as the last error.
std::string NameFreely(const std::string& folder, LPCSTR file) {
  CHAR stored[MessagePathSize];
  Outcome o = StoreWrittenFile(file, folder.c_str(), stored);
  if (o.kind == OutcomeDone) return stored;
  DWORD error = o.error;
  if (!error) error = o.reason == ReasonLocked ? ERROR_LOCK_VIOLATION : ERROR_WRITE_FAULT;
  SetLastError(error);
  return {};
}

}  // namespace

std::string MailFolder(const HostRecord* host, const std::string& name) {
  CHAR path[MessagePathSize];
  if (!SetMailFolderPath(path, sizeof path, host, name)) return {};
  DWORD attributes = GetFileAttributesA(path);
  // Drafts and sent mail are the user's alone.
  SECURITY_ATTRIBUTES ownerOnly{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
  if (attributes == INVALID_FILE_ATTRIBUTES && !CreateDirectoryA(path, &ownerOnly)) return {};
  if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) return {};
  return path;
}

std::string StoreNew(const std::string& folder, std::string_view bytes) {
  CHAR temporary[TempPathSize];
  if (folder.empty() || !WriteTemporary(folder, bytes, temporary)) return {};
  std::string stored = NameFreely(folder, temporary);
  if (stored.empty()) {
    DWORD error = GetLastError();
    DeleteFileA(temporary);
    SetLastError(error);
  }
  return stored;
}

}  // namespace editor
