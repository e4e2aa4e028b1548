// GetPrivateProfileStringA, GetPrivateProfileIntA and WritePrivateProfileStringA on our
// own reader and writer. Nothing is cached: every call reads the file, every write
// replaces it at once; the flush to the disk waits until the window system is idle.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/errors.h"
#include "kernel/file_io.h"
#include "kernel/profile_edit.h"
#include "kernel/profile_text.h"
#include "kernel/replace_file.h"

using namespace platform::kernel;

namespace {

// The file's bytes; a file that cannot be read counts as empty, as on the platform.
std::string load(LPCSTR file) {
  std::optional<std::string> bytes = file ? read_whole_file(file) : std::nullopt;
  if (!bytes) SetLastError(ERROR_FILE_NOT_FOUND);
  return bytes ? std::move(*bytes) : std::string();
}

std::optional<std::string_view> lookup(const ProfileText& text, LPCSTR section, LPCSTR key) {
  std::optional<size_t> header = text.find_section(section);
  if (!header) return std::nullopt;
  std::optional<size_t> line = text.find_key(*header, key);
  if (!line) return std::nullopt;
  return text.value(*line);
}

// At most size - 1 characters and a NUL; the count copied.
DWORD copy_text(std::string_view text, LPSTR buffer, DWORD size) {
  size_t n = text.size() < size - 1 ? text.size() : size - 1;
  if (n) std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<DWORD>(n);
}

// Names each followed by a NUL, and one more NUL at the end. When they do not fit, the
// last name that is started is cut and followed by two NULs, and the result is size - 2.
DWORD copy_list(const std::vector<std::string_view>& names, LPSTR buffer, DWORD size) {
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  size_t pos = 0;
  for (std::string_view name : names) {
    if (pos + name.size() + 2 > size) {
      size_t room = pos + 2 <= size ? size - 2 - pos : 0;
      size_t part = room < name.size() ? room : name.size();
      if (part) std::memcpy(buffer + pos, name.data(), part);
      buffer[size - 2] = '\0';
      buffer[size - 1] = '\0';
      return size - 2;
    }
    if (!name.empty()) std::memcpy(buffer + pos, name.data(), name.size());
    pos += name.size();
    buffer[pos++] = '\0';
  }
  buffer[pos] = '\0';
  return static_cast<DWORD>(pos);
}

// The platform drops trailing blanks of the default text.
std::string_view default_text(LPCSTR defaultValue) {
  std::string_view d = defaultValue ? defaultValue : "";
  size_t last = d.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : d.substr(0, last + 1);
}

// The value of the leading digits, with an optional sign; 0 without digits. The value
// wraps at 32 bits, as an unsigned accumulation does.
UINT leading_number(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  UINT value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10u + static_cast<UINT>(text[i] - '0');
  return negative ? 0u - value : value;
}

}  // namespace

extern "C" DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                                 DWORD size, LPCSTR fileName) {
  if (!buffer || size == 0) return 0;
  ProfileText text(load(fileName));
  if (!section) return copy_list(text.section_names(), buffer, size);
  if (!key) {
    std::optional<size_t> header = text.find_section(section);
    return copy_list(header ? text.key_names(*header) : std::vector<std::string_view>(), buffer, size);
  }
  std::optional<std::string_view> value = lookup(text, section, key);
  return copy_text(value ? *value : default_text(defaultValue), buffer, size);
}

extern "C" UINT WINAPI GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
  if (!section || !key) return static_cast<UINT>(defaultValue);
  ProfileText text(load(fileName));
  std::optional<std::string_view> value = lookup(text, section, key);
  if (!value || value->empty()) return static_cast<UINT>(defaultValue);
  return leading_number(*value);
}

extern "C" BOOL WINAPI WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  // With everything NULL the platform flushes its cache; we keep none.
  if (!section && !key && !value) return TRUE;
  if (!section || !fileName || !*fileName) return fail(ERROR_INVALID_PARAMETER, FALSE);
  std::optional<std::string> old = read_whole_file(fileName);
  if (!old && errno != ENOENT) return fail(error_from_errno(errno, ERROR_READ_FAULT), FALSE);
  const bool existed = old.has_value();
  ProfileText text(existed ? std::move(*old) : std::string());
  std::optional<std::string> updated = !key     ? without_section(text, section)
                                       : !value ? without_key(text, section, key)
                                                : with_value(text, section, key, value);
  if (!updated || (existed && *updated == text.bytes())) return TRUE;
  DWORD error = replace_file(fileName, *updated, Flush::later);
  if (error != ERROR_SUCCESS) return fail(error, FALSE);
  return TRUE;
}
