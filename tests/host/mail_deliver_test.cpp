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

// lstat looks at the entry itself, so a symbolic link would not pass for its target. The mask
// keeps the set-ID and sticky bits beside the permissions, so a stray one fails the comparison
// with 0700 or 0600. A path that cannot be read gives 0.
unsigned mode_of(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The names are sorted because a directory is iterated in no fixed order. With the error code a
// folder that is missing, or is a file, gives "" just like an empty one, which the refusal tests
// rely on.
std::string entries(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : " ") + n;
  return s;
}

// Base64 in lines of 76 characters with CR LF, as mail programs write it.
std::string base64_lines(std::string_view bytes) {
  static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t column = 0;
  // Three bytes make a 24-bit number that is cut into four 6-bit digits: C3 A4 0A gives 48, 58,
  // 16, 10, which is "w6QK". A last group of one byte ends in "==", one of two bytes in "=".
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // The cast keeps a byte from 0x80 up from being sign-extended where char is signed, which
    // would set bits above the 24 and spoil the digits.
    unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
    out += digits[(n >> 18) & 63];
    out += digits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    // 19 groups of four characters, 57 bytes of input, fill a line. The last group closes its line
    // too, and as both cases share one branch, a text that ends exactly at column 76 gets a single
    // CR LF.
    if ((column += 4) == 76 || i + 3 >= bytes.size()) {
      out += "\r\n";
      column = 0;
    }
  }
  return out;
}

// Fixture that runs the built xr-host as a child process on a mail root in a temporary directory,
// with the message as its input file. Tests judge a run by its exit status, its standard error and
// the files it leaves.
class Deliver : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs as a second user must reach the host directory.
    fs::permissions(dir.path(), fs::perms(0755));
    // The mail root has to be there beforehand, since a delivery without one is refused with 73.
    // The folder below it is left out on purpose for the tests in which delivery makes it.
    dir.folder("base/mail");
    dir.folder("scratch");
  }

  // Runs xr-host with the given arguments and with HOME and XDG_DATA_HOME inside the temporary
  // directory, so that the user's own data stays out of the test. A non-empty as_user holds
  // options for setpriv, which then starts xr-host under another identity.
  RunResult deliver(const std::string& message, std::vector<std::string> args,
                    const std::vector<std::string>& as_user = {}) {
    xrtest::write_file(dir.file("input"), message);
    std::string program = xrtest::built("xr-host");
    if (!as_user.empty()) {
      // The program goes in front first and the setpriv options in front of that, which gives the
      // order setpriv needs: its options, the program, the program's arguments.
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

  // The order of these members matters: base is built from dir and mail from base. The slash at
  // the end of mail lets tests append a folder name directly.
  xrtest::TempDir dir;
  std::string base = dir.path() + "base";
  std::string mail = base + "/mail/";
};

TEST_F(Deliver, StoresTheMessageUnderTheNextNumberOfAFolderMadeForTheOwner) {
  // The input has LF line ends and an mbox envelope line. The stored form has CR LF, and the
  // envelope line has become an X-Envelope-From header with the address but not the date.
  RunResult first = deliver_into("Eingang", "From dl1abc@db0xyz Mon Jan  1 10:00:00 2024\nSubject: eins\n\nText\n");
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err, "");
  EXPECT_EQ(mode_of(mail + "Eingang"), 0700u);
  EXPECT_EQ(xrtest::read_file(mail + "Eingang/00000001"),
            "X-Envelope-From: dl1abc@db0xyz\r\nSubject: eins\r\n\r\nText\r\n");
  EXPECT_EQ(mode_of(mail + "Eingang/00000001"), 0600u);
  // This message has CR LF already and must come out unchanged, with no CR doubled.
  RunResult second = deliver_into("Eingang", "Subject: zwei\r\n\r\nText\r\n");
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(xrtest::read_file(mail + "Eingang/00000002"), "Subject: zwei\r\n\r\nText\r\n");
  // SEQ holds the next free number in four bytes, low byte first: 3 after messages 1 and 2. The
  // length is given because the literal contains zero bytes, at which a plain C string would end.
  EXPECT_EQ(xrtest::read_file(mail + "Eingang/SEQ"), std::string("\x03\0\0\0", 4));
  // Comparing the whole listing also shows that no temporary file was left behind.
  EXPECT_EQ(entries(mail + "Eingang"), "00000001 00000002 SEQ");
}

