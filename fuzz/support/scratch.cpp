// The scratch folder and the failure report of the fuzz targets.
#include "support/scratch.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace xrfuzz {
namespace {

struct ScratchFolder {
  ScratchFolder() {
    // mkdtemp writes the folder's real name over the six X's, so the template has to be a string
    // that can be changed in place.
    std::string base = (std::filesystem::temp_directory_path() / "xrfuzz-XXXXXX").string();
    if (!mkdtemp(base.data())) fail("mkdtemp failed");
    path = base + "/";
  }
  ~ScratchFolder() {
    // With an error code, a failed removal is ignored; an exception leaving this destructor would
    // end the process.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

// Bytes of a detail shown as C escapes, at most a few hundred of them.
std::string printable(std::string_view detail) {
  std::string out;
  for (unsigned char c : detail.substr(0, 400)) {
    // The backslash is escaped as well, so a printed \x0A can only mean the byte 0x0A; a backslash
    // itself comes out as \x5C.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    }
  }
  if (detail.size() > 400) out += "...";
  return out;
}

}  // namespace

const std::string& scratch() {
  // The first call makes the folder and later calls share it. The abort() in fail skips static
  // destructors, so after a finding the folder and its files stay on disk.
  static ScratchFolder folder;
  return folder.path;
}

std::string write_scratch(std::string_view name, std::string_view bytes) {
  std::string path = scratch() + std::string(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) fail("cannot write a scratch file", path);
  return path;
}

std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string_view as_text(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

void fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "\n*** finding: %s\n%s\n", what, printable(detail).c_str());
  std::fflush(stderr);
  abort();
}

}  // namespace xrfuzz
