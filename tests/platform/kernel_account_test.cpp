// The account calls read the user database: the probe program runs under a database of
// the test's own (nss_wrapper), so names with commas, "&" and umlauts can be given.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>

#include "kernel_helpers.h"
#include "platform/win32.h"
#include "support/fixtures.h"

namespace {

using xrtest::FileHandle;

// The probe's line for an account database holding `passwd_line` for the test's user.
std::string probe(const std::string& passwd_line) {
  xrtest::TempDir dir;
  xrtest::write_file(dir.file("passwd"), passwd_line + "\n");
  // nss_wrapper takes over only when both its passwd and its group variable are set, so a group
  // file is needed even though no row looks at groups.
  xrtest::write_file(dir.file("group"), "root:x:0:\n");
  std::string block;
  // The block is handed over as the child's whole environment, so only the child sees the made-up
  // database. Each entry ends in a NUL, and the extra NUL below ends the block.
  for (std::string entry : {std::string("LD_PRELOAD=libnss_wrapper.so"), "NSS_WRAPPER_PASSWD=" + dir.file("passwd"),
                            "NSS_WRAPPER_GROUP=" + dir.file("group"), std::string("ASAN_OPTIONS=verify_asan_link_order=0")})
    block += entry + '\0';
  block += '\0';
  FileHandle out(xrtest::open_file(dir.file("out"), GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS));
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out.get();
  PROCESS_INFORMATION info{};
  // CreateProcessA may write to its command line, hence a string of its own passed through data().
  std::string line = std::string(XR_BIN_DIR) + "/xrtest_account_probe";
  // Handles must be inherited (TRUE) for the child to write to `out`. The text returned on failure
  // equals no expected line, so the row fails visibly.
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, block.data(), nullptr, &startup, &info))
    return "not started";
  // The output is complete only once the child has ended.
  WaitForSingleObject(info.hProcess, INFINITE);
  CloseHandle(info.hProcess);
  out.close();
  return xrtest::read_file(dir.file("out"));
}

TEST(KernelAccount, TheFullNameIsTheCommentsFirstField) {
  // The entry carries the effective user's id, so a lookup by that id finds it: for id 1000 the
  // first row starts "erika:x:1000:0:".
  std::string uid = std::to_string(::geteuid()), ids = ":x:" + uid + ":0:";
  struct Row {
    const char* label;
    std::string passwd;
    // Account name, full name and a number, which is 0 with a full name and 1332 without one. The
    // two UTF-8 bytes C3 B6 come out as the single byte F6, C4 85 as one "?", and "&" as the
    // account name with a capital: "smith" gives "Smith".
    const char* line;
  } rows[] = {
      {"name and office", "erika" + ids + "Erika Muster,Raum 3,,:/h:/bin/sh", "erika|Erika Muster|0\n"},
      {"umlauts in UTF-8", "joerg" + ids + "J\xC3\xB6rg M\xC3\xBCller:/h:/bin/sh", "joerg|J\xF6rg M\xFCller|0\n"},
      {"a character the code page lacks", "ola" + ids + "Ol\xC4\x85 K:/h:/bin/sh", "ola|Ol? K|0\n"},
      {"ampersand", "smith" + ids + "& Jones:/h:/bin/sh", "smith|Smith Jones|0\n"},
      {"no comment", "op" + ids + ":/h:/bin/sh", "op||1332\n"},
      {"only other fields", "op" + ids + ",Raum 3:/h:/bin/sh", "op||1332\n"},
  };
  for (const Row& row : rows) EXPECT_EQ(probe(row.passwd), row.line) << row.label;
}

TEST(KernelAccount, SizesAreReportedAsThePlatformReportsThem) {
  char buffer[256];
  DWORD size = 0;
  EXPECT_FALSE(GetUserNameA(buffer, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  DWORD needed = size;
  ASSERT_GT(needed, 1u);
  // `size` still holds what the first call asked for, so this also shows that exactly that much is
  // enough.
  ASSERT_TRUE(GetUserNameA(buffer, &size));
  EXPECT_EQ(size, needed) << "with its NUL";
  EXPECT_EQ(std::strlen(buffer) + 1, needed);

  ULONG name_size = 0;
  // The account running the test may have no full name; the sizes are then not checked.
  if (!GetUserNameExA(NameDisplay, buffer, &name_size) && GetLastError() == ERROR_MORE_DATA) {
    ULONG with_nul = name_size;
    ASSERT_TRUE(GetUserNameExA(NameDisplay, buffer, &name_size));
    EXPECT_EQ(name_size + 1, with_nul) << "without its NUL once it fits";
    EXPECT_EQ(std::strlen(buffer), name_size);
  }
}

TEST(KernelAccount, TheMailNameIsCutToTheBuffer) {
  char whole[256];
  size_t length = XrGetMailName(whole, sizeof whole);
  ASSERT_GT(length, 0u) << "a mail name file or a host name";
  EXPECT_EQ(std::strlen(whole), length);
  char cut[3] = {'x', 'x', 'x'};
  // The result is the whole name's length even when the buffer holds less, so a caller can tell
  // that it was cut. Three bytes hold two characters and the NUL.
  EXPECT_EQ(XrGetMailName(cut, sizeof cut), length);
  EXPECT_EQ(std::string(cut), std::string(whole, length < 2 ? length : 2));
}

}  // namespace
