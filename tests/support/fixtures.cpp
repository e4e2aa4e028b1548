// Temporary folders and whole-file helpers for tests.
#include "support/fixtures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace xrtest {

// Makes uniquely named folders with mkdtemp and moves whole files in binary mode, so literal bytes
// reach the disk unchanged. The path, fixed at construction, ends in "/", and names are joined to
// it directly.
TempDir::TempDir() {
  std::string base = (std::filesystem::temp_directory_path() / "xrtest-XXXXXX").string();
  if (!mkdtemp(base.data())) throw std::runtime_error("mkdtemp failed");
  m_path = base + "/";
}

TempDir::~TempDir() {
  std::error_code ec;
  // A test may have taken rights from the folder; without them its entries could not be removed.
  // Errors go into ec because a destructor must not throw.
  std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(m_path, ec);
}

std::string TempDir::folder(std::string_view name) const {
  std::string p = m_path + std::string(name);
  std::filesystem::create_directories(p);
  if (p.back() != '/') p += '/';
  return p;
}

void write_file(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool file_exists(const std::string& path) { return std::filesystem::exists(path); }

std::string with_crlf(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // "a\nb" becomes "a\r\nb", while "a\r\nb" stays, so a second pass changes nothing.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace xrtest
