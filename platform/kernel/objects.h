// The kernel objects behind file and search handles: one handle table for both, guarded
// by one lock, so share-mode checks see every open file of the process.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "core/handle_table.h"
#include "kernel/unique_fd.h"
#include "platform/win32.h"

namespace platform::kernel {

struct FileObject {
  UniqueFd fd;
  DWORD access = 0;  // GENERIC_READ / GENERIC_WRITE as asked for
  DWORD share = 0;   // FILE_SHARE_* granted to later opens
  dev_t device = 0;
  ino_t inode = 0;
};

// A regular file that a search opened read-only as it handed it out, described by its
// descriptor, for the open of that entry that follows (CreateFileA) to take over.
struct ListedFile {
  UniqueFd fd;
  struct stat st {};
  uint64_t name_changes = 0;  // name_changes() when the file was opened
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

}  // namespace platform::kernel
