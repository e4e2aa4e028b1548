// xr-host started by another user, as setpriv starts it, on a store whose files and
// folders belong to a third id: F6 pressed three times on a message that may not leave its
// folder moves nothing and copies nothing, another user's message is shown and not
// marked, and each thing left undone is one line of standard error saying why.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host_program.h"
#include "support/other_user.h"

namespace {

using xrtest::HostProgram;
using xrtest::lines_starting;
using xrtest::OtherGroup;
using xrtest::OtherUser;
using xrtest::SecondOwner;

// Names of the entries of a folder, sorted, separated by blanks.
std::string entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : " ") + n;
  return s;
}

const std::string kUnread = "From: a@b\r\nSubject: s\r\n\r\nbody\r\n";

TEST(OtherUserRun, AMoveThatCannotRemoveItsSourceDoesNothingAndSaysWhy) {
  if (!xrtest::can_become_other_user()) GTEST_SKIP() << "only root may start a program as another user";
  HostProgram host;
  host.install_for_another_user();
  const std::string mail = host.base() + "mail/", inbox = mail + "eingang/", archive = mail + "archiv/";
  std::filesystem::create_directories(inbox);
  std::filesystem::create_directories(archive);
  xrtest::write_file(host.base() + "xr.ini", "[XR]\r\nD=Mail:eingang\r\n");
  xrtest::write_file(inbox + "00000001", kUnread);
  xrtest::write_file(inbox + "00000002", kUnread);
  ASSERT_TRUE(xrtest::give(host.base() + "xr.ini", OtherUser, OtherGroup, 0644));
  ASSERT_TRUE(xrtest::give(inbox + "00000001", OtherUser, OtherGroup, 0644));     // the user's own
  ASSERT_TRUE(xrtest::give(inbox + "00000002", SecondOwner, SecondOwner, 0644));  // another user's
  ASSERT_TRUE(xrtest::give(inbox, SecondOwner, SecondOwner, 0555));               // unchangeable
  ASSERT_TRUE(xrtest::give(archive, SecondOwner, SecondOwner, 0777));
  ASSERT_TRUE(xrtest::give(mail, SecondOwner, SecondOwner, 0755));

  // The folder dialog offers archiv alone; each F6 Down Enter asks for the move once.
  xrtest::RunResult r = host.run_as(OtherUser, OtherGroup,
                                    {"--headless", "--base", host.base(), "--keys",
                                     "F6 Down Enter F6 Down Enter F6 Down Enter Ctrl+Down"});
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(entries(archive), "") << "no copy, no SEQ";
  EXPECT_EQ(entries(inbox), "00000001 00000002");
  EXPECT_EQ(xrtest::read_file(inbox + "00000001"), kUnread);
  EXPECT_EQ(xrtest::read_file(inbox + "00000002"), kUnread);
  struct stat st {};
  ::stat((inbox + "00000002").c_str(), &st);
  EXPECT_EQ(st.st_uid, SecondOwner);

  const std::string moving = "xr-host: moving " + inbox + "00000001 did nothing: this user may not remove it from its folder";
  EXPECT_EQ(lines_starting(r.err, moving).size(), 3u) << r.err;
  // Shown when the folder is listed and again after each command, and never marked.
  EXPECT_EQ(lines_starting(r.err, "xr-host: marking " + inbox + "00000001 did nothing: its folder takes no new file").size(),
            4u)
      << r.err;
  EXPECT_EQ(lines_starting(r.err, "xr-host: marking " + inbox + "00000002 did nothing: this user may not write it").size(),
            1u)
      << r.err;
}

}  // namespace
