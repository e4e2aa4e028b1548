// GetFileInformationByHandleEx: a folder's entries with their identities, times, sizes
// and attributes, handed out over calls with small buffers; the same identity and times
// for an open file; the files opened ahead for a caller that opens each entry. And
// WideCharToMultiByte and GetEnvironmentVariableA, which the entries' names and the cache
// location need.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel_helpers.h"
#include "platform/win32.h"
#include "support/fixtures.h"

namespace {

using xrtest::FileHandle;

struct Entry {
  std::string name;
  FILE_ID_EXTD_DIR_INFO info;
};

std::string name_of(const FILE_ID_EXTD_DIR_INFO& e) {
  int wide = static_cast<int>(e.FileNameLength / sizeof(WCHAR));
  std::string name(static_cast<size_t>(wide), '\0');
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, e.FileName, wide, name.data(), wide, nullptr, nullptr), wide);
  return name;
}

HANDLE open_folder(const std::string& path) {
  return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Every entry, calls of `buffer_size` bytes each; `calls` counts the calls that handed out
// entries. Stops at ERROR_NO_MORE_FILES, which must come.
std::vector<Entry> all_entries(HANDLE folder, size_t buffer_size, int* calls = nullptr,
                               FILE_INFO_BY_HANDLE_CLASS first = FileIdExtdDirectoryInfo) {
  std::vector<uint64_t> storage(buffer_size / 8 + 1);
  std::vector<Entry> entries;
  FILE_INFO_BY_HANDLE_CLASS kind = first;
  while (GetFileInformationByHandleEx(folder, kind, storage.data(), static_cast<DWORD>(buffer_size))) {
    if (calls) ++*calls;
    kind = FileIdExtdDirectoryInfo;
    auto* at = reinterpret_cast<const BYTE*>(storage.data());
    for (;;) {
      auto* e = reinterpret_cast<const FILE_ID_EXTD_DIR_INFO*>(at);
      entries.push_back(Entry{name_of(*e), *e});
      if (!e->NextEntryOffset) break;
      at += e->NextEntryOffset;
    }
  }
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  return entries;
}

LONGLONG ticks(const struct timespec& t) { return (t.tv_sec + 11644473600LL) * 10000000LL + t.tv_nsec / 100; }

FILE_ID_128 id_of(const struct stat& st) {
  FILE_ID_128 id{};
  for (int i = 0; i < 8; ++i) {
    id.Identifier[i] = static_cast<BYTE>(static_cast<uint64_t>(st.st_ino) >> (8 * i));
    id.Identifier[8 + i] = static_cast<BYTE>(static_cast<uint64_t>(st.st_dev) >> (8 * i));
  }
  return id;
}

bool same_id(const FILE_ID_128& a, const FILE_ID_128& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class KernelDirectoryInfo : public testing::Test {
 protected:
  xrtest::TempDir dir;
};

TEST_F(KernelDirectoryInfo, EachEntryIsDescribedAsItIsOnDiskInTheSearchesOrder) {
  xrtest::write_file(dir.file("10"), "ten bytes!");
  xrtest::write_file(dir.file("9"), "nine");
  xrtest::write_file(dir.file("Readme"), "");
  xrtest::write_file(dir.file("locked"), "ro");
  ::chmod(dir.file("locked").c_str(), 0444);
  ::mkdir(dir.file("sub").c_str(), 0755);
  ::symlink("9", dir.file("link").c_str());
  xrtest::write_file(dir.file("\xE4\x80\x81"), "code page");  // ä, €, and a byte the code page leaves undefined

  FileHandle folder(open_folder(dir.path()));
  ASSERT_TRUE(folder.valid());
  std::vector<Entry> entries = all_entries(folder.get(), 64 * 1024);
  std::vector<std::string> names;
  for (const Entry& e : entries) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "10", "9", "link", "locked", "Readme", "sub",
                                             "\xE4\x80\x81"}));

  for (const Entry& e : entries) {
    if (e.name == "." || e.name == "..") continue;
    struct stat st {};
    ASSERT_EQ(::lstat(dir.file(e.name).c_str(), &st), 0) << e.name;
    EXPECT_TRUE(same_id(e.info.FileId, id_of(st))) << e.name;
    EXPECT_EQ(e.info.LastWriteTime.QuadPart, ticks(st.st_mtim)) << e.name;
    EXPECT_EQ(e.info.ChangeTime.QuadPart, ticks(st.st_ctim)) << e.name;
    EXPECT_EQ(e.info.EndOfFile.QuadPart, S_ISREG(st.st_mode) ? st.st_size : 0) << e.name;
  }
  std::map<std::string, DWORD> attributes;
  for (const Entry& e : entries) attributes[e.name] = e.info.FileAttributes;
  EXPECT_EQ(attributes["9"], static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(attributes["locked"], static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(attributes["sub"], static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  // The link itself, not the file it names: its own identity and times, no size.
  EXPECT_EQ(attributes["link"], static_cast<DWORD>(FILE_ATTRIBUTE_REPARSE_POINT));
  for (const Entry& e : entries)
    if (e.name == "link") {
      EXPECT_EQ(e.info.ReparsePointTag, IO_REPARSE_TAG_SYMLINK);
    }
}

TEST_F(KernelDirectoryInfo, SmallBuffersHandOutEveryEntryOnceAndARestartBeginsAgain) {
  for (int i = 1; i <= 150; ++i) xrtest::write_file(dir.file(std::to_string(i)), std::to_string(i));
  FileHandle folder(open_folder(dir.path()));
  ASSERT_TRUE(folder.valid());
  // An entry of a name of up to three characters takes 96 bytes: 300 bytes hold three.
  int calls = 0;
  std::vector<Entry> entries = all_entries(folder.get(), 300, &calls);
  ASSERT_EQ(entries.size(), 152u);
  EXPECT_EQ(calls, 51);
  std::map<std::string, int> seen;
  for (const Entry& e : entries) ++seen[e.name];
  EXPECT_EQ(seen.size(), 152u);

  // The listing is over; a restart reads the folder again, as it is now.
  xrtest::write_file(dir.file("151"), "new");
  ::unlink(dir.file("1").c_str());
  std::vector<Entry> again = all_entries(folder.get(), 64 * 1024, nullptr, FileIdExtdDirectoryRestartInfo);
  std::map<std::string, int> now;
  for (const Entry& e : again) ++now[e.name];
  EXPECT_EQ(now.size(), 152u);
  EXPECT_EQ(now.count("151"), 1u);
  EXPECT_EQ(now.count("1"), 0u);

  // Too small for the next entry: nothing is handed out, and the entry is not lost.
  FileHandle fresh(open_folder(dir.path()));
  alignas(8) BYTE tiny[64];
  EXPECT_FALSE(GetFileInformationByHandleEx(fresh.get(), FileIdExtdDirectoryInfo, tiny, sizeof tiny));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
  EXPECT_EQ(all_entries(fresh.get(), 200).size(), 152u);
}

// What a summary cache relies on: a change to a file that keeps its size and its
// modification time still moves the change time, and a file put in a name's place has
// another identity.
TEST_F(KernelDirectoryInfo, TheChangeTimeAndTheIdentityTellEveryChange) {
  const std::string path = dir.file("1");
  xrtest::write_file(path, "Subject: a\r\n");
  auto entry_of_1 = [&] {
    FileHandle folder(open_folder(dir.path()));
    for (const Entry& e : all_entries(folder.get(), 4096))
      if (e.name == "1") return e.info;
    ADD_FAILURE() << "1 is not listed";
    return FILE_ID_EXTD_DIR_INFO{};
  };
  FILE_ID_EXTD_DIR_INFO before = entry_of_1();
  struct stat old {};
  ::stat(path.c_str(), &old);
  usleep(20000);
  xrtest::write_file(path, "Subject: b\r\n");
  struct timespec times[2] = {old.st_atim, old.st_mtim};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
  FILE_ID_EXTD_DIR_INFO rewritten = entry_of_1();
  EXPECT_EQ(rewritten.EndOfFile.QuadPart, before.EndOfFile.QuadPart);
  EXPECT_EQ(rewritten.LastWriteTime.QuadPart, before.LastWriteTime.QuadPart);
  EXPECT_GT(rewritten.ChangeTime.QuadPart, before.ChangeTime.QuadPart);

  xrtest::write_file(dir.file("other"), "Subject: c\r\n");
  ::rename(dir.file("other").c_str(), path.c_str());
  EXPECT_FALSE(same_id(entry_of_1().FileId, rewritten.FileId));
}

TEST_F(KernelDirectoryInfo, AnOpenFileReportsTheIdentityAndTimesItsEntryShows) {
  xrtest::write_file(dir.file("1"), "twelve bytes");
  FileHandle file(xrtest::open_file(dir.file("1"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
  FileHandle folder(open_folder(dir.path()));
  FILE_ID_EXTD_DIR_INFO listed{};
  for (const Entry& e : all_entries(folder.get(), 4096))
    if (e.name == "1") listed = e.info;
  FILE_ID_INFO id{};
  FILE_BASIC_INFO basic{};
  FILE_STANDARD_INFO standard{};
  ASSERT_TRUE(GetFileInformationByHandleEx(file.get(), FileIdInfo, &id, sizeof id));
  ASSERT_TRUE(GetFileInformationByHandleEx(file.get(), FileBasicInfo, &basic, sizeof basic));
  ASSERT_TRUE(GetFileInformationByHandleEx(file.get(), FileStandardInfo, &standard, sizeof standard));
  EXPECT_TRUE(same_id(id.FileId, listed.FileId));
  EXPECT_EQ(basic.ChangeTime.QuadPart, listed.ChangeTime.QuadPart);
  EXPECT_EQ(basic.LastWriteTime.QuadPart, listed.LastWriteTime.QuadPart);
  EXPECT_EQ(basic.FileAttributes, listed.FileAttributes);
  EXPECT_EQ(standard.EndOfFile.QuadPart, 12);
  EXPECT_EQ(standard.NumberOfLinks, 1u);
  struct stat st {};
  ::stat(dir.file("1").c_str(), &st);
  EXPECT_EQ(id.VolumeSerialNumber, static_cast<ULONGLONG>(st.st_dev));

  FILE_ID_INFO small{};
  EXPECT_FALSE(GetFileInformationByHandleEx(file.get(), FileIdInfo, &small, sizeof small - 1));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_LENGTH));
  alignas(8) BYTE entries[4096];
  EXPECT_FALSE(GetFileInformationByHandleEx(file.get(), FileIdExtdDirectoryInfo, entries, sizeof entries));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

int open_descriptors() {
  int n = 0;
  DIR* d = ::opendir("/proc/self/fd");
  while (d && ::readdir(d)) ++n;
  if (d) ::closedir(d);
  return n;
}

std::string read_all(HANDLE h) {
  std::string all;
  char block[4096];
  DWORD got = 0;
  while (ReadFile(h, block, sizeof block, &got, nullptr) && got > 0) all.append(block, got);
  return all;
}

// A caller that opens each file it is handed, as a listing that reads its messages does:
// every open gives the file the entry described, also when the name was replaced after
// the entry was handed out, and the files a call opened that the caller did not take are
// closed by the next call.
TEST_F(KernelDirectoryInfo, OpensOfTheEntriesHandedOutGiveTheFilesDescribed) {
  for (int i = 1; i <= 100; ++i) xrtest::write_file(dir.file(std::to_string(i)), "text of " + std::to_string(i));
  xrtest::write_file(dir.file("replacement"), "another file");
  int before = open_descriptors();
  FileHandle folder(open_folder(dir.path()));
  std::vector<uint64_t> storage(1024);
  int opened = 0;
  bool replaced = false;
  while (GetFileInformationByHandleEx(folder.get(), FileIdExtdDirectoryInfo, storage.data(), 2048)) {
    std::vector<std::pair<std::string, LONGLONG>> batch;
    for (auto* at = reinterpret_cast<const BYTE*>(storage.data());;) {
      auto* e = reinterpret_cast<const FILE_ID_EXTD_DIR_INFO*>(at);
      batch.emplace_back(name_of(*e), e->EndOfFile.QuadPart);
      if (!e->NextEntryOffset) break;
      at += e->NextEntryOffset;
    }
    for (const auto& [name, size] : batch) {
      if (name == "." || name == ".." || name == "replacement") continue;
      // Past the first call the listing opens ahead: 99, listed last, is replaced after
      // it was described.
      if (name == "99" && !replaced) {
        ASSERT_EQ(::rename(dir.file("replacement").c_str(), dir.file("99").c_str()), 0);
        replaced = true;
      }
      FileHandle file(xrtest::open_file(dir.file(name), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
      ASSERT_TRUE(file.valid()) << name;
      std::string text = read_all(file.get());
      EXPECT_EQ(static_cast<LONGLONG>(text.size()), size) << name << ": the open gives another file";
      if (name != "99") {
        EXPECT_EQ(text, "text of " + name);
      }
      ++opened;
    }
  }
  EXPECT_EQ(opened, 100);
  folder.close();
  EXPECT_EQ(open_descriptors(), before);
}

TEST(KernelEnvironment, VariablesAreReportedAsThePlatformDoes) {
  ::setenv("XR_TEST_VALUE", "/home/erika/.cache", 1);
  ::setenv("XR_TEST_EMPTY", "", 1);
  ::unsetenv("XR_TEST_UNSET");
  char buffer[32];
  std::memset(buffer, 'x', sizeof buffer);
  SetLastError(ERROR_INVALID_HANDLE);
  EXPECT_EQ(GetEnvironmentVariableA("XR_TEST_VALUE", buffer, sizeof buffer), 18u);
  EXPECT_STREQ(buffer, "/home/erika/.cache");
  // Too small: the size needed with the NUL, and the buffer left alone.
  char small[18];
  std::memset(small, 'x', sizeof small);
  EXPECT_EQ(GetEnvironmentVariableA("XR_TEST_VALUE", small, sizeof small), 19u);
  EXPECT_EQ(small[0], 'x');
  EXPECT_EQ(GetEnvironmentVariableA("XR_TEST_VALUE", nullptr, 0), 19u);
  SetLastError(ERROR_INVALID_HANDLE);
  EXPECT_EQ(GetEnvironmentVariableA("XR_TEST_EMPTY", buffer, sizeof buffer), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(GetEnvironmentVariableA("XR_TEST_UNSET", buffer, sizeof buffer), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
  ::unsetenv("XR_TEST_VALUE");
  ::unsetenv("XR_TEST_EMPTY");
}

TEST(KernelCodePage, EveryByteComesBackFromItsUnicodeCharacter) {
  const struct {
    WCHAR wide;
    char byte;
  } cases[] = {{u'a', 'a'}, {u'\u00E4', '\xE4'}, {u'\u20AC', '\x80'}, {u'\u0081', '\x81'}, {u'\u0178', '\x9F'},
               {u'\u00FF', '\xFF'}};
  for (const auto& c : cases) {
    char out = 0;
    BOOL defaulted = TRUE;
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, &c.wide, 1, &out, 1, nullptr, &defaulted), 1);
    EXPECT_EQ(out, c.byte) << static_cast<unsigned>(c.wide);
    EXPECT_FALSE(defaulted);
  }
  const WCHAR text[] = u"a\u4E2Db";  // a character the code page lacks
  char out[8] = {};
  BOOL defaulted = FALSE;
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr), 4);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, out, sizeof out, "_", &defaulted), 4);
  EXPECT_STREQ(out, "a_b");
  EXPECT_TRUE(defaulted);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, out, 2, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

}  // namespace
