// The mail folder of --deliver and --import, and the statuses of the ways storing fails.
#include "mail_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "host_record.h"
#include "host_run.h"
#include "mailstore/mail_root.h"

namespace xrhost {
namespace {

// Room a folder's path must leave in a message path: a temporary file's name (15
// characters) and the closing NUL.
constexpr size_t NameRoom = 16;

// Permission errors and a read-only file system become MailNoPermission. Shortages and I/O errors
// become MailTemporary, so the sender keeps the message and tries again. Anything else, such as
// ENOTDIR, counts as a folder that cannot be made.
int status_for_errno(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
    case EROFS: return MailNoPermission;
    case ENOSPC:
    case EDQUOT:
    case EIO:
    case ENOMEM:
    case EMFILE:
    case ENFILE: return MailTemporary;
    default: return MailCannotCreate;
  }
}

// Paths without their closing "/", so that a file where a folder should be is told as such.
int make_folder(const MailFolder& folder) {
  // The path ends in the name between two slashes, so name length plus 2 comes off: "/m/inbox/"
  // has 9 characters, and 9 - 5 - 2 leaves "/m".
  std::string root = folder.path.substr(0, folder.path.size() - folder.name.size() - 2);
  std::string path = folder.path.substr(0, folder.path.size() - 1);
  struct stat st {};
  if (::stat(root.c_str(), &st) != 0) {
    // Saved first, since building the message may change errno.
    int err = errno;
    return report_mail(err == EACCES ? MailNoPermission : MailCannotCreate,
                       "the mail root " + root + " cannot be used: " + std::strerror(err));
  }
  if (!S_ISDIR(st.st_mode)) return report_mail(MailCannotCreate, "the mail root " + root + " is not a folder");
  // Making the folder without looking first lets two deliveries race harmlessly: the loser gets
  // EEXIST and goes on. EEXIST can also mean a plain file, hence the stat and the S_ISDIR test
  // below.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    int err = errno;
    return report_mail(status_for_errno(err), "cannot make the folder " + path + ": " + std::strerror(err));
  }
  if (::stat(path.c_str(), &st) != 0) {
    int err = errno;
    return report_mail(status_for_errno(err), "cannot use the folder " + path + ": " + std::strerror(err));
  }
  if (!S_ISDIR(st.st_mode)) return report_mail(MailCannotCreate, path + " is not a folder");
  return MailStored;
}

}  // namespace

int report_mail(int status, const std::string& text) {
  std::fprintf(stderr, "xr-host: %s\n", text.c_str());
  return status;
}

bool is_folder_name(const std::string& name) {
  if (name.empty() || name[0] == '.') return false;
  // Read as unsigned, so that bytes from 0x80 up are not negative and taken for control
  // characters.
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  return true;
}

int open_mail_folder(const std::string& base, const std::string& name, MailFolder* folder) {
  std::string directory, error;
  if (!host_directory_for(base, &directory, &error)) return report_mail(MailCannotCreate, error);
  auto record = std::make_unique<HostRecord>();
  if (!fill_record(*record, directory, "", &error)) return report_mail(MailCannotCreate, error);
  const auto* host = reinterpret_cast<const ::HostRecord*>(record->data());
  CHAR path[MessagePathSize];
  // With a buffer of 100 bytes, a path of 84 characters would pass and one of 85 would be refused.
  if (!SetMailFolderPath(path, sizeof path, host, name) || std::strlen(path) + NameRoom > sizeof path)
    return report_mail(MailCannotCreate, "the path of the folder " + name + " is too long for the mail store");
  folder->name = name;
  folder->path = path;
  return make_folder(*folder);
}

int status_for_outcome(const Outcome& outcome, std::string* reason) {
  // The store's own reason decides first; the system error is looked at only when that reason has
  // no status of its own.
  switch (outcome.reason) {
    case ReasonLocked: *reason = "another program holds the folder's lock"; return MailTemporary;
    case ReasonPathTooLong: *reason = "the path is too long"; return MailCannotCreate;
    case ReasonNoFreeNumber: *reason = "no number of the folder is free"; return MailCannotCreate;
    default: break;
  }
  switch (outcome.error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: *reason = "the disk is full"; return MailTemporary;
    case ERROR_ACCESS_DENIED: *reason = "permission denied"; return MailNoPermission;
    // open_mail_folder found or made the folder earlier, so it has vanished since. A new attempt
    // makes it again, hence a temporary failure.
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: *reason = "the folder was removed meanwhile"; return MailTemporary;
    case ERROR_NOT_ENOUGH_MEMORY: *reason = "out of memory"; return MailTemporary;
    case ERROR_TOO_MANY_OPEN_FILES: *reason = "too many open files"; return MailTemporary;
    default:
      *reason = "error " + std::to_string(outcome.error) + (outcome.reason == ReasonWriteFailed ? " while writing" : "");
      // An error not listed above is final only when the store refused the message; otherwise the
      // sender may try again.
      return outcome.kind == OutcomeRefused ? MailNoPermission : MailTemporary;
  }
}

}  // namespace xrhost
