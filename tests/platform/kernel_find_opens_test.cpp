// A search whose caller opens each entry it is handed opens the regular files itself, for
// those opens to take over: what such an open gives when the entry changes between its
// listing and its open, sharing on those files, and the descriptors it keeps.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel_helpers.h"
#include "platform/win32.h"
#include "support/fixtures.h"

namespace {

using xrtest::FileHandle;

// The whole content through the handle; reads a device for ever no more than 1 MiB.
std::string read_through(HANDLE h) {
  std::string all;
  char block[4096];
  DWORD got = 0;
  while (all.size() < (1u << 20) && ReadFile(h, block, sizeof block, &got, nullptr) && got > 0) all.append(block, got);
  return all;
}

int open_descriptors() {
  int n = 0;
  DIR* d = ::opendir("/proc/self/fd");
  while (d && ::readdir(d)) ++n;
  if (d) ::closedir(d);
  return n;
}

class KernelFindOpens : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"1", "2", "3"}) xrtest::write_file(dir.file(name), std::string("text of ") + name);
  }

  HANDLE open_read(const std::string& name, DWORD share = FILE_SHARE_READ) {
    return xrtest::open_file(dir.file(name), GENERIC_READ, share, OPEN_EXISTING);
  }

  // Searches the folder and opens each file before `name` as it is handed out, as a
  // listing of messages does; `data` then describes `name`.
  HANDLE list_to(const std::string& name, WIN32_FIND_DATAA& data) {
    HANDLE search = FindFirstFileA(dir.file("*").c_str(), &data);
    EXPECT_NE(search, INVALID_HANDLE_VALUE);
    for (std::string at = data.cFileName; at != name; at = data.cFileName) {
      if (at != "." && at != "..") {
        EXPECT_EQ(read_through(FileHandle(open_read(at)).get()), "text of " + at);
      }
      EXPECT_TRUE(FindNextFileA(search, &data)) << "before " << name;
    }
    return search;
  }

  xrtest::TempDir dir;
};

struct Change {
  const char* what;
  std::function<void(const std::string& path)> make;
};

// Another program changes the entry after the search handed it out: the open gives the
// file as it was when it was listed, whole, and nothing else.
TEST_F(KernelFindOpens, AnEntryChangedAfterItWasListedOpensAsTheFileListed) {
  xrtest::write_file(dir.file("other"), "another file");
  const Change changes[] = {
      {"removed", [](const std::string& p) { ::unlink(p.c_str()); }},
      {"renamed away", [&](const std::string& p) { ::rename(p.c_str(), dir.file("moved").c_str()); }},
      {"replaced by another file", [&](const std::string& p) { ::rename(dir.file("other").c_str(), p.c_str()); }},
      {"replaced by a link to a device", [](const std::string& p) {
         ::unlink(p.c_str());
         EXPECT_EQ(::symlink("/dev/zero", p.c_str()), 0);
       }},
      {"replaced by a FIFO", [](const std::string& p) {
         ::unlink(p.c_str());
         EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
       }},
      {"replaced by a folder", [](const std::string& p) {
         ::unlink(p.c_str());
         EXPECT_EQ(::mkdir(p.c_str(), 0700), 0);
       }},
  };
  for (const Change& change : changes) {
    SetUp();
    WIN32_FIND_DATAA data;
    HANDLE search = list_to("2", data);
    change.make(dir.file("2"));
    FileHandle h(open_read("2"));
    ASSERT_TRUE(h.valid()) << change.what;
    EXPECT_EQ(read_through(h.get()), "text of 2") << change.what;
    EXPECT_EQ(data.nFileSizeLow, 9u) << change.what << ": the size listed";
    FindClose(search);
    ::rmdir(dir.file("2").c_str());
    ::unlink(dir.file("2").c_str());
  }
}

// A file taken over reads as any other, beyond its first block to its end.
TEST_F(KernelFindOpens, AFileTakenOverReadsWhole) {
  std::string big(40000, 'x');
  xrtest::write_file(dir.file("2"), big);
  WIN32_FIND_DATAA data;
  HANDLE search = list_to("2", data);
  ::unlink(dir.file("2").c_str());
  FileHandle h(open_read("2"));
  EXPECT_EQ(read_through(h.get()), big);
  FindClose(search);
}

