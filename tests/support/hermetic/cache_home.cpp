// Every test process gets a cache folder of its own: XDG_CACHE_HOME points into a fresh
// temporary folder from before the first test until the process ends, so no test, and no
// program a test starts, lists a folder with the user's ~/.cache. A test that needs
// another cache folder sets the variable itself.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class CacheHome {
 public:
  CacheHome() {
    std::string base = (std::filesystem::temp_directory_path() / "xrtest-cache-XXXXXX").string();
    if (!mkdtemp(base.data())) std::abort();
    m_path = base;
    m_owner = getpid();
    setenv("XDG_CACHE_HOME", m_path.c_str(), 1);
  }
  // A forked child that ends normally leaves the folder to the process that made it.
  ~CacheHome() {
    if (getpid() != m_owner) return;
    std::error_code ec;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
  }

 private:
  std::string m_path;
  pid_t m_owner = 0;
};

const CacheHome cache_home;

}  // namespace