TEST_F(Deliver, EachRefusalHasItsStatusAndOneLineAndStoresNothing) {
  struct Row {
    const char* label;
    // A plain function pointer, so a row's lambda can capture nothing and gets the base folder as
    // its argument; nullptr leaves the fresh mail root as it is.
    void (*prepare)(const std::string& base);
    std::vector<std::string> args;  // after "--base BASE"; none: the arguments as they stand
    std::string input;
    // The numbers are those of sysexits.h, which mail programs understand: 64 for wrong usage, 65
    // for unusable input, 73 for a target that cannot be created.
    int status;
    // Only a part of the message, as the full line may contain paths of the temporary directory,
    // which differ from run to run.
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
         // The folder has to go first, since a file cannot be written at a path where a directory
         // stands.
         fs::remove_all(b + "/mail");
         xrtest::write_file(b + "/mail", "x");
       },
       {"--deliver", "Eingang"}, "S: x\n", 73, "is not a folder"},
      {"a folder that is a file", [](const std::string& b) { xrtest::write_file(b + "/mail/Eingang", "x"); },
       {"--deliver", "Eingang"}, "S: x\n", 73, "is not a folder"},
      {"a path too long for the store", nullptr, {"--deliver", std::string(240, 'f')}, "S: x\n", 73, "too long"},
      {"--raw alone", nullptr, {"--raw"}, "S: x\n", 64, "--raw goes with --deliver or --import"},
      {"--raw with a value", nullptr, {"--raw=yes", "--deliver", "Eingang"}, "S: x\n", 64, "--raw takes no value"},
      {"--raw twice", nullptr, {"--raw", "--deliver", "Eingang", "--raw"}, "S: x\n", 64, "--raw given twice"},
  };
  for (const Row& row : rows) {
    // Each row starts from an empty mail root; otherwise a root that one row removed or replaced
    // by a file would decide the result of the next.
    fs::remove_all(base);
    dir.folder("base/mail");
    if (row.prepare) row.prepare(base);
    std::vector<std::string> args{"--base", base};
    args.insert(args.end(), row.args.begin(), row.args.end());
    RunResult run = deliver(row.input, args);
    EXPECT_EQ(run.status, row.status) << row.label << ": " << run.err;
    EXPECT_EQ(lines_of(run.err).size(), 1u) << row.label << ": " << run.err;
    EXPECT_NE(run.err.find(row.says), std::string::npos) << row.label << ": " << run.err;
    // This holds for rows without an Eingang folder and for the one where Eingang is a file, since
    // entries gives "" for both.
    EXPECT_TRUE(entries(mail + "Eingang").empty()) << row.label;
  }
  // Here the base folder itself is missing. It stands outside the table because the loop passes an
  // existing base for each row.
  RunResult missing = deliver("S: x\n", {"--base", dir.path() + "nowhere", "--deliver", "Eingang"});
  EXPECT_EQ(missing.status, 73) << missing.err;
}

