// Whole-window scenarios: a mail store and the host's profile files in a temporary
// folder, a host record and a recording host window, and the message centre run inside
// the test with a script of steps that the wait hook plays one per idle moment.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/host_record.h"
#include "common/session_record.h"
#include "support/fixtures.h"
#include "support/window_fixture.h"

namespace xrtest {

class CentreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A message file in a mail folder (created as needed): name and literal bytes.
  void message(const std::string& folder, const std::string& name, const std::string& bytes);
  std::string message_path(const std::string& folder, const std::string& name) const;
  void profile(const std::string& file, const std::string& bytes);  // "xr.ini", "mail.ini", "texts.ini"
  std::string profile_value(const std::string& file, const char* section, const char* key);
  void use_composer(const std::string& kind);  // "recording", "no_gv", ...
  std::string composer_log() const;
  // Runs the real xr-host of the build on this host directory, headless, with a key
  // script: a second session beside the test's own, as another user of the store would
  // start one. Its exit status, or -1 when it did not end within a minute.
  int run_second_session(const std::string& keys);
  // Mail another program delivers: the build's xr-host --deliver into "Eingang", with
  // `text` on standard input, finished before the step goes on.
  void deliver(const std::string& text);

  // Runs the message centre; each step runs when the loop is idle, after the last one the
  // centre is closed as its close box would, after answering a waiting dialog with Escape.
  void run(std::vector<std::function<void()>> steps);

  HWND main() const { return HostWindowHandle(host.mainWindow); }
  SessionRecord* session() const { return Session; }
  int list_count() const;
  int list_selection() const;
  std::string folder_text() const;                // the folder selector's text
  DWORD view_flags() const;                       // XRM_GETVIEWFLAGS
  bool menu_checked(UINT id) const;
  std::vector<WPARAM> host_commands() const;      // WM_COMMAND wParams the host window got

  TempDir dir;
  std::string mail;  // the mail root, with a closing "/"
  HostRecord host{};
  HWND host_window = nullptr;
};

}  // namespace xrtest
