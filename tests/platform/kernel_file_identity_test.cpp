// GetFileInformationByHandle and what CreateFileA's flags make of links, folders and new
// files: the identity that tells whether a name still leads to a file, links opened as
// themselves, the mode of new files (temporary, from a template, from the umask), and
// read-only files refused for writing.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/win32.h"
#include "support/fixtures.h"
#include "tests/platform/kernel_helpers.h"

namespace {

namespace fs = std::filesystem;
// Opens files through CreateFileA and compares what the handle reports with the state of the
// underlying POSIX file, which the tests arrange with links, chmod and umask. Identity is checked
// by reading the information of two names and comparing volume and file index, while modes are
// read back with stat. Where an open must be refused, the tests check the error and then that the
// content is still there. Full sharing lets the information be read while other handles to the
// file are open.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The flags go straight to CreateFileA, so a caller can ask for the link itself instead of its
// target. Failures are recorded with EXPECT because the fatal ASSERT forms cannot be used in a
// function that returns a value; the test then carries on with the structure that started out
// zeroed.
BY_HANDLE_FILE_INFORMATION info_of(const std::string& path, DWORD flags = 0) {
  BY_HANDLE_FILE_INFORMATION info{};
  xrtest::FileHandle h(CreateFileA(path.c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING, flags, nullptr));
  EXPECT_TRUE(h.valid()) << path;
  EXPECT_TRUE(GetFileInformationByHandle(h.get(), &info)) << path;
  return info;
}

// The file index is a 64-bit number split into two halves and is unique only within its volume, so
// all three fields have to agree. Size, times and name play no part.
bool same_file(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

// The mask drops the file type bits that st_mode also holds and keeps the permission, set-id and
// sticky bits, so the result compares directly with a value such as 0640.
mode_t mode_of(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(KernelFileIdentity, TellsFilesApartAndNamesOfOneFileTogether) {
  xrtest::TempDir dir;
  std::string a = dir.file("a"), b = dir.file("b"), c = dir.file("c");
  xrtest::write_file(a, "12345");
  // Same content and size as a, so only the identity can tell the two apart.
  xrtest::write_file(b, "12345");
  fs::create_hard_link(a, c);
  BY_HANDLE_FILE_INFORMATION ia = info_of(a), ib = info_of(b), ic = info_of(c);
  EXPECT_TRUE(same_file(ia, ic));
  EXPECT_FALSE(same_file(ia, ib));
  EXPECT_EQ(ia.nNumberOfLinks, 2u);
  EXPECT_EQ(ib.nNumberOfLinks, 1u);
  EXPECT_EQ(ia.nFileSizeLow, 5u);
  EXPECT_EQ(ia.nFileSizeHigh, 0u);
  EXPECT_EQ(ia.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));

  // A write changes the size and the write time; a rename over the name changes the file.
  FILETIME before = ia.ftLastWriteTime;
  ::usleep(20000);
  // The pause before this write lets the clock move on, so that the write time can differ. Writing
  // under the same name keeps the file's identity, as the next check shows.
  xrtest::write_file(a, "123456");
  BY_HANDLE_FILE_INFORMATION after = info_of(a);
  EXPECT_TRUE(same_file(after, ia));
  EXPECT_EQ(after.nFileSizeLow, 6u);
  EXPECT_NE(after.ftLastWriteTime.dwLowDateTime, before.dwLowDateTime);
  // The name a now leads to what was b. The first file lives on under its hard link c, which is
  // why the checks below go on with c.
  fs::rename(b, a);
  EXPECT_FALSE(same_file(info_of(a), ia));
  EXPECT_TRUE(same_file(info_of(a), ib));

  ::chmod(c.c_str(), 0444);
  // Mode 0444 has no write bit for the owner, which adds the read-only attribute to the normal
  // one.
  EXPECT_EQ(info_of(c).dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_READONLY));
  ::chmod(c.c_str(), 0244);
  EXPECT_EQ(info_of(c).dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL)) << "the owner's write bit";
}