// What delivery makes of mail from the internet, and what --raw leaves of it: the line
// ends and the envelope line alone.
TEST_F(Deliver, TextComesInWindows1252AndRawKeepsTheBytesAsTheyCame) {
  // The second row has the same base64 "w6QK" in two parts. In the text part it decodes to C3 A4
  // 0A, an UTF-8 a-umlaut and a line end, and is stored as E4 with CR LF; in the attachment it
  // must stay encoded.
  struct Row {
    const char* label;
    std::string input;
    std::string converted;  // as stored without --raw; "" when it is the --raw form
    std::string raw;        // as stored with --raw
  } rows[] = {
      {"UTF-8 quoted-printable with encoded words, LF line ends and an envelope line",
       "From dl1abc@db0xyz Mon Jan  1 10:00:00 2024\nSubject: =?UTF-8?Q?Gr=C3=BC=C3=9Fe?=\n"
       "From: =?utf-8?b?SsO2cmc=?= <j@db0xyz>\nMIME-Version: 1.0\nContent-Type: text/plain; charset=UTF-8\n"
       "Content-Transfer-Encoding: quoted-printable\n\nK=C3=A4se f=C3=BCr M=\n=C3=BCnchen\n",
       "X-Envelope-From: dl1abc@db0xyz\r\nSubject: Gr\xFC\xDF" "e\r\nFrom: J\xF6rg <j@db0xyz>\r\nMIME-Version: 1.0\r\n"
       "Content-Type: text/plain; charset=windows-1252\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
       "K\xE4se f\xFCr M\xFCnchen\r\n",
       "X-Envelope-From: dl1abc@db0xyz\r\nSubject: =?UTF-8?Q?Gr=C3=BC=C3=9Fe?=\r\n"
       "From: =?utf-8?b?SsO2cmc=?= <j@db0xyz>\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n"
       "Content-Transfer-Encoding: quoted-printable\r\n\r\nK=C3=A4se f=C3=BCr M=\r\n=C3=BCnchen\r\n"},
      {"a base64 text beside an attachment, bare CR line ends",
       "Content-Type: multipart/mixed; boundary=\"b\"\r\r--b\rContent-Type: text/plain; charset=utf-8\r"
       "Content-Transfer-Encoding: base64\r\rw6QK\r--b\rContent-Type: application/octet-stream\r"
       "Content-Transfer-Encoding: base64\r\rw6QK\r--b--\r",
       "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\nContent-Type: text/plain; charset=windows-1252\r\n"
       "Content-Transfer-Encoding: 8bit\r\n\r\n\xE4\r\n\r\n--b\r\nContent-Type: application/octet-stream\r\n"
       "Content-Transfer-Encoding: base64\r\n\r\nw6QK\r\n--b--\r\n",
       "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\nContent-Type: text/plain; charset=utf-8\r\n"
       "Content-Transfer-Encoding: base64\r\n\r\nw6QK\r\n--b\r\nContent-Type: application/octet-stream\r\n"
       "Content-Transfer-Encoding: base64\r\n\r\nw6QK\r\n--b--\r\n"},
      {"a text Windows-1252 cannot hold stays as it came either way",
       "Subject: =?utf-8?q?=F0=9F=98=80?=\nContent-Type: text/plain; charset=utf-8\n\n\xD0\x96\n", "",
       "Subject: =?utf-8?q?=F0=9F=98=80?=\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n\xD0\x96\r\n"},
  };
  for (const Row& row : rows) {
    // Removing the folder takes SEQ with it, so the numbers start again at 1 for each row: the
    // converted message is 00000001 and the raw one 00000002. The order of the two deliveries
    // below must therefore stay.
    fs::remove_all(mail + "Eingang");
    RunResult converted = deliver(row.input, {"--base", base, "--deliver", "Eingang"});
    RunResult raw = deliver(row.input, {"--base", base, "--raw", "--deliver", "Eingang"});
    EXPECT_EQ(converted.status, 0) << row.label << ": " << converted.err;
    EXPECT_EQ(raw.status, 0) << row.label << ": " << raw.err;
    // A text that cannot be converted is stored without a word too: the third row expects status 0
    // and no output on standard error.
    EXPECT_EQ(converted.err + raw.err, "") << row.label;
    EXPECT_EQ(xrtest::read_file(mail + "Eingang/00000001"), row.converted.empty() ? row.raw : row.converted)
        << row.label;
    EXPECT_EQ(xrtest::read_file(mail + "Eingang/00000002"), row.raw) << row.label;
  }
}

// Memory that runs out while a message is converted (a limit on the address space, as an
// administrator sets one for delivery programs) leaves the message stored as it came: the
// message is the user's at once, and no mail program tries a delivery again and again
// that fails the same way. The limit is the least (in steps of 8 MiB) that lets --raw
// store the message; converting 24 MiB of base64 text needs more.
TEST_F(Deliver, AConversionThatRunsOutOfMemoryStoresTheMessageAsItCame) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
#endif
  // The literal is split after \xBC because a hex escape takes in as many hex digits as follow,
  // and the b of "ber" is one.
  std::string text, line = "Eine Zeile \xC3\xBC" "ber K\xC3\xA4se, die in Windows-1252 geht.\r\n";
  while (text.size() < (24u << 20)) text += line;
  // The message has CR LF throughout and no envelope line, so storing it as it came changes
  // nothing and the file can be compared with the input byte for byte.
  std::string message = "Subject: gross\r\nContent-Type: text/plain; charset=utf-8\r\n"
                        "Content-Transfer-Encoding: base64\r\n\r\n" + base64_lines(text);
  // prlimit sets the limit on the address space in bytes, hence the shift by 20 (32 MiB is
  // 33554432), and then runs xr-host under it.
  auto limited = [&](size_t mebibytes, const std::vector<std::string>& args) {
    std::vector<std::string> all{"--as=" + std::to_string(mebibytes << 20), xrtest::built("xr-host"), "--base", base};
    all.insert(all.end(), args.begin(), args.end());
    xrtest::write_file(dir.file("input"), message);
    return xrtest::run_program("/usr/bin/prlimit", all, {{"HOME", dir.folder("home")}}, dir.file("scratch/"), 60, {},
                               dir.file("input"));
  };
  size_t limit = 0;
  // The search ends at the first limit that works, after 61 tries at most. It delivers into a
  // folder of its own, so that the message delivered to Eingang below still gets number 1.
  for (size_t mebibytes = 32; mebibytes <= 512 && !limit; mebibytes += 8)
    if (limited(mebibytes, {"--raw", "--deliver", "Raw"}).status == 0) limit = mebibytes;
  // Without a limit found, the run below would be given 0 bytes and would say nothing about
  // conversion.
  ASSERT_NE(limit, 0u) << "--raw did not store the message under any limit";
  // The same limit was just enough with --raw, so what goes wrong now comes from the conversion
  // and not from reading or storing the message.
  RunResult run = limited(limit, {"--deliver", "Eingang"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "xr-host: a message is stored as it came, as its conversion failed: out of memory\n")
      << "under a limit of " << limit << " MiB";
  // EXPECT_TRUE on a comparison instead of EXPECT_EQ, which on failure would print both texts,
  // each over 32 MiB.
  EXPECT_TRUE(xrtest::read_file(mail + "Eingang/00000001") == message) << "the message as it came";
  // The counter-check: the same message without a limit is converted, so it was the limit that
  // kept the first one as it came.
  RunResult unlimited = deliver(message, {"--base", base, "--deliver", "Eingang"});
  EXPECT_EQ(unlimited.status, 0) << unlimited.err;
  std::string converted = xrtest::read_file(mail + "Eingang/00000002");
  EXPECT_NE(converted.find("charset=windows-1252"), std::string::npos) << "converted without the limit";
}

