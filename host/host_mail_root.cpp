// Finding the mail root named in the host's mail settings and saying when it is unusable.
#include "host_mail_root.h"

#include <filesystem>
#include <system_error>

#include "platform/win32.h"

namespace fs = std::filesystem;

namespace xrhost {
namespace {

// The message centre reads settings texts into 254 bytes.
constexpr DWORD value_size = 254;

bool separator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string mail_root(const std::string& host_directory, const std::string& mail_settings) {
  char value[value_size] = {};
  GetPrivateProfileStringA("POP", "m", "mail", value, value_size, mail_settings.c_str());
  std::string v(value);
  if (v.size() >= 2 && (separator(v[0]) || v[1] == ':')) return v;
  return host_directory + v;
}

std::string mail_root_problem(const std::string& root, const std::string& mail_settings) {
  std::error_code ec;
  fs::file_status status = fs::status(root, ec);
  std::string named = " (m= in [POP] of " + mail_settings + ")";
  bool missing = ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
  if (ec && !missing) return "the mail root " + root + named + " cannot be reached: " + ec.message();
  if (!fs::exists(status)) return "the mail root " + root + named + " does not exist";
  if (!fs::is_directory(status)) return "the mail root " + root + named + " is not a folder";
  return {};
}

}  // namespace xrhost
