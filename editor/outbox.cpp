// The outbox and the sent folder under the mail root, and a new message stored there with
// the mail store's own step for new messages.
#include "editor/editor.h"
#include "mailstore/file_lock.h"
#include "mailstore/mail_root.h"
#include "mailstore/mailstore.h"

namespace editor {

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
  if (folder.empty()) return {};
  NewMessageFile stored{};
  Outcome o = StoreNewMessage(folder.c_str(), bytes, CommandPatience, stored);
  if (o.kind == OutcomeDone) return stored.path;
  // The window's box names the platform's code; a reason without one gets the nearest.
  SetLastError(o.error ? o.error : o.reason == ReasonLocked ? ERROR_LOCK_VIOLATION : ERROR_WRITE_FAULT);
  return {};
}

}  // namespace editor
