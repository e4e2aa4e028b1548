// GetUserNameA and GetUserNameExA from the process's account in the user database, and
// the layer's XrGetMailName: what a mail program takes to name its user as a sender.
#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "kernel/errors.h"

using platform::kernel::fail;

namespace {

// The account of the process's effective user; an empty name when it has none.
struct Account {
  std::string login;
  std::string comment;
};

Account account() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry {};
  passwd* found = nullptr;
  while (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
    buffer.resize(buffer.size() * 2);
  if (!found) return {};
  return {found->pw_name ? found->pw_name : "", found->pw_gecos ? found->pw_gecos : ""};
}

// The full name in the account's comment: its first comma-separated field, "&" standing
// for the login name with a capital, as finger and the mail programs read it.
std::string full_name(const Account& a) {
  std::string field = a.comment.substr(0, a.comment.find(','));
  std::string name;
  for (char c : field) {
    if (c != '&') {
      name += c;
      continue;
    }
    std::string login = a.login;
    if (!login.empty()) login[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(login[0])));
    name += login;
  }
  return name;
}

// The account's texts are UTF-8 on this system; characters the code page lacks become "?".
std::string in_code_page(const std::string& utf8) {
  if (auto converted = platform::utf8_to_cp1252(utf8)) return *converted;
  std::string out;
  for (unsigned char c : utf8) {
    if (c < 0x80) out += static_cast<char>(c);
    else if ((c & 0xC0) != 0x80) out += '?';
  }
  return out;
}

std::string trimmed(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  size_t start = 0;
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  return text.substr(start);
}

}  // namespace

extern "C" BOOL WINAPI GetUserNameA(LPSTR buffer, LPDWORD size) {
  if (!size) return fail(ERROR_INVALID_PARAMETER, FALSE);
  std::string login = in_code_page(account().login);
  if (login.empty()) return fail(ERROR_NONE_MAPPED, FALSE);
  auto needed = static_cast<DWORD>(login.size() + 1);
  if (!buffer || *size < needed) {
    *size = needed;
    return fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
  }
  std::memcpy(buffer, login.c_str(), needed);
  *size = needed;
  return TRUE;
}

extern "C" BOOLEAN WINAPI GetUserNameExA(EXTENDED_NAME_FORMAT format, LPSTR buffer, PULONG size) {
  if (!size || format != NameDisplay) return fail(ERROR_INVALID_PARAMETER, BOOLEAN{0});
  std::string name = trimmed(in_code_page(full_name(account())));
  if (name.empty()) return fail(ERROR_NONE_MAPPED, BOOLEAN{0});
  if (!buffer || *size < name.size() + 1) {
    *size = static_cast<ULONG>(name.size() + 1);
    return fail(ERROR_MORE_DATA, BOOLEAN{0});
  }
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *size = static_cast<ULONG>(name.size());
  return 1;
}

extern "C" size_t WINAPI XrGetMailName(char* buffer, size_t size) {
  std::string name;
  if (std::ifstream file("/etc/mailname"); file) std::getline(file, name);
  name = trimmed(name);
  if (name.empty()) {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0) name = host;
  }
  if (buffer && size) {
    size_t n = name.size() < size - 1 ? name.size() : size - 1;
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
  }
  return name.size();
}