// Another user may not write into the folder or make it in the mail root: EX_NOPERM.
TEST_F(Deliver, AFolderTheUserMayNotWriteIsRefused) {
  // Changing the user needs root. The supplementary groups are dropped as well, since one of them
  // could still grant access to the folders.
  const std::vector<std::string> nobody{"--reuid=nobody", "--regid=nogroup", "--clear-groups"};
  // Others may enter and read these folders but not write to them, so the refusal comes from the
  // missing write permission and not from a path that cannot be reached.
  fs::permissions(base, fs::perms(0755));
  fs::permissions(mail, fs::perms(0755));
  dir.folder("base/mail/Eingang");
  fs::permissions(mail + "Eingang", fs::perms(0755));
  // Two different steps are refused: here creating a file in a folder that exists, further down
  // making the folder in the mail root.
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
  // The body of 256 KiB is four times the size of the file system, so it cannot fit whatever the
  // small message takes up.
  xrtest::write_file(big, "Subject: gross\n\n" + std::string(256 * 1024, 'x') + "\n");
  std::string xr = xrtest::built("xr-host");
  // The shell function x delivers one file and prints two lines: the exit status, then the
  // folder's entries joined by blanks. The mail root is made after the mount, which hides what the
  // directory held before. Status 9 marks a mount that failed, as opposed to a delivery, whose
  // status is only printed.
  std::string script = "set -u; mount -t tmpfs -o size=64k xrtest-full '" + disk + "' || exit 9; mkdir '" + disk +
                       "mail'; d='" + disk + "mail/Eingang'; x() { '" + xr + "' --base '" + disk +
                       "' --deliver Eingang < \"$1\"; echo \"status $?\"; ls -A \"$d\" | tr '\\n' ' '; echo; }; "
                       "x '" + small + "'; x '" + big + "'; x '" + small + "'; "
                       "mount -o remount,ro '" + disk + "' || exit 9; x '" + small + "'";
  // With private propagation the mounts stay invisible outside the namespace and vanish with its
  // last process, so the temporary directory can be removed as usual.
  RunResult run = xrtest::run_program("/usr/bin/unshare", {"--mount", "--propagation", "private", "sh", "-c", script},
                                      {}, dir.file("scratch/"), 60);
  ASSERT_EQ(run.status, 0) << "unshare and mount are needed (tests run as root): " << run.err;
  // The small message after the refused one gets 00000002: a delivery that fails uses up no
  // number. The blank at the end of each listing is the last line end, turned into a blank by tr.
  EXPECT_EQ(lines_of(run.out), (std::vector<std::string>{
                                   "status 0", "00000001 SEQ ",
                                   "status 75", "00000001 SEQ ",
                                   "status 0", "00000001 00000002 SEQ ",
                                   "status 77", "00000001 00000002 SEQ ",
                               }))
      << run.out << run.err;
  std::vector<std::string> said = lines_of(run.err);
  // One line each for the full and the read-only file system; the two successful deliveries say
  // nothing. ASSERT guards the two indexes below.
  ASSERT_EQ(said.size(), 2u) << run.err;
  EXPECT_EQ(said[0], "xr-host: cannot deliver into Eingang: the disk is full");
  EXPECT_NE(said[1].find("permission denied"), std::string::npos) << said[1];
}

}  // namespace
