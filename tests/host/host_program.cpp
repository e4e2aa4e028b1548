// Private installations of xr-host for whole-run tests, and reading what the runs leave.
#include "host_program.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace xrtest {

// Lays out a private folder for xr-host, starts the program there through run_program, and reads
// back its text and pictures. The constructor points m_program at the build folder; the install
// functions redirect it to a copy in bin, and a run starts whichever path it holds at that moment.
// install_for_another_user has to come before run_as, which needs a program and libraries the
// other user can reach.
std::string built(const std::string& name) { return std::string(XR_BIN_DIR) + "/" + name; }

HostProgram::HostProgram() : m_program(built("xr-host")) {
  m_base = m_dir.folder("base");
  m_dir.folder("base/mail");
  m_data = m_dir.folder("data");
  m_dir.folder("bin");
  m_dir.folder("scratch");
}

void HostProgram::use_build_folder() { m_program = built("xr-host"); }

// LoadLibraryA looks beside the running program first, so a copy of the program finds the
// library copied beside it.
void HostProgram::install(const std::string& library) {
  m_program = m_dir.file("bin/xr-host");
  // copy_file throws when the source is missing, so an unbuilt program or library fails the test
  // here. Overwriting lets one object be installed again.
  fs::copy_file(built("xr-host"), m_program, fs::copy_options::overwrite_existing);
  fs::permissions(m_program, fs::perms::owner_all);
  fs::copy_file(built(library), m_dir.file("bin/libxr.so"), fs::copy_options::overwrite_existing);
}

void HostProgram::link_demo_store() {
  // lexically_normal removes ".." from the text alone: bin/../share/demo, say, becomes share/demo,
  // whose parent can then be created.
  fs::path place = (fs::path(m_dir.file("bin")) / XR_INSTALLED_DEMO_DIR).lexically_normal();
  fs::create_directories(place.parent_path());
  fs::create_directory_symlink(std::string(XR_SOURCE_DIR) + "/demo", place);
}

void HostProgram::install_broken_library() {
  m_program = m_dir.file("bin/xr-host");
  fs::copy_file(built("xr-host"), m_program, fs::copy_options::overwrite_existing);
  fs::permissions(m_program, fs::perms::owner_all);
  write_file(m_dir.file("bin/libxr.so"), "this is not a shared library\n");
}

RunResult HostProgram::run(const std::vector<std::string>& args, const EnvChanges& env, int timeout_seconds) {
  EnvChanges all{{"XDG_DATA_HOME", m_data}, {"HOME", m_dir.folder("home")}};
  all.insert(all.end(), env.begin(), env.end());
  return run_program(m_program, args, all, m_dir.file("scratch/"), timeout_seconds, m_dir.path());
}

void HostProgram::install_for_another_user() {
  install("libxr.so");
  fs::copy_file(built("libplatform.so"), m_dir.file("bin/libplatform.so"), fs::copy_options::overwrite_existing);
  const auto everyone = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec;
  // The private folder is in the list because the other user must pass through it to reach bin.
  // Group and others may read and enter, but not write.
  for (const std::string& path : {m_dir.path(), m_dir.file("bin"), m_program, m_dir.file("bin/libxr.so"),
                                  m_dir.file("bin/libplatform.so")})
    fs::permissions(path, everyone);
  for (const std::string& path : {m_base, m_data, m_dir.folder("home")}) fs::permissions(path, fs::perms::all);
}

RunResult HostProgram::run_as(unsigned uid, unsigned gid, const std::vector<std::string>& args, int timeout_seconds) {
  // setpriv reads its own options up to the command, so whatever follows m_program reaches
  // xr-host. Changing the user needs a caller with that privilege, normally root.
  std::vector<std::string> all{"--reuid=" + std::to_string(uid), "--regid=" + std::to_string(gid), "--clear-groups",
                               m_program};
  all.insert(all.end(), args.begin(), args.end());
  // The layer beside the program, not the one of the build folder that its library path
  // names: that folder may be closed to the other user.
  EnvChanges env{{"XDG_DATA_HOME", m_data}, {"HOME", m_dir.folder("home")}, {"LD_LIBRARY_PATH", m_dir.file("bin")}};
  return run_program("/usr/bin/setpriv", all, env, m_dir.file("scratch/"), timeout_seconds, m_dir.path());
}

std::vector<std::string> lines_starting(const std::string& text, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : lines_of(text))
    if (line.starts_with(prefix)) found.push_back(line);
  return found;
}

std::pair<int, int> png_size(const std::string& path) {
  std::string bytes = read_file(path);
  // 24 bytes hold all that is read: 8 of signature, 4 of chunk length, 4 of chunk type, then 4
  // each for width and height.
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return {0, 0};
  auto be32 = [&](size_t at) {
    int v = 0;
    // Most significant byte first: 00 00 01 90 gives 1 * 256 + 144 = 400. The cast keeps bytes
    // from 0x80 up from turning negative.
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

}  // namespace xrtest
