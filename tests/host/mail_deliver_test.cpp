// xr-host --deliver as mail programs run it: the message stored under the folder's next
// number, the folder made for the owner, and every exit status with its one line on
// standard error - a usage error, an empty input, a mail root or folder that cannot be
// used, a full file system (a small tmpfs), a read-only file system, and a folder that a
// second user may not write. Nothing is ever left half stored.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host_program.h"
#include "support/fixtures.h"

namespace {

namespace fs = std::filesystem;
using xrtest::lines_of;
using xrtest::RunResult;

unsigned mode_of(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

std::string entries(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : " ") + n;
  return s;
}

class Deliver : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs as a second user must reach the host directory.
    fs::permissions(dir.path(), fs::perms(0755));
    dir.folder("base/mail");
    dir.folder("scratch");
  }

  RunResult deliver(const std::string& message, std::vector<std::string> args,
                    const std::vector<std::string>& as_user = {}) {
    xrtest::write_file(dir.file("input"), message);
    std::string program = xrtest::built("xr-host");
    if (!as_user.empty()) {
      args.insert(args.begin(), program);
      args.insert(args.begin(), as_user.begin(), as_user.end());
      program = "/usr/bin/setpriv";
    }
    return xrtest::run_program(program, args, {{"HOME", dir.folder("home")}, {"XDG_DATA_HOME", dir.folder("data")}},
                               dir.file("scratch/"), 60, {}, dir.file("input"));
  }
  RunResult deliver_into(const std::string& folder, const std::string& message) {
    return deliver(message, {"--base", base, "--deliver", folder});
  }

  xrtest::TempDir dir;
  std::string base = dir.path() + "base";
  std::string mail = base + "/mail/";
};

TEST_F(Deliver, StoresTheMessageUnderTheNextNumberOfAFolderMadeForTheOwner) {
  RunResult first = deliver_into("Eingang", "From dl1abc@db0xyz Mon Jan  1 10:00:00 2024\nSubject: eins\n\nText\n");
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err, "");
  EXPECT_EQ(mode_of(mail + "Eingang"), 0700u);
  EXPECT_EQ(xrtest::read_file(mail + "Eingang/00000001"),
            "X-Envelope-From: dl1abc@db0xyz\r\nSubject: eins\r\n\r\nText\r\n");
  EXPECT_EQ(mode_of(mail + "Eingang/00000001"), 0600u);
  RunResult second = deliver_into("Eingang", "Subject: zwei\r\n\r\nText\r\n");
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(xrtest::read_file(mail + "Eingang/00000002"), "Subject: zwei\r\n\r\nText\r\n");
  EXPECT_EQ(xrtest::read_file(mail + "Eingang/SEQ"), std::string("\x03\0\0\0", 4));
  EXPECT_EQ(entries(mail + "Eingang"), "00000001 00000002 SEQ");
}

TEST_F(Deliver, EachRefusalHasItsStatusAndOneLineAndStoresNothing) {
  struct Row {
    const char* label;
    void (*prepare)(const std::string& base);
    std::vector<std::string> args;  // after "--base BASE"; none: the arguments as they stand
    std::string input;
    int status;
    const char* says;
  } rows[] = {
      {"an empty input", nullptr, {"--deliver", "Eingang"}, "", 65, "no message"},
      {"an envelope line alone", nullptr, {"--deliver", "Eingang"}, "From a@b Mon Jan  1 10:00:00 2024\n", 65,
       "no message"},
      {"no folder named", nullptr, {"--deliver"}, "S: x\n", 64, "--deliver needs a value"},
      {"a folder that leaves the mail root", nullptr, {"--deliver", "../elsewhere"}, "S: x\n", 64,
       "no folder name"},
      {"a hidden folder", nullptr, {"--deliver", ".Eingang"}, "S: x\n", 64, "no folder name"},
      {"an option of the message centre", nullptr, {"--deliver", "Eingang", "--headless"}, "S: x\n", 64,
       "--headless does not go with"},
      {"--import without --into", nullptr, {"--import", "box"}, "S: x\n", 64, "--import needs --into"},
      {"no mail root", [](const std::string& b) { fs::remove_all(b + "/mail"); }, {"--deliver", "Eingang"}, "S: x\n",
       73, "the mail root"},
      {"a mail root that is a file",
       [](const std::string& b) {
         fs::remove_all(b + "/mail");
         xrtest::write_file(b + "/mail", "x");
       },
       {"--deliver", "Eingang"}, "S: x\n", 73, "is not a folder"},
      {"a folder that is a file", [](const std::string& b) { xrtest::write_file(b + "/mail/Eingang", "x"); },
       {"--deliver", "Eingang"}, "S: x\n", 73, "is not a folder"},
      {"a path too long for the store", nullptr, {"--deliver", std::string(240, 'f')}, "S: x\n", 73, "too long"},
  };
  for (const Row& row : rows) {
    fs::remove_all(base);
    dir.folder("base/mail");
    if (row.prepare) row.prepare(base);
    std::vector<std::string> args{"--base", base};
    args.insert(args.end(), row.args.begin(), row.args.end());
    RunResult run = deliver(row.input, args);
    EXPECT_EQ(run.status, row.status) << row.label << ": " << run.err;
    EXPECT_EQ(lines_of(run.err).size(), 1u) << row.label << ": " << run.err;
    EXPECT_NE(run.err.find(row.says), std::string::npos) << row.label << ": " << run.err;
    EXPECT_TRUE(entries(mail + "Eingang").empty()) << row.label;
  }
  RunResult missing = deliver("S: x\n", {"--base", dir.path() + "nowhere", "--deliver", "Eingang"});
  EXPECT_EQ(missing.status, 73) << missing.err;
}

