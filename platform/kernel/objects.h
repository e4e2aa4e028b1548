// The kernel objects behind file and search handles: one handle table for both, guarded
// by one lock, so share-mode checks see every open file of the process.
#pragma once

#include <sys/types.h>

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
  // Type and identity as a search described the entry just before it was opened; the
  // descriptor itself is asked before a second read (ReadFile).
  bool described_by_search = false;
  bool read_once = false;
};

// What a search found out about the entry it handed out last.
struct DescribedEntry {
  std::string name;  // empty once a file open has taken it
  bool regular = false;
  dev_t device = 0;
  ino_t inode = 0;
  mode_t mode = 0;
};

// A directory search: the matching names, read and sorted once, handed out in order.
struct SearchObject {
  UniqueFd folder;          // for the attributes of each entry as it is handed out
  std::string folder_path;  // the folder as the pattern named it
  std::vector<std::string> names;
  size_t next = 0;
  DescribedEntry last;
};

struct KernelObject {
  std::variant<FileObject, SearchObject> item;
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
// An open search whose pattern named its folder `folder`, or none.
SearchObject* listing_search(KernelObjects& objects, std::string_view folder);

}  // namespace platform::kernel
