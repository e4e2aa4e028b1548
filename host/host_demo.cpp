// Finding and making the working copy of the demo store, and normalising host folders.
#include "host_demo.h"

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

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

bool fail(std::string* error, const std::string& what, const std::error_code& ec) {
  *error = what + ": " + ec.message();
  return false;
}

}  // namespace

std::string working_copy_folder(const char* xdg_data_home, const char* home) {
  if (xdg_data_home && xdg_data_home[0] == '/') return with_slash(xdg_data_home) + "depeschenhaus/";
  if (home && *home) return with_slash(home) + ".local/share/depeschenhaus/";
  return {};
}

bool ensure_working_copy(const std::string& demo, const std::string& copy, std::string* error) {
  std::error_code ec;
  fs::path target = fs::path(copy).lexically_normal();
  if (target.filename().empty()) target = target.parent_path();
  if (fs::exists(target, ec)) {
    if (fs::is_directory(target, ec)) return true;
    *error = target.string() + " is not a folder";
    return false;
  }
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
  if (!ec) fs::rename(scratch, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    // Another xr-host may have made the copy meanwhile; that one is as good as ours.
    if (fs::is_directory(target, ignored)) return true;
    return fail(error, "cannot copy " + demo + " to " + target.string(), ec);
  }
  return true;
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
