// The profile reader and writer on arbitrary file contents. Lists of sections and keys
// and single values are read into buffers of exactly the size passed (so a byte beyond
// them is caught), each must be terminated inside its buffer, a short buffer must give
// the first characters of what a large one gives, and the integer reading must be the
// value of the text's leading digits. Then one key is written (an existing one, a new
// one in an existing section, or one in a new section, as the first byte says): it reads
// back, and every other key of the file keeps its value.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32.h"
#include "support/scratch.h"

namespace {

using xrfuzz::check;
using Names = std::vector<std::string>;
using Values = std::map<std::pair<std::string, std::string>, std::string>;

constexpr size_t MostSections = 16;
constexpr size_t MostKeys = 24;
constexpr INT NoNumber = 424242;

// A buffer of exactly `size` bytes on the heap, filled with a marker.
std::unique_ptr<char[]> buffer_of(size_t size) {
  auto buffer = std::make_unique<char[]>(size);
  for (size_t i = 0; i < size; ++i) buffer[i] = '\x7F';
  return buffer;
}

Names split_list(const char* list, DWORD count) {
  Names names;
  std::string name;
  for (DWORD i = 0; i < count; ++i) {
    if (list[i]) {
      name += list[i];
    } else {
      names.push_back(name);
      name.clear();
    }
  }
  return names;
}

// A list (sections when `section` is none, else the section's keys) into a buffer of
// `size`: NUL-separated names closed by a second NUL, all inside the buffer.
std::string list_into(const char* section, DWORD size, const char* file) {
  auto buffer = buffer_of(size);
  DWORD count = GetPrivateProfileStringA(section, nullptr, "", buffer.get(), size, file);
  check(count < size || (size == 0 && count == 0), "list count beyond the buffer");
  check(buffer[count] == '\0', "list not terminated at its count");
  if (count > 0 && size >= 2)
    check(buffer[count - 1] == '\0' || (count + 1 < size && buffer[count + 1] == '\0'), "list without its double NUL");
  return std::string(buffer.get(), count);
}

Names list_names(const char* section, const std::string& file, size_t fileSize) {
  for (DWORD size : {1u, 2u, 3u, 7u, 64u}) list_into(section, size, file.c_str());
  std::string all = list_into(section, static_cast<DWORD>(fileSize + 16), file.c_str());
  return split_list(all.data(), static_cast<DWORD>(all.size()));
}

std::string value_into(const std::string& section, const std::string& key, DWORD size, const std::string& file) {
  auto buffer = buffer_of(size);
  DWORD count = GetPrivateProfileStringA(section.c_str(), key.c_str(), "dflt", buffer.get(), size, file.c_str());
  check(count < size, "value count beyond the buffer");
  check(buffer[count] == '\0', "value not terminated at its count");
  return std::string(buffer.get(), count);
}

// The platform's integer reading: an optional sign and the leading digits, wrapping at
// 32 bits; a key with an empty value gives the default.
UINT leading_number(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint32_t value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') value = value * 10 + static_cast<uint32_t>(text[i++] - '0');
  return negative ? 0u - value : value;
}

Values read_all(const std::string& file, size_t fileSize, Names& sections) {
  Values values;
  sections = list_names(nullptr, file, fileSize);
  for (size_t s = 0; s < sections.size() && s < MostSections; ++s) {
    Names keys = list_names(sections[s].c_str(), file, fileSize);
    for (size_t k = 0; k < keys.size() && k < MostKeys; ++k) {
      std::string whole = value_into(sections[s], keys[k], static_cast<DWORD>(fileSize + 16), file);
      for (DWORD size : {1u, 2u, 254u})
        check(value_into(sections[s], keys[k], size, file) == whole.substr(0, size - 1), "a short buffer differs");
      UINT number = GetPrivateProfileIntA(sections[s].c_str(), keys[k].c_str(), NoNumber, file.c_str());
      // A key whose name the list cannot carry whole (a NUL in it) is not found again.
      bool found = whole != "dflt" || number != static_cast<UINT>(NoNumber);
      if (found && !whole.empty()) check(number == leading_number(whole), "integer reading", whole);
      values[{sections[s], keys[k]}] = whole;
    }
  }
  return values;
}

unsigned char fold(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<unsigned char>(c + 32);
  switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
  }
}

bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// A name that a write can carry into the file and a read find again.
bool writable(const std::string& name) {
  return name.find_first_of(std::string("\r\n\0=[]", 6)) == std::string::npos && !name.empty() &&
         name.front() != ' ' && name.front() != '\t' && name.back() != ' ' && name.back() != '\t';
}

struct Write {
  std::string section, key, value;
};

Write choose_write(const uint8_t* data, size_t size, const Names& sections, const std::string& file, size_t fileSize) {
  Write w{"new", "k" + std::to_string(size), "value " + std::to_string(size)};
  const int mode = size ? data[0] % 3 : 2;
  if (mode == 2 || sections.empty() || !writable(sections[0])) return w;
  w.section = sections[0];
  if (mode == 1) return w;
  Names keys = list_names(w.section.c_str(), file, fileSize);
  if (!keys.empty() && writable(keys[0])) w.key = keys[0];
  return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string file = xrfuzz::write_scratch("profile.ini", xrfuzz::as_text(data, size));
  Names sections;
  Values before = read_all(file, size, sections);
  Write w = choose_write(data, size, sections, file, size);
  check(WritePrivateProfileStringA(w.section.c_str(), w.key.c_str(), w.value.c_str(), file.c_str()) == TRUE,
        "the write failed");
  const size_t newSize = xrfuzz::read_whole(file).size();
  check(value_into(w.section, w.key, static_cast<DWORD>(w.value.size() + 2), file) == w.value, "the written key");
  Names sectionsAfter;
  Values after = read_all(file, newSize, sectionsAfter);
  for (const auto& [name, value] : before) {
    if (same_name(name.first, w.section) && same_name(name.second, w.key)) continue;
    auto found = after.find(name);
    check(found != after.end() && found->second == value, "another key changed", name.first + "/" + name.second);
  }
  return 0;
}
