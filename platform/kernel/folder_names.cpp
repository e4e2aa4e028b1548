// Reading and sorting a folder's names, and opening a listed regular file.
#include "kernel/folder_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "kernel/file_steps.h"
#include "kernel/find_pattern.h"

namespace platform::kernel {
namespace {

struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

// "." and ".." first, as the platform lists them; then the rest in listing order, sorted
// by their keys: a folder of many messages is sorted by numbers, not by names. The names
// and their types are then moved into that order.
void sort_names(std::vector<std::string>& names, std::vector<unsigned char>& types) {
  struct Keyed {
    uint64_t key;
    size_t index;
  };
  std::vector<Keyed> order;
  order.reserve(names.size());
  for (size_t i = 0; i < names.size(); ++i) order.push_back(Keyed{listing_key(names[i]), i});
  auto dot = [&](const Keyed& k) { return names[k.index] == "." || names[k.index] == ".."; };
  auto rest = std::partition(order.begin(), order.end(), dot);
  std::sort(order.begin(), rest,
            [&](const Keyed& a, const Keyed& b) { return names[a.index].size() < names[b.index].size(); });
  std::sort(rest, order.end(), [&](const Keyed& a, const Keyed& b) {
    return a.key != b.key ? a.key < b.key : listed_before(names[a.index], names[b.index]);
  });
  std::vector<std::string> sorted;
  std::vector<unsigned char> sorted_types;
  sorted.reserve(names.size());
  sorted_types.reserve(names.size());
  for (const Keyed& k : order) {
    sorted.push_back(std::move(names[k.index]));
    sorted_types.push_back(types[k.index]);
  }
  names.swap(sorted);
  types.swap(sorted_types);
}

}  // namespace

bool read_folder_names(int folder, std::string_view pattern, std::vector<std::string>& names,
                       std::vector<unsigned char>& types) {
  int copy = ::dup(folder);
  if (copy < 0) return false;
  std::unique_ptr<DIR, DirCloser> dir(::fdopendir(copy));
  if (!dir) {
    ::close(copy);
    return false;
  }
  // fdopendir reads on from the descriptor's position, which a listing before moved.
  ::rewinddir(dir.get());
  while (const dirent* entry = ::readdir(dir.get())) {
    std::string_view name(entry->d_name);
    if (!pattern.empty() && (name.size() > MAX_PATH - 1 || !name_matches(pattern, name))) continue;
    names.emplace_back(name);
    types.push_back(entry->d_type);
  }
  sort_names(names, types);
  return true;
}

bool open_listed(int folder, const char* name, ListedFile& listed) {
  UniqueFd fd(::openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  if (!fd || ::fstat(fd.get(), &listed.st) != 0) return false;
  // A folder, FIFO or device put in its place is described, never handed over.
  if (S_ISREG(listed.st.st_mode)) {
    listed.fd = std::move(fd);
    listed.name_changes = name_changes();
  }
  return true;
}

}  // namespace platform::kernel
