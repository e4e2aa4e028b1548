// The outbox and the sent folder under the mail root, and a new message stored there as
// the mail store stores a copy: a flushed temporary file in the folder, named under the
// folder's lock with the first free number from SEQ on, never replacing a file.
#include "editor/editor.h"
#include "mailstore/file_lock.h"
#include "mailstore/mail_root.h"
#include "mailstore/seq.h"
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
BOOL WriteTemporary(const std::string& folder, std::string_view bytes, CHAR (&path)[MessagePathSize]) {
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
// folder, and advances SEQ past it. The new path, or empty.
std::string NameFreely(const std::string& folder, LPCSTR file) {
  std::string seqPath = folder + "SEQ";
  HANDLE lock = LockFolder(folder.c_str(), CommandPatience);
  if (lock == INVALID_HANDLE_VALUE) return {};
  SeqState seq = ReadSeqState(seqPath.c_str());
  std::string named;
  LONG number = seq.number;
  for (LONG tries = 0; tries < LargestSeq; ++tries, number = FollowingSeq(number)) {
    std::string target = folder + std::string(MessageFileName(number).view());
    if (MoveFileExA(file, target.c_str(), MOVEFILE_WRITE_THROUGH)) {
      named = target;
      break;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  DWORD error = GetLastError();
  if (!named.empty() && seq.kind != SeqUnusable) WriteSeq(seqPath.c_str(), FollowingSeq(number));
  CloseHandle(lock);
  SetLastError(error);
  return named;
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
  CHAR temporary[MessagePathSize];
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
