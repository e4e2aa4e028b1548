// Share-mode checks over the open file handles.
#include "kernel/share.h"

#include <sys/stat.h>

#include <string>

namespace platform::kernel {

namespace {
// Each requested right needs its share bit: reading and writing against FILE_SHARE_READ alone
// fails at the second test. Access with none of the three bits passes any share mode.
bool allows(DWORD share, DWORD access) {
  if ((access & GENERIC_READ) && !(share & FILE_SHARE_READ)) return false;
  if ((access & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE)) return false;
  if ((access & DELETE) && !(share & FILE_SHARE_DELETE)) return false;
  return true;
}
}  // namespace

bool share_conflict(KernelObjects& objects, dev_t device, ino_t inode, DWORD access, DWORD share) {
  bool conflict = false;
  objects.table.for_each([&](uint32_t, const KernelObject& object) {
    const auto* file = std::get_if<FileObject>(&object.item);
    if (!file || file->device != device || file->inode != inode) return;
    // Both directions count: a new open that reads and shares only reading passes the first test
    // against a writer that shares reading, but fails the second.
    if (!allows(file->share, access) || !allows(share, file->access)) conflict = true;
  });
  return conflict;
}

bool delete_blocked(KernelObjects& objects, std::string_view path) {
  struct stat st {};
  // lstat does not follow a link, so the link's own inode is compared, not its target's.
  if (::lstat(std::string(path).c_str(), &st) != 0) return false;
  bool blocked = false;
  objects.table.for_each([&](uint32_t, const KernelObject& object) {
    const auto* file = std::get_if<FileObject>(&object.item);
    if (file && file->device == st.st_dev && file->inode == st.st_ino && !(file->share & FILE_SHARE_DELETE))
      blocked = true;
  });
  return blocked;
}

}  // namespace platform::kernel
