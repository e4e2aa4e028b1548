// The delivery programs a user has, running xr-host --deliver as the README shows: procmail
// with a pipe recipe, and fetchmail with xr-host as its mda, fetching from a POP3 server on
// 127.0.0.1 that the test starts. What fails to be delivered stays where it was: with
// procmail in its fallback mailbox, with fetchmail on the server, fetched by the next run.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "host_program.h"
#include "support/fixtures.h"

namespace {

namespace fs = std::filesystem;
using xrtest::lines_of;
using xrtest::RunResult;

std::vector<std::string> folder_messages(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().filename() != "SEQ") names.push_back(e.path().string());
  std::sort(names.begin(), names.end());
  std::vector<std::string> texts;
  for (const std::string& n : names) texts.push_back(xrtest::read_file(n));
  return texts;
}

class MailPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    base = dir.folder("base");
    dir.folder("base/mail");
    dir.folder("scratch");
    home = dir.folder("home");
  }
  RunResult run(const std::string& program, const std::vector<std::string>& args, const std::string& input = {}) {
    return xrtest::run_program(program, args, {{"HOME", home}, {"LOGNAME", "root"}}, dir.file("scratch/"), 60, {},
                               input);
  }
  std::string deliver_command() const { return xrtest::built("xr-host") + " --base " + base + " --deliver Eingang"; }

  xrtest::TempDir dir;
  std::string base, home;
};

TEST_F(MailPrograms, ProcmailDeliversThroughAPipeRecipe) {
  std::string rc = dir.file("procmailrc");
  xrtest::write_file(rc, "SHELL=/bin/sh\nDEFAULT=" + dir.file("fallback.mbox") + "\nORGMAIL=$DEFAULT\nLOGFILE=" +
                             dir.file("procmail.log") + "\n:0 w\n| " + deliver_command() + "\n");
  const std::string messages[] = {
      "From dl1abc@db0xyz  Mon Jan  1 10:00:00 2024\nFrom: dl1abc@db0xyz\nSubject: Rundspruch\n\nText\n",
      "From: dl2xyz@db0abc\nSubject: ohne Umschlag\n\n.\n..\nFrom the body\n",
  };
  for (const std::string& m : messages) {
    xrtest::write_file(dir.file("in"), m);
    RunResult r = run("/usr/bin/procmail", {"-m", rc}, dir.file("in"));
    EXPECT_EQ(r.status, 0) << r.err << xrtest::read_file(dir.file("procmail.log"));
  }
  std::vector<std::string> stored = folder_messages(base + "mail/Eingang");
  ASSERT_EQ(stored.size(), 2u) << xrtest::read_file(dir.file("procmail.log"));
  // procmail hands a message on as it would write it into a mailbox, with an empty line
  // after it.
  EXPECT_EQ(stored[0],
            "X-Envelope-From: dl1abc@db0xyz\r\n" + xrtest::with_crlf(messages[0].substr(messages[0].find('\n') + 1)) + "\r\n");
  EXPECT_EQ(stored[1], xrtest::with_crlf(messages[1]) + "\r\n");
  EXPECT_FALSE(fs::exists(dir.file("fallback.mbox")));

  // A delivery that cannot be made (no mail root) fails the recipe: procmail keeps the
  // message in its fallback mailbox.
  fs::remove_all(base + "mail");
  xrtest::write_file(dir.file("in"), messages[1]);
  RunResult failed = run("/usr/bin/procmail", {"-m", rc}, dir.file("in"));
  EXPECT_EQ(failed.status, 0) << failed.err;
  EXPECT_NE(xrtest::read_file(dir.file("fallback.mbox")).find("Subject: ohne Umschlag"), std::string::npos);
}

class Pop3Server {
 public:
  Pop3Server(const std::string& maildrop, const std::string& log, const std::string& scratch) {
    std::string out = scratch + "pop3.out";
    m_pid = ::fork();
    if (m_pid == 0) {
      if (!std::freopen(out.c_str(), "w", stdout)) ::_exit(126);
      std::string script = std::string(XR_SOURCE_DIR) + "/tests/host/pop3_server.py";
      ::execlp("python3", "python3", script.c_str(), maildrop.c_str(), log.c_str(), nullptr);
      ::_exit(127);
    }
    for (int i = 0; i < 1000 && m_port.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::string said = xrtest::read_file(out);
      if (said.find('\n') != std::string::npos) m_port = said.substr(0, said.find('\n'));
    }
  }
  ~Pop3Server() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGTERM);
      ::waitpid(m_pid, nullptr, 0);
    }
  }
  const std::string& port() const { return m_port; }

 private:
  pid_t m_pid = -1;
  std::string m_port;
};

TEST_F(MailPrograms, FetchmailDeliversWithXrHostAsItsMdaAndKeepsWhatFailed) {
  std::string maildrop = dir.folder("maildrop"), log = dir.file("pop3.log");
  const std::vector<std::string> messages = {
      "From: dl1abc@db0xyz\r\nSubject: eins\r\n\r\nText eins\r\n",
      "From: dl2xyz@db0abc\r\nSubject: zwei\r\n\r\n.Punkt am Anfang\r\nFrom the body\r\n",
      "From: dl3def@db0ghi\r\nSubject: drei\r\n\r\n" + std::string(5000, 'x') + "\r\n",
  };
  for (size_t i = 0; i < messages.size(); ++i) xrtest::write_file(maildrop + "m" + std::to_string(i), messages[i]);
  Pop3Server server(maildrop, log, dir.file("scratch/"));
  ASSERT_FALSE(server.port().empty()) << "the POP3 server did not start";

  std::string rc = dir.file("fetchmailrc");
  xrtest::write_file(rc, "set no syslog\npoll 127.0.0.1 with proto POP3 port " + server.port() +
                             " no dns\n  user \"test\" there with password \"secret\" is \"root\" here\n"
                             "  sslproto \"\" no sslcertck\n  mda \"" + deliver_command() + "\"\n");
  ::chmod(rc.c_str(), 0600);
  const std::vector<std::string> fetch{"-f", rc, "--idfile", dir.file("ids"), "-N", "-a"};

  // First with no mail root: every delivery fails and every message stays on the server.
  fs::remove_all(base + "mail");
  RunResult failed = run("/usr/bin/fetchmail", fetch);
  EXPECT_NE(failed.err.find("MDA returned nonzero status 73"), std::string::npos) << failed.err;
  EXPECT_EQ(xrtest::read_file(log).find("DELE"), std::string::npos) << xrtest::read_file(log);
  EXPECT_EQ(std::distance(fs::directory_iterator(maildrop), {}), 3);

  dir.folder("base/mail");
  RunResult fetched = run("/usr/bin/fetchmail", fetch);
  EXPECT_EQ(fetched.status, 0) << fetched.err;
  std::vector<std::string> stored = folder_messages(base + "mail/Eingang");
  ASSERT_EQ(stored.size(), messages.size()) << fetched.err;
  for (size_t i = 0; i < messages.size(); ++i) {
    // fetchmail puts its Received: line in front; the message follows as it was sent.
    EXPECT_TRUE(stored[i].starts_with("Received: ")) << stored[i].substr(0, 200);
    EXPECT_TRUE(stored[i].ends_with(messages[i])) << "message " << i << ": " << stored[i].substr(0, 300);
  }
  EXPECT_TRUE(fs::is_empty(maildrop)) << "each message was deleted on the server once it was stored";
}

}  // namespace