TEST(KernelFileIdentity, ALinkOpensAsItselfOnlyWhenAskedAndIsNeverWrittenThrough) {
  xrtest::TempDir dir;
  std::string target = dir.file("target"), link = dir.file("link"), dangling = dir.file("dangling");
  xrtest::write_file(target, "text");
  fs::create_symlink(target, link);
  fs::create_symlink(dir.file("gone"), dangling);
  EXPECT_TRUE(same_file(info_of(link), info_of(target))) << "followed by default";
  BY_HANDLE_FILE_INFORMATION itself = info_of(link, FILE_FLAG_OPEN_REPARSE_POINT);
  EXPECT_FALSE(same_file(itself, info_of(target)));
  EXPECT_EQ(itself.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_REPARSE_POINT));
  // The target of this link does not exist, so the open can only succeed if the link is not
  // followed.
  EXPECT_EQ(info_of(dangling, FILE_FLAG_OPEN_REPARSE_POINT).dwFileAttributes,
            static_cast<DWORD>(FILE_ATTRIBUTE_REPARSE_POINT));
  EXPECT_TRUE(same_file(info_of(target, FILE_FLAG_OPEN_REPARSE_POINT), info_of(target))) << "a file as it is";

  xrtest::FileHandle h(CreateFileA(link.c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  char buffer[8];
  DWORD read = 0;
  EXPECT_FALSE(ReadFile(h.get(), buffer, sizeof buffer, &read, nullptr)) << "the link itself holds no text";
  // Each of these modes would open or empty an existing file. With the link opened as itself they
  // must all be refused, and the target's text is checked afterwards to show that none of them
  // reached it.
  for (DWORD creation : {CREATE_ALWAYS, OPEN_ALWAYS, TRUNCATE_EXISTING}) {
    HANDLE w = CreateFileA(link.c_str(), GENERIC_WRITE, 0, nullptr, creation, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    EXPECT_EQ(w, INVALID_HANDLE_VALUE) << creation;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << creation;
  }
  EXPECT_EQ(xrtest::read_file(target), "text");
}

TEST(KernelFileIdentity, NewFilesTakeTheirModeFromTheFlagsATemplateOrTheUmask) {
  xrtest::TempDir dir;
  std::string model = dir.file("model");
  xrtest::write_file(model, "m");
  ::chmod(model.c_str(), 0640);
  xrtest::FileHandle modelHandle(xrtest::open_file(model, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
  // The two masks give a plain file 0644 and 0600. The template's 0640 differs from both, and
  // under 077 it also shows that the mask is not applied to a mode taken from a template.
  for (mode_t mask : {022, 077}) {
    // The umask belongs to the whole process, so the old value is kept and put back at the end of
    // each pass.
    mode_t old = ::umask(mask);
    struct Row {
      const char* name;
      DWORD flags;
      HANDLE model;
      mode_t mode;
    } rows[] = {{"plain", FILE_ATTRIBUTE_NORMAL, nullptr, static_cast<mode_t>(0666 & ~mask)},
                {"temporary", FILE_ATTRIBUTE_TEMPORARY, nullptr, 0600},
                {"template", FILE_ATTRIBUTE_NORMAL, modelHandle.get(), 0640},
                {"template wins", FILE_ATTRIBUTE_TEMPORARY, modelHandle.get(), 0640}};
    for (const Row& row : rows) {
      // The mask is part of the name because CREATE_NEW fails on an existing file. It is printed
      // in decimal, so the plain files are called plain18 and plain63.
      std::string path = dir.file(std::string(row.name) + std::to_string(mask));
      xrtest::FileHandle h(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, row.flags, row.model));
      EXPECT_TRUE(h.valid()) << row.name;
      EXPECT_EQ(mode_of(path), row.mode) << row.name << " umask " << mask;
    }
    // An existing file keeps its mode whatever is asked for.
    xrtest::FileHandle again(CreateFileA(model.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_TEMPORARY, nullptr));
    EXPECT_EQ(mode_of(model), 0640u);
    ::umask(old);
  }
}

TEST(KernelFileIdentity, AReadOnlyFileIsOpenedForReadingOnly) {
  xrtest::TempDir dir;
  std::string path = dir.file("r");
  xrtest::write_file(path, "keep");
  ::chmod(path.c_str(), 0444);
  // Two of these modes would empty the file if they got through, so the content is checked after
  // the loop as well as the error inside it.
  for (DWORD creation : {OPEN_EXISTING, OPEN_ALWAYS, CREATE_ALWAYS, TRUNCATE_EXISTING}) {
    HANDLE h = xrtest::open_file(path, GENERIC_WRITE, 0, creation);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE) << creation;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << creation;
  }
  EXPECT_EQ(xrtest::read_file(path), "keep");
  xrtest::FileHandle reading(xrtest::open_file(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
  EXPECT_TRUE(reading.valid());
}

TEST(KernelTempFileMode, TemporaryFilesAreTheOwnersAlone) {
  xrtest::TempDir dir;
  // With no mask at all, the mode 0600 can only come from the call itself and not from the
  // environment of the test run.
  mode_t old = ::umask(0);
  CHAR name[MAX_PATH];
  // A unique number of 0 makes the call pick a free name and create the file, so there is
  // something whose mode can be read.
  ASSERT_NE(GetTempFileNameA(dir.path().c_str(), "kvt", 0, name), 0u);
  ::umask(old);
  EXPECT_EQ(mode_of(name), 0600u);
}

TEST(KernelClock, SystemTimeIsTheWallClockAsAFileTime) {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  unsigned long long ticks = static_cast<unsigned long long>(now.dwHighDateTime) << 32 | now.dwLowDateTime;
  // A FILETIME counts steps of 100 ns from the start of 1601, so ten million of them make a
  // second. The constant subtracted is the number of seconds from 1601 to 1970, where Unix time
  // begins: a count of 116444736000000000 gives 0.
  long long seconds = static_cast<long long>(ticks / 10000000ull) - 11644473600LL;
  // The two clocks are read one after the other and time() has whole seconds, so a small
  // difference is allowed.
  EXPECT_LE(std::abs(seconds - static_cast<long long>(::time(nullptr))), 2);
  DWORD start = GetTickCount();
  Sleep(30);
  // The subtraction is unsigned and stays right even if the tick count wraps around to 0 during
  // the sleep.
  EXPECT_GE(GetTickCount() - start, 30u);
}

}  // namespace
