// xr-host under test on the X server: installing it, demo copies, headless references,
// and what is on disk afterwards.
#include "host_fixture.h"

#include <filesystem>

namespace xrtest::x11 {

namespace fs = std::filesystem;

// The library takes the name libxr.so whatever it was called, and a second call in the same test
// replaces it. The result is the path of the copied program, ready for headless() or a Process.
std::string HostOnX11::install(const std::string& library) {
  fs::path bin = fs::path(dir_.path()) / "bin";
  fs::create_directories(bin);
  fs::copy_file(XR_BIN_DIR "/xr-host", bin / "xr-host", fs::copy_options::overwrite_existing);
  fs::copy_file(fs::path(XR_BIN_DIR) / library, bin / "libxr.so", fs::copy_options::overwrite_existing);
  return (bin / "xr-host").string();
}

// Each name serves once per test: copying onto files that already exist throws.
std::string HostOnX11::demo_copy(const std::string& name) {
  fs::path base = fs::path(dir_.path()) / name;
  fs::copy(XR_SOURCE_DIR "/demo", base, fs::copy_options::recursive);
  return base.string();
}

int HostOnX11::headless(const std::string& host, const std::string& base, const std::string& keys,
                        std::string* said) {
  // The single quotes keep a script such as "Down F12" one argument, so the keys themselves must
  // not contain one.
  Output r = run(environment() + "XR_DISPLAY=headless " + host + " --headless --base " + base + " --keys '" + keys +
                     "'",
                 60);
  if (said) *said = r.out;
  return r.status;
}

int HostOnX11::unlike_headless(unsigned long id, const Picture& headless, int scale) {
  // Stays -1 if no screenshot of the expected size arrives in time, which sets that case apart
  // from 0, a full match, and from a count of differing pixels.
  int differing = -1;
  pump_until(
      [&] {
        Picture shot;
        if (!screenshot(id, &shot) || shot.width != (headless.width - 8) * scale ||
            shot.height != (headless.height - 27) * scale)
          return false;
        differing = 0;
        // Integer division maps each block of scale x scale pixels to one headless pixel. At scale
        // 2, pixel 9,5 of the shot is compared with 4 + 4, 23 + 2, that is 8,25.
        for (int y = 0; y < shot.height; ++y)
          for (int x = 0; x < shot.width; ++x) differing += shot.at(x, y) != headless.at(4 + x / scale, 23 + y / scale);
        return differing == 0;
      },
      10000);
  return differing;
}

void HostOnX11::end_with_alt_x(unsigned long id) {
  run("xdotool key --window " + hex(id) + " alt+x 2>/dev/null");
  // The releases name no window, so they work even when the first command has already closed it.
  run("xdotool keyup Alt_L x");
}

void MessageCentreOnX11::SetUp() {
  ASSERT_TRUE(fs::exists(XR_BIN_DIR "/libxr.so")) << "the x11 tests are built with libxr.so";
}

// Paths are relative to the base so that the sets of two stores in different folders can be
// compared directly. A store without a mail folder makes the iterator throw.
std::set<std::string> message_files(const std::string& base) {
  std::set<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(base) / "mail")) {
    std::string name = e.path().filename().string();
    // Only names made up entirely of digits count; other files kept beside the messages are left
    // out.
    if (e.is_regular_file() && name.find_first_not_of("0123456789") == std::string::npos)
      files.insert(fs::relative(e.path(), base).string());
  }
  return files;
}

// The subset of message_files() whose text contains the read mark, with the same relative paths.
std::set<std::string> read_messages(const std::string& base) {
  std::set<std::string> read;
  for (const std::string& f : message_files(base))
    if (read_file((fs::path(base) / f).string()).find("Status: Read") != std::string::npos) read.insert(f);
  return read;
}

}  // namespace xrtest::x11
