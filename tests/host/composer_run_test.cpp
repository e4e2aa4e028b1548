// Whole runs of xr-host with the real message centre and its composer, libeditor.so: the
// sender a user without settings gets is the one of the account the program runs under
// (an account database of the test's own, through nss_wrapper), it follows the account
// until the user writes another, which is then kept.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "host_program.h"

namespace {

namespace fs = std::filesystem;
using xrtest::built;
using xrtest::read_file;
using xrtest::RunResult;

class ComposerRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(built("libxr.so")) || !fs::exists(built("libeditor.so")))
      GTEST_SKIP() << "libxr.so and libeditor.so have not been built";
    host.use_build_folder();
    // No mail command: nothing is handed to the machine's own.
    xrtest::write_file(host.base() + "xr.ini", "[Editor]\r\nVersand=\r\n");
  }

  // A run of the script as the account whose comment field is `comment`, login "joerg",
  // on a machine called station.example.
  RunResult run_as(const std::string& comment, const std::string& keys) {
    xrtest::write_file(host.file("passwd"), "joerg:x:" + std::to_string(::geteuid()) + ":0:" + comment +
                                                ":/home/joerg:/bin/sh\n");
    xrtest::write_file(host.file("group"), "root:x:0:\n");
    return host.run({"--headless", "--base", host.base(), "--keys", keys},
                    {{"LD_PRELOAD", "libnss_wrapper.so"},
                     {"NSS_WRAPPER_PASSWD", host.file("passwd")},
                     {"NSS_WRAPPER_GROUP", host.file("group")},
                     {"NSS_WRAPPER_HOSTNAME", "station.example"},
                     {"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=1:abort_on_error=1"}});
  }

  // The mail name the layer takes: the machine's /etc/mailname wins over the host name.
  static std::string mail_name() {
    std::string file = read_file("/etc/mailname");
    file = file.substr(0, file.find('\n'));
    return file.empty() ? "station.example" : file;
  }

  std::string stored(int number) const {
    char name[16];
    std::snprintf(name, sizeof name, "%08d", number);
    return read_file(host.base() + "mail/Ausgang/" + name);
  }
  std::string from_line(int number) const {
    std::string m = stored(number);
    return m.substr(0, m.find("\r\n"));
  }
  std::string remembered() const {
    std::string ini = read_file(host.base() + "xr.ini");
    size_t at = ini.find("\nVon=");
    return at == std::string::npos ? "(none)" : ini.substr(at + 5, ini.find('\r', at + 5) - at - 5);
  }

  xrtest::HostProgram host;
};

TEST_F(ComposerRun, TheSenderIsTheAccountsUntilTheUserWritesAnother) {
  std::string address = "<joerg@" + mail_name() + ">";
  // F4 and "In Ausgang legen" at once: the sender the window shows is stored unchanged.
  RunResult r = run_as("J\xC3\xB6rg M\xC3\xBCller,Raum 3,,", "F4 Alt+a");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(from_line(1), "From: =?windows-1252?Q?J=F6rg_M=FCller?= " + address);
  EXPECT_EQ(remembered(), "(none)") << "the account's own sender is not written";

  // The account changes, and the sender with it; "&" stands for the login name.
  r = run_as("& Sch\xC3\xA4" "fer", "F4 Alt+a");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(from_line(2), "From: =?windows-1252?Q?Joerg_Sch=E4fer?= " + address);

  // A name with a mark that means something in an address is quoted.
  r = run_as("Dr. J. Mueller", "F4 Alt+a");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(from_line(3), "From: \"Dr. J. Mueller\" " + address);

  // The user puts a call sign before the name: from now on that is the sender.
  r = run_as("J\xC3\xB6rg M\xC3\xBCller", "F4 Shift+Tab Home D L 9 X R Space Alt+a");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(from_line(4), "From: =?windows-1252?Q?DL9XR_J=F6rg_M=FCller?= " + address);
  EXPECT_EQ(remembered(), "DL9XR J\xF6rg M\xFCller " + address);
  r = run_as("Jemand Anders", "F4 Alt+a");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(from_line(5), "From: =?windows-1252?Q?DL9XR_J=F6rg_M=FCller?= " + address) << "kept, whatever the account";
}

// A headless run ends its session when the script is done: a composer left open with a
// changed message keeps it in "Ausgang" as it stands (once, also when a question or a box
// of its own is open then), an unchanged one keeps nothing, and the run closes.
TEST_F(ComposerRun, AHeadlessRunThatEndsWithAComposerOpenKeepsWhatWasWritten) {
  fs::create_directories(host.base() + "mail/Eingang");
  xrtest::write_file(host.base() + "mail/Eingang/00000001",
                     "From: Erika <erika@x.org>\r\nSubject: Treffen\r\nMessage-ID: <7@x.org>\r\n\r\nBis bald\r\n");
  const struct {
    const char* label;
    const char* keys;
    const char* text;  // the kept message's text; null: nothing kept
  } rows[] = {
      {"a reply with a line typed", "F9 g u t", "gut\r\n\r\nErika <erika@x.org> schrieb:\r\n> Bis bald\r\n"},
      {"the discard question open", "F9 g u t Escape", "gut\r\n\r\nErika <erika@x.org> schrieb:\r\n> Bis bald\r\n"},
      {"the question answered no", "F9 g u t Escape Escape", "gut\r\n\r\nErika <erika@x.org> schrieb:\r\n> Bis bald\r\n"},
      {"a new message's subject typed", "F4 Tab H i", ""},
      {"stored, the box saying nothing was sent open", "F4 d k Tab H i Ctrl+Enter", ""},
      {"nothing written", "F4", nullptr},
      {"a forward, nothing written", "F2", nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    fs::remove_all(host.base() + "mail/Ausgang");
    RunResult r = host.run({"--headless", "--base", host.base(), "--keys", row.keys});
    EXPECT_EQ(r.status, 0) << r.err;
    if (!row.text) {
      EXPECT_EQ(stored(1), "");
      continue;
    }
    std::string kept = stored(1);
    ASSERT_NE(kept.find("\r\n\r\n"), std::string::npos) << kept;
    EXPECT_EQ(kept.substr(kept.find("\r\n\r\n") + 4), row.text);
    EXPECT_EQ(stored(2), "") << "kept once";
  }
  // An outbox that cannot take it: the composer stays, and the run says it did not close
  // rather than lose the message unnoticed.
  fs::remove_all(host.base() + "mail/Ausgang");
  xrtest::write_file(host.base() + "mail/Ausgang", "no folder\n");
  RunResult r = host.run({"--headless", "--base", host.base(), "--keys", "F9 g u t"});
  EXPECT_EQ(r.status, 4) << r.err;
  EXPECT_NE(r.err.find("does not close"), std::string::npos) << r.err;
}

}  // namespace
