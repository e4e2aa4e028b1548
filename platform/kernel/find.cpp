// FindFirstFileA, FindNextFileA and FindClose: the folder is read once and its matching
// names sorted once; attributes are taken as each entry is handed out.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "kernel/attributes.h"
#include "kernel/errors.h"
#include "kernel/file_steps.h"
#include "kernel/find_pattern.h"
#include "kernel/folder_names.h"
#include "kernel/objects.h"
#include "kernel/write_access.h"

using namespace platform::kernel;

namespace {

// The names of the folder that match, with their types; false with errno when the folder
// cannot be read.
bool list_matches(int folder, std::string_view pattern, SearchObject& search) {
  return read_folder_names(folder, pattern, search.names, search.types);
}

// The entry's stat(2) data, through its own descriptor where the search opens the files
// it hands out; false when the entry has gone since the folder was read.
bool stat_entry(SearchObject& search, size_t index, struct stat& st) {
  const std::string& name = search.names[index];
  int folder = search.folder.get();
  if (search.opens_entries && search.types[index] == DT_REG && open_listed(folder, name.c_str(), search.listed)) {
    st = search.listed.st;
    return true;
  }
  return ::fstatat(folder, name.c_str(), &st, 0) == 0 || ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

void describe(const SearchObject& search, const std::string& name, const struct stat& st, WIN32_FIND_DATAA* data) {
  std::memset(data, 0, sizeof *data);
  data->dwFileAttributes =
      attributes_of(st, listed_entry_writable(search.folder.get(), name.c_str(), st, search.effective_user));
  data->ftCreationTime = file_time_of(st.st_mtim);
  data->ftLastAccessTime = file_time_of(st.st_atim);
  data->ftLastWriteTime = file_time_of(st.st_mtim);
  if (!S_ISDIR(st.st_mode)) {
    auto size = static_cast<uint64_t>(st.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size);
  }
  std::memcpy(data->cFileName, name.data(), name.size());
}

// The next entry that is still there. A file the search opened and its caller did not
// open is closed: that caller looks at names, and the search opens no more files until
// the caller opens one of the entries again.
bool hand_out_next(SearchObject& search, WIN32_FIND_DATAA* data) {
  if (search.listed.fd) search.opens_entries = false;
  search.listed = ListedFile{};
  search.handed_out = SearchObject::none;
  struct stat st {};
  while (search.next < search.names.size()) {
    size_t index = search.next++;
    if (search.names[index].size() > MAX_PATH - 1 || !stat_entry(search, index, st)) continue;
    describe(search, search.names[index], st, data);
    search.handed_out = index;
    return true;
  }
  return false;
}
}  // namespace

extern "C" HANDLE WINAPI FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data) {
  if (!data) return fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  if (!pattern || !*pattern) return fail(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);
  std::string_view whole(pattern);
  size_t slash = whole.rfind('/');
  std::string folder(slash == std::string_view::npos ? std::string_view(".") : folder_of(whole));
  std::string_view name_pattern = slash == std::string_view::npos ? whole : whole.substr(slash + 1);
  if (name_pattern.empty()) return fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);

  SearchObject search;
  search.folder.reset(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!search.folder) {
    DWORD code = (errno == ENOENT || errno == ENOTDIR) ? ERROR_PATH_NOT_FOUND : error_from_errno(errno);
    return fail(code, INVALID_HANDLE_VALUE);
  }
  search.folder_path = folder;
  search.effective_user = ::geteuid();
  // A name without wildcards finds that one entry, file or folder.
  if (!has_wildcards(name_pattern)) {
    search.names.emplace_back(name_pattern);
    search.types.push_back(DT_UNKNOWN);
  } else if (!list_matches(search.folder.get(), name_pattern, search)) {
    return fail(error_from_errno(errno), INVALID_HANDLE_VALUE);
  }
  if (!hand_out_next(search, data)) return fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);

  KernelObjects& objects = kernel_objects();
  std::lock_guard guard(objects.lock);
  HANDLE handle = add_object(objects, KernelObject{std::move(search)});
  if (handle == INVALID_HANDLE_VALUE) return fail(ERROR_TOO_MANY_OPEN_FILES, INVALID_HANDLE_VALUE);
  SetLastError(ERROR_SUCCESS);
  return handle;
}

extern "C" BOOL WINAPI FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data) {
  if (!data) return fail(ERROR_INVALID_PARAMETER, FALSE);
  KernelObjects& objects = kernel_objects();
  std::lock_guard guard(objects.lock);
  SearchObject* search = find_search(objects, find);
  if (!search) return fail(ERROR_INVALID_HANDLE, FALSE);
  if (!hand_out_next(*search, data)) return fail(ERROR_NO_MORE_FILES, FALSE);
  return TRUE;
}

extern "C" BOOL WINAPI FindClose(HANDLE find) {
  KernelObjects& objects = kernel_objects();
  std::lock_guard guard(objects.lock);
  if (!find_search(objects, find)) return fail(ERROR_INVALID_HANDLE, FALSE);
  objects.table.remove(platform::handle_value(find));
  return TRUE;
}