// Changed before the search hands it out, the entry is described and opened as it is then:
// never a device or FIFO read, never an open that waits.
TEST_F(KernelFindOpens, AnEntryChangedBeforeItIsHandedOutIsTakenAsItIsThen) {
  xrtest::write_file(dir.file("target"), "the link's target");
  struct Row {
    Change change;
    DWORD attributes;  // 0: the entry is passed over
    DWORD open_error;  // ERROR_SUCCESS: it opens and reads `content`
    const char* content;
  } rows[] = {
      {{"removed", [](const std::string& p) { ::unlink(p.c_str()); }}, 0, 0, ""},
      {{"a link to a device", [](const std::string& p) {
         ::unlink(p.c_str());
         EXPECT_EQ(::symlink("/dev/zero", p.c_str()), 0);
       }},
       FILE_ATTRIBUTE_NORMAL, ERROR_ACCESS_DENIED, ""},
      {{"a FIFO", [](const std::string& p) {
         ::unlink(p.c_str());
         EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
       }}, FILE_ATTRIBUTE_NORMAL,
       ERROR_ACCESS_DENIED, ""},
      {{"a folder", [](const std::string& p) {
         ::unlink(p.c_str());
         EXPECT_EQ(::mkdir(p.c_str(), 0700), 0);
       }},
       FILE_ATTRIBUTE_DIRECTORY, ERROR_ACCESS_DENIED, ""},
      {{"a link to a file", [&](const std::string& p) {
         ::unlink(p.c_str());
         EXPECT_EQ(::symlink(dir.file("target").c_str(), p.c_str()), 0);
       }},
       FILE_ATTRIBUTE_NORMAL, ERROR_SUCCESS, "the link's target"},
  };
  for (const Row& row : rows) {
    SetUp();
    WIN32_FIND_DATAA data;
    HANDLE search = list_to("2", data);
    EXPECT_EQ(read_through(FileHandle(open_read("2")).get()), "text of 2");
    row.change.make(dir.file("3"));
    bool found = FindNextFileA(search, &data);
    EXPECT_EQ(found && std::string(data.cFileName) == "3", row.attributes != 0) << row.change.what;
    if (found && row.attributes) {
      EXPECT_EQ(data.dwFileAttributes, row.attributes) << row.change.what;
      FileHandle h(open_read("3"));
      EXPECT_EQ(h.valid(), row.open_error == ERROR_SUCCESS) << row.change.what;
      if (h.valid())
        EXPECT_EQ(read_through(h.get()), row.content) << row.change.what;
      else
        EXPECT_EQ(GetLastError(), row.open_error) << row.change.what;
    }
    FindClose(search);
    ::rmdir(dir.file("3").c_str());
    ::unlink(dir.file("3").c_str());
  }
}

// This process's own renames and removals between the listing and the open count: the
// open finds the name as it is now.
TEST_F(KernelFindOpens, ThisProcessesNameChangesAreSeenByTheOpen) {
  WIN32_FIND_DATAA data;
  HANDLE search = list_to("2", data);
  ASSERT_TRUE(DeleteFileA(dir.file("2").c_str()));
  EXPECT_FALSE(FileHandle(open_read("2")).valid());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  FindClose(search);

  SetUp();
  xrtest::write_file(dir.file("new"), "replacing it");
  search = list_to("2", data);
  ASSERT_TRUE(MoveFileExA(dir.file("new").c_str(), dir.file("2").c_str(), MOVEFILE_REPLACE_EXISTING));
  FileHandle h(open_read("2"));
  EXPECT_EQ(read_through(h.get()), "replacing it");
  FindClose(search);
}

// A file the search opened is shared like any other: an open that another handle's share
// mode forbids is refused (also when only the search's descriptor still reaches the file),
// and a handle taken over keeps the file from being deleted.
TEST_F(KernelFindOpens, AFileTheSearchOpenedIsSharedAsAnyOther) {
  FileHandle exclusive(open_read("2", 0));
  ASSERT_TRUE(exclusive.valid());
  WIN32_FIND_DATAA data;
  HANDLE search = list_to("2", data);
  ASSERT_EQ(::rename(dir.file("2").c_str(), dir.file("2-moved").c_str()), 0);
  EXPECT_FALSE(FileHandle(open_read("2")).valid());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  exclusive.close();

  ASSERT_TRUE(FindNextFileA(search, &data));
  ASSERT_STREQ(data.cFileName, "3");
  FileHandle open(open_read("3"));
  ASSERT_TRUE(open.valid());
  EXPECT_FALSE(DeleteFileA(dir.file("3").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  FindClose(search);
}

// A file opened for a caller that then does not open it is closed with the next entry, and
// the search opens no more; FindClose closes what is left.
TEST_F(KernelFindOpens, FilesNotTakenAreClosed) {
  int before = open_descriptors();
  WIN32_FIND_DATAA data;
  HANDLE search = list_to("2", data);
  EXPECT_EQ(open_descriptors(), before + 2) << "the folder and \"2\"";
  ASSERT_TRUE(FindNextFileA(search, &data));
  EXPECT_EQ(open_descriptors(), before + 1) << "\"2\" was not opened: \"3\" is not";
  FindClose(search);
  EXPECT_EQ(open_descriptors(), before);

  search = list_to("2", data);
  FindClose(search);
  EXPECT_EQ(open_descriptors(), before) << "closing the search closes \"2\"";

  search = FindFirstFileA(dir.file("*").c_str(), &data);
  while (FindNextFileA(search, &data)) EXPECT_EQ(open_descriptors(), before + 1) << "a listing of names opens no file";
  FindClose(search);
}

}  // namespace
