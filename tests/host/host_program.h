// Whole runs of xr-host for tests: a private folder holding a copy of xr-host with the
// library it is to load beside it as libxr.so, the host directory and the data home, so
// a run touches nothing outside the test's folder.
#pragma once

#include <string>
#include <vector>

#include "spawn.h"
#include "support/fixtures.h"

namespace xrtest {

class HostProgram {
 public:
  HostProgram();

  // xr-host runs from the build folder itself, beside the real libxr.so (if it exists).
  void use_build_folder();
  // A copy of xr-host with `library` (a file of the build folder) beside it as libxr.so.
  void install(const std::string& library);
  // A copy of xr-host with a file beside it, named libxr.so, that is no library.
  void install_broken_library();
  // Beside the copy, where an installed demo store lies, a link to the repository's, as
  // the build has beside its xr-host.
  void link_demo_store();

  RunResult run(const std::vector<std::string>& args, const EnvChanges& env = {}, int timeout_seconds = 60);

  // A copy of xr-host with the real libxr.so and the layer beside it, in folders that
  // another user may enter, so that it runs as that user wherever the build lies; the
  // host directory, the data home and the home may be written by anyone.
  void install_for_another_user();
  // Runs it as the unprivileged `uid`:`gid` (no other groups), through setpriv.
  RunResult run_as(unsigned uid, unsigned gid, const std::vector<std::string>& args, int timeout_seconds = 60);

  // The host directory the runs can name with --base (with its default mail root, an
  // empty folder "mail"), and the data home they get.
  const std::string& base() const { return m_base; }
  const std::string& data_home() const { return m_data; }
  std::string file(const std::string& name) const { return m_dir.file(name); }

 private:
  TempDir m_dir;
  std::string m_program;
  std::string m_base;
  std::string m_data;
};

// The build folder's file.
std::string built(const std::string& name);

// Lines of `text` that begin with `prefix`, in order.
std::vector<std::string> lines_starting(const std::string& text, const std::string& prefix);

// Width and height from a PNG file's header; {0, 0} when the file is not a PNG.
std::pair<int, int> png_size(const std::string& path);

}  // namespace xrtest
