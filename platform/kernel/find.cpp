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
#include "kernel/find_pattern.h"
#include "kernel/objects.h"

using namespace platform::kernel;

namespace {

struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

// The names from `first` on in listing order, sorted by their keys and then moved into
// place: a folder of many messages is sorted by numbers, not by names.
void sort_listed(std::vector<std::string>& names, size_t first) {
  struct Keyed {
    uint64_t key;
    size_t index;
  };
  std::vector<Keyed> order;
  order.reserve(names.size() - first);
  for (size_t i = first; i < names.size(); ++i) order.push_back(Keyed{listing_key(names[i]), i});
  std::sort(order.begin(), order.end(), [&](const Keyed& a, const Keyed& b) {
    return a.key != b.key ? a.key < b.key : listed_before(names[a.index], names[b.index]);
  });
  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  for (size_t i = 0; i < first; ++i) sorted.push_back(std::move(names[i]));
  for (const Keyed& k : order) sorted.push_back(std::move(names[k.index]));
  names.swap(sorted);
}

// "." and ".." first, as the platform lists them; then the rest in listing order.
void sort_names(std::vector<std::string>& names) {
  auto dots = [](const std::string& n) { return n.size() <= 2 && (n == "." || n == ".."); };
  auto rest = std::partition(names.begin(), names.end(), dots);
  std::sort(names.begin(), rest, [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
  sort_listed(names, static_cast<size_t>(rest - names.begin()));
}

// The names of the folder that match; false with errno when the folder cannot be read.
bool list_matches(int folder, std::string_view pattern, std::vector<std::string>& names) {
  int copy = ::dup(folder);
  if (copy < 0) return false;
  std::unique_ptr<DIR, DirCloser> dir(::fdopendir(copy));
  if (!dir) {
    ::close(copy);
    return false;
  }
  while (const dirent* entry = ::readdir(dir.get())) {
    std::string_view name(entry->d_name);
    if (name.size() > MAX_PATH - 1) continue;
    if (name_matches(pattern, name)) names.emplace_back(name);
  }
  sort_names(names);
  return true;
}

// Fills `data` and `st` for the entry; false when the entry has gone since the folder was
// read.
bool describe(int folder, const std::string& name, WIN32_FIND_DATAA* data, struct stat& st) {
  if (name.size() > MAX_PATH - 1) return false;
  if (::fstatat(folder, name.c_str(), &st, 0) != 0 && ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return false;
  std::memset(data, 0, sizeof *data);
  data->dwFileAttributes = attributes_of(st);
  data->ftCreationTime = file_time_of(st.st_mtim);
  data->ftLastAccessTime = file_time_of(st.st_atim);
  data->ftLastWriteTime = file_time_of(st.st_mtim);
  if (!S_ISDIR(st.st_mode)) {
    auto size = static_cast<uint64_t>(st.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size);
  }
  std::memcpy(data->cFileName, name.data(), name.size());
  return true;
}

// The entry's description is kept for an open of it that may follow (CreateFileA).
bool hand_out_next(SearchObject& search, WIN32_FIND_DATAA* data) {
  struct stat st {};
  while (search.next < search.names.size()) {
    const std::string& name = search.names[search.next++];
    if (!describe(search.folder.get(), name, data, st)) continue;
    search.last = DescribedEntry{name, S_ISREG(st.st_mode), st.st_dev, st.st_ino, st.st_mode};
    return true;
  }
  search.last = DescribedEntry{};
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
  // A name without wildcards finds that one entry, file or folder.
  if (!has_wildcards(name_pattern)) {
    search.names.emplace_back(name_pattern);
  } else if (!list_matches(search.folder.get(), name_pattern, search.names)) {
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
