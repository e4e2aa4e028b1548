// The mail store fixture: host directory, profile files, records.
#include "support/centre/store_fixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace xrtest {

// Builds the store in a fresh temporary folder and copies its file paths into the host record that
// the session points to. The setters and setting() go through the same path functions, so a key
// written here lands in the file the record names. TempFolderWatch is independent of the store and
// redirects TMPDIR instead.
MailStore::MailStore() : m_host(std::make_unique<HostRecord>()), m_session(std::make_unique<SessionRecord>()) {
  m_host->baseDirectory = Str255(base());
  m_host->mailSettingsFile = Str255(mail_settings_file());
  m_host->settingsFile = Str255(settings_file());
  m_host->textFile = Str255(text_file());
  m_session->host = m_host.get();
  std::filesystem::create_directories(root());
}

MailStore::~MailStore() = default;

std::string MailStore::folder(std::string_view name) const {
  std::string path = root() + std::string(name);
  std::filesystem::create_directories(path);
  return path + "/";
}

// The name is joined without a separator, so `folder` must end in "/" as folder() returns it.
std::string MailStore::message(const std::string& folder, std::string_view name, std::string_view bytes) const {
  std::string path = folder + std::string(name);
  write_file(path, bytes);
  return path;
}

void MailStore::set_mail_root(const char* value) const {
  WritePrivateProfileStringA("POP", "m", value, mail_settings_file().c_str());
}

void MailStore::set_text(const char* key, const char* value) const {
  WritePrivateProfileStringA("N", key, value, text_file().c_str());
}

std::string MailStore::setting(const char* key) const {
  char value[300];
  GetPrivateProfileStringA("XR", key, "", value, sizeof value, settings_file().c_str());
  return value;
}

MessageItem item_for(const std::string& path) {
  MessageItem item{};
  // One byte less than the array is copied: the last stays zero from item{}, so an overlong path
  // is cut but still terminated.
  std::strncpy(item.path, path.c_str(), sizeof item.path - 1);
  return item;
}

std::string folder_entries(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code a missing folder gives "" instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

TempFolderWatch::TempFolderWatch() {
  const char* previous = std::getenv("TMPDIR");
  m_had_previous = previous != nullptr;
  if (previous) m_previous = previous;
  // m_dir already exists here, so it lies in the previous temporary folder; a TempDir made later
  // lands inside it and shows up in entries().
  setenv("TMPDIR", m_dir.path().c_str(), 1);
}

// The variable is restored before m_dir, a member, removes its folder.
TempFolderWatch::~TempFolderWatch() {
  if (m_had_previous) setenv("TMPDIR", m_previous.c_str(), 1);
  else unsetenv("TMPDIR");
}

std::string TempFolderWatch::entries() const { return folder_entries(m_dir.path()); }

std::string seq_bytes(int32_t n) { return std::string(reinterpret_cast<const char*>(&n), 4); }

unsigned mode_of(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

}  // namespace xrtest