// Another user may not write into the folder or make it in the mail root: EX_NOPERM.
TEST_F(Deliver, AFolderTheUserMayNotWriteIsRefused) {
  const std::vector<std::string> nobody{"--reuid=nobody", "--regid=nogroup", "--clear-groups"};
  fs::permissions(base, fs::perms(0755));
  fs::permissions(mail, fs::perms(0755));
  dir.folder("base/mail/Eingang");
  fs::permissions(mail + "Eingang", fs::perms(0755));
  RunResult into = deliver("Subject: x\n\n", {"--base", base, "--deliver", "Eingang"}, nobody);
  EXPECT_EQ(into.status, 77) << into.err;
  EXPECT_NE(into.err.find("permission denied"), std::string::npos) << into.err;
  EXPECT_EQ(entries(mail + "Eingang"), "");
  RunResult made = deliver("Subject: x\n\n", {"--base", base, "--deliver", "Neu"}, nobody);
  EXPECT_EQ(made.status, 77) << made.err;
  EXPECT_EQ(lines_of(made.err).size(), 1u) << made.err;
  EXPECT_FALSE(fs::exists(mail + "Neu"));
}

// In a private mount namespace: a tmpfs of 64 KiB takes a small message and refuses a
// big one with EX_TEMPFAIL, leaving neither a numbered file nor a temporary one; mounted
// read-only it refuses every delivery with EX_NOPERM.
TEST_F(Deliver, AFullOrReadOnlyFileSystemLeavesNothingHalfStored) {
  std::string small = dir.file("small"), big = dir.file("big"), disk = dir.folder("disk");
  xrtest::write_file(small, "Subject: klein\n\nText\n");
  xrtest::write_file(big, "Subject: gross\n\n" + std::string(256 * 1024, 'x') + "\n");
  std::string xr = xrtest::built("xr-host");
  std::string script = "set -u; mount -t tmpfs -o size=64k xrtest-full '" + disk + "' || exit 9; mkdir '" + disk +
                       "mail'; d='" + disk + "mail/Eingang'; x() { '" + xr + "' --base '" + disk +
                       "' --deliver Eingang < \"$1\"; echo \"status $?\"; ls -A \"$d\" | tr '\\n' ' '; echo; }; "
                       "x '" + small + "'; x '" + big + "'; x '" + small + "'; "
                       "mount -o remount,ro '" + disk + "' || exit 9; x '" + small + "'";
  RunResult run = xrtest::run_program("/usr/bin/unshare", {"--mount", "--propagation", "private", "sh", "-c", script},
                                      {}, dir.file("scratch/"), 60);
  ASSERT_EQ(run.status, 0) << "unshare and mount are needed (tests run as root): " << run.err;
  EXPECT_EQ(lines_of(run.out), (std::vector<std::string>{
                                   "status 0", "00000001 SEQ ",
                                   "status 75", "00000001 SEQ ",
                                   "status 0", "00000001 00000002 SEQ ",
                                   "status 77", "00000001 00000002 SEQ ",
                               }))
      << run.out << run.err;
  std::vector<std::string> said = lines_of(run.err);
  ASSERT_EQ(said.size(), 2u) << run.err;
  EXPECT_EQ(said[0], "xr-host: cannot deliver into Eingang: the disk is full");
  EXPECT_NE(said[1].find("permission denied"), std::string::npos) << said[1];
}

}  // namespace
