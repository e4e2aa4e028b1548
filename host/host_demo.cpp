// Finding and making the working copy of the demo store, and normalising host folders.
#include "host_demo.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace xrhost {
namespace {

std::string with_slash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// The repository's files may be read-only; the message centre rewrites messages and the
// settings file, so every copied entry becomes writable for its owner.
void make_writable(const fs::path& root, std::error_code& ec) {
  fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_symlink()) continue;
    fs::perms add = it->is_directory() ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(it->path(), add, fs::perm_options::add, ec);
    if (ec) return;
  }
}

enum class Place { missing, working_copy, demo_store_only, not_a_folder };

// What lies where the working copy goes. A folder there is a working copy, kept as it is,
// unless it holds nothing but the demo store itself: an installation whose data folder is
// the user's (under the prefix ~/.local) puts the demo store there, and the copy is then
// made around it.
Place what_is_at(const fs::path& target, const std::string& demo) {
  std::error_code ec;
  if (!fs::exists(target, ec)) return Place::missing;
  if (!fs::is_directory(target, ec)) return Place::not_a_folder;
  int entries = 0;
  bool demo_seen = false;
  for (auto it = fs::directory_iterator(target, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code unknown;
    ++entries;
    demo_seen = demo_seen || fs::equivalent(it->path(), demo, unknown);
  }
  return !ec && entries == 1 && demo_seen ? Place::demo_store_only : Place::working_copy;
}

// Moves the entries of `from` into `to`, folders first: a copy cut short then still has
// the mail folders, and the profile files it lacks give the defaults.
void move_entries(const fs::path& from, const fs::path& to, std::error_code& ec) {
  std::vector<fs::directory_entry> entries;
  for (auto it = fs::directory_iterator(from, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    entries.push_back(*it);
  std::stable_partition(entries.begin(), entries.end(), [](const fs::directory_entry& e) {
    std::error_code unknown;
    return e.is_directory(unknown);
  });
  for (const fs::directory_entry& entry : entries) {
    if (ec) return;
    fs::rename(entry.path(), to / entry.path().filename(), ec);
  }
}

bool fail(std::string* error, const std::string& what, const std::error_code& ec) {
  *error = what + ": " + ec.message();
  return false;
}

}  // namespace

std::string demo_store(const std::string& program_folder, const std::string& installed) {
  if (program_folder.empty()) return {};
  std::error_code ec;
  fs::path beside = fs::path(program_folder) / installed;
  if (!fs::is_directory(beside, ec)) return {};
  // Resolved, so that copying it copies the store, never a link into the repository.
  fs::path real = fs::canonical(beside, ec);
  return ec ? std::string() : real.string();
}

std::string texts_file(const std::string& host_directory, const std::string& demo, size_t longest) {
  std::string own = host_directory + "texts.ini";
  std::error_code ec;
  if (fs::exists(fs::symlink_status(own, ec)) || demo.empty()) return own;
  std::string fallback = with_slash(demo) + "texts.ini";
  if (fallback.size() > longest || !fs::is_regular_file(fallback, ec)) return own;
  return fallback;
}

std::string working_copy_folder(const char* xdg_data_home, const char* home) {
  if (xdg_data_home && xdg_data_home[0] == '/') return with_slash(xdg_data_home) + "depeschenhaus/";
  if (home && *home) return with_slash(home) + ".local/share/depeschenhaus/";
  return {};
}

bool ensure_working_copy(const std::string& demo, const std::string& copy, std::string* error) {
  std::error_code ec;
  fs::path target = fs::path(copy).lexically_normal();
  if (target.filename().empty()) target = target.parent_path();
  Place place = what_is_at(target, demo);
  if (place == Place::working_copy) return true;
  if (place == Place::not_a_folder) {
    *error = target.string() + " is not a folder";
    return false;
  }
  bool around_demo = place == Place::demo_store_only;
  if (!fs::is_directory(demo, ec)) {
    *error = "the demo store " + demo + " is missing";
    return false;
  }
  fs::create_directories(target.parent_path(), ec);
  if (ec) return fail(error, "cannot make " + target.parent_path().string(), ec);

  std::string scratch = (target.parent_path() / ("." + target.filename().string() + "-XXXXXX")).string();
  if (!::mkdtemp(scratch.data())) return fail(error, "cannot make a folder beside " + target.string(),
                                             std::error_code(errno, std::generic_category()));
  fs::copy(demo, scratch, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (!ec) make_writable(scratch, ec);
  if (!ec && around_demo) move_entries(scratch, target, ec);
  else if (!ec) fs::rename(scratch, target, ec);
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  if (!ec) return true;
  // Another xr-host may have made the copy meanwhile; that one is as good as ours.
  if (!around_demo && fs::is_directory(target, ignored)) return true;
  return fail(error, "cannot copy " + demo + " to " + target.string(), ec);
}

bool host_directory(const std::string& folder, std::string* directory, std::string* error) {
  std::error_code ec;
  fs::path absolute = fs::absolute(folder, ec);
  if (ec || !fs::is_directory(absolute, ec)) {
    *error = folder + " is not a folder";
    return false;
  }
  *directory = with_slash(absolute.lexically_normal().string());
  return true;
}

}  // namespace xrhost
