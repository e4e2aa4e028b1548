// The kernel objects behind file and search handles: one handle table for both, guarded
// by one lock, so share-mode checks see every open file of the process.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/handle_table.h"
#include "kernel/unique_fd.h"
#include "platform/win32.h"

namespace platform::kernel {

// A regular file that a search opened read-only as it handed it out, described by its
// descriptor, for the open of that entry that follows (CreateFileA) to take over.
struct ListedFile {
  UniqueFd fd;
  struct stat st {};
  uint64_t name_changes = 0;  // name_changes() when the file was opened
};

// The entries of a folder handed out by GetFileInformationByHandleEx, read and sorted
// once. While the caller opens most of the regular files of one call's entries, the next
// call opens (a bounded number of) the regular files it describes, for those opens to
// take over, as a directory search does.
struct DirectoryListing {
  static constexpr size_t open_ahead = 32;
  // The first call hands out no more than this, so that the second knows soon what the
  // caller does with the entries.
  static constexpr size_t first_call = 64;
  bool read = false;
  // The names one after the other, each with its NUL: a folder of many messages is held
  // in a fraction of what a string apiece takes.
  std::string name_pool;
  std::vector<uint32_t> name_at;  // where each name begins in the pool
  std::vector<unsigned char> types;
  size_t count() const { return name_at.size(); }
  std::string_view name(size_t i) const {
    size_t end = i + 1 < name_at.size() ? name_at[i + 1] : name_pool.size();
    return std::string_view(name_pool).substr(name_at[i], end - name_at[i] - 1);
  }
  const char* c_name(size_t i) const { return name_pool.c_str() + name_at[i]; }
  size_t next = 0;
  size_t batch_begin = 0;      // the entries the last call handed out: [batch_begin, next)
  size_t batch_regular = 0;    // how many of them were regular files
  size_t batch_opened = 0;     // how many of those the caller has opened since
  size_t probe = 0;            // where the look-up of the caller's next open begins
  std::vector<std::pair<size_t, ListedFile>> opened;  // the batch's files opened ahead
  bool opens_entries = false;
  uid_t effective_user = 0;  // the process's when the listing began, for the read-only attribute
};

struct FileObject {
  UniqueFd fd;
  DWORD access = 0;  // GENERIC_READ / GENERIC_WRITE / DELETE as asked for
  DWORD share = 0;   // FILE_SHARE_* granted to later opens
  dev_t device = 0;
  ino_t inode = 0;
  std::string folder_path;  // a folder: its path as it was opened, without closing '/'
  std::unique_ptr<DirectoryListing> listing;  // a folder whose entries are being handed out
};

// A directory search: the matching names, read and sorted once, handed out in order.
// While its caller opens each entry it is handed, the search opens each regular file as
// it describes it: one look-up of the name instead of one for the description and one
// for the open, and listings that only look at the names open nothing.
struct SearchObject {
  static constexpr size_t none = static_cast<size_t>(-1);
  UniqueFd folder;          // for the attributes of each entry as it is handed out
  std::string folder_path;  // the folder as the pattern named it
  std::vector<std::string> names;
  std::vector<unsigned char> types;  // each name's d_type; DT_UNKNOWN when the folder was not read
  size_t next = 0;
  size_t handed_out = none;  // the entry handed out last, until an open of it
  ListedFile listed;         // that entry, when the search opened it
  bool opens_entries = false;
  uid_t effective_user = 0;  // the process's when the search began, for the read-only attribute
};

// A child process that CreateProcessA started, until its handle is closed.
struct ProcessObject {
  pid_t pid = 0;
  bool ended = false;       // reaped: `exit_code` holds its end
  DWORD exit_code = 0;
  bool terminated = false;  // TerminateProcess ended it with `exit_code`
};

struct KernelObject {
  std::variant<FileObject, SearchObject, ProcessObject> item;
};

struct KernelObjects {
  std::mutex lock;
  HandleTable<KernelObject, HandleKind::kernel_object> table;
};

KernelObjects& kernel_objects();

// These expect the caller to hold kernel_objects().lock. add_object gives
// INVALID_HANDLE_VALUE when the table is full.
HANDLE add_object(KernelObjects& objects, KernelObject object);
FileObject* find_file(KernelObjects& objects, HANDLE handle);
SearchObject* find_search(KernelObjects& objects, HANDLE handle);
ProcessObject* find_process(KernelObjects& objects, HANDLE handle);
// A process handle being closed: a child that still runs is left running and reaped once
// it has ended, at a later call of the process calls.
void release_process(ProcessObject& process);
// An open search whose pattern named its folder `folder`, or none.
SearchObject* listing_search(KernelObjects& objects, std::string_view folder);
// A folder handle named `folder` whose entries are being handed out, or none.
FileObject* listing_folder(KernelObjects& objects, std::string_view folder);

}  // namespace platform::kernel
