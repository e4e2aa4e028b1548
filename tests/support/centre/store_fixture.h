// A mail store on disk for the mail store's tests: a host directory in a temporary folder
// with the host's profile files, the mail root "mail" in it, a real HostRecord and a
// SessionRecord, which the panes under test are given.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/host_record.h"
#include "common/session_record.h"
#include "mailstore/mailstore.h"
#include "support/fixtures.h"

namespace xrtest {

class MailStore {
 public:
  MailStore();
  ~MailStore();
  MailStore(const MailStore&) = delete;
  MailStore& operator=(const MailStore&) = delete;

  HostRecord& host() { return *m_host; }
  SessionRecord& session() { return *m_session; }
  const std::string& base() const { return m_dir.path(); }
  std::string root() const { return base() + "mail/"; }
  // A mail folder under the mail root (created), with its closing "/".
  std::string folder(std::string_view name) const;
  // Writes a file into a folder and returns its path.
  std::string message(const std::string& folder, std::string_view name, std::string_view bytes) const;

  std::string mail_settings_file() const { return base() + "pop.ini"; }
  std::string settings_file() const { return base() + "xr.ini"; }
  std::string text_file() const { return base() + "texts.ini"; }
  void set_mail_root(const char* value) const;
  void set_text(const char* key, const char* value) const;
  // A key of section "XR" of the settings file ("" when missing).
  std::string setting(const char* key) const;

 private:
  TempDir m_dir;
  std::unique_ptr<HostRecord> m_host;
  std::unique_ptr<SessionRecord> m_session;
};

// A zero-filled record for the file at `path`.
MessageItem item_for(const std::string& path);

// The system temporary folder redirected into a folder of its own for as long as the
// object lives, so a test can see every temporary file that is left behind.
class TempFolderWatch {
 public:
  TempFolderWatch();
  ~TempFolderWatch();
  TempFolderWatch(const TempFolderWatch&) = delete;
  TempFolderWatch& operator=(const TempFolderWatch&) = delete;
  // Names of the entries in the folder, sorted, separated by blanks.
  std::string entries() const;

 private:
  TempDir m_dir;
  std::string m_previous;
  bool m_had_previous;
};

// Names of the entries of a folder, sorted, separated by blanks.
std::string folder_entries(const std::string& folder);

// The 4 bytes of a SEQ file holding `n`.
std::string seq_bytes(int32_t n);
// The permission bits of the entry at `path` (a link itself, not followed); 0 when none.
unsigned mode_of(const std::string& path);

}  // namespace xrtest
