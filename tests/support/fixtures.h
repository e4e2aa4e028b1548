// Test fixtures: a temporary folder per test and whole-file reads and writes, so that
// mail stores and profile files are built from literal bytes.
#pragma once

#include <string>
#include <string_view>

namespace xrtest {

// A fresh folder under the system's temporary directory, removed with everything in it
// when the object goes. path() ends with "/".
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return m_path; }
  std::string file(std::string_view name) const { return m_path + std::string(name); }
  // Creates a sub-folder (and its parents) and returns its path with a closing "/".
  std::string folder(std::string_view name) const;

 private:
  std::string m_path;
};

void write_file(const std::string& path, std::string_view bytes);
std::string read_file(const std::string& path);  // empty when missing
bool file_exists(const std::string& path);
// The store's line ends for a literal written with "\n": every line feed without a CR
// before it becomes CR LF.
std::string with_crlf(std::string_view text);

}  // namespace xrtest
