// CreateFileA's creation dispositions, refusal of directories and devices, share
// modes; reading, writing, seeking and closing file handles.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/win32.h"
#include "support/fixtures.h"
#include "tests/platform/kernel_helpers.h"

using xrtest::FileHandle;
using xrtest::open_file;

namespace {

// Exercises CreateFileA and the calls that work on its handles against real files, with a TempDir
// declared first in each test so that it outlives the FileHandle objects after it. Two tables
// drive parameterised tests: one opens a file in a known starting state and checks handle, last
// error and remaining content, the other opens one file twice and checks whether the second open
// fits the first. The plain tests then follow a handle through reading, writing, seeking, flushing
// and closing. GetLastError is read straight after the call it belongs to, because later calls may
// overwrite it.
constexpr DWORD RW = GENERIC_READ | GENERIC_WRITE;

// One row gives the state before the call, the arguments of the call and what must hold
// afterwards.
struct OpenCase {
  const char* label;
  bool exists;  // the file holds "old" beforehand
  DWORD creation;
  DWORD access;
  bool opens;
  DWORD error;           // last error after the call, success or not
  const char* content;   // the file afterwards; nullptr: it does not exist
};

// Test names show the row's label, not its bytes.
void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.label; }

class OpenModes : public testing::TestWithParam<OpenCase> {};

// Each row runs in its own folder, so a file left by one disposition cannot change the result of
// another.
TEST_P(OpenModes, CreatesOpensAndTruncatesAsAsked) {
  const OpenCase& c = GetParam();
  xrtest::TempDir dir;
  std::string path = dir.file("f");
  if (c.exists) xrtest::write_file(path, "old");
  // Plants a value that no row expects. Rows with ERROR_SUCCESS therefore pass only if a
  // successful open resets the last error, not if it merely leaves it alone.
  SetLastError(12345);
  FileHandle h(open_file(path, c.access, FILE_SHARE_READ, c.creation));
  EXPECT_EQ(h.valid(), c.opens);
  EXPECT_EQ(GetLastError(), c.error);
  // Closes before the content is looked at. After a refused open this passes INVALID_HANDLE_VALUE
  // to CloseHandle, whose result is ignored here; the last error has already been checked.
  h.close();
  // A null content demands that the file is absent, so a refused open must not have created it.
  // Otherwise the ASSERT stops the test before a missing file is read.
  if (c.content) {
    ASSERT_TRUE(xrtest::file_exists(path));
    EXPECT_EQ(xrtest::read_file(path), c.content);
  } else {
    EXPECT_FALSE(xrtest::file_exists(path));
  }
}

// An open can succeed and still report an error: OpenAlwaysExisting gets a valid handle,
// ERROR_ALREADY_EXISTS and the untouched "old". UnknownDisposition passes 9, which lies outside
// the range from CREATE_NEW (1) to TRUNCATE_EXISTING (5). The lambda turns labels into test names,
// so a new label must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Kernel, OpenModes,
    testing::Values(OpenCase{"CreateNewMissing", false, CREATE_NEW, RW, true, ERROR_SUCCESS, ""},
                    OpenCase{"CreateNewExisting", true, CREATE_NEW, RW, false, ERROR_FILE_EXISTS, "old"},
                    OpenCase{"CreateAlwaysMissing", false, CREATE_ALWAYS, GENERIC_WRITE, true, ERROR_SUCCESS, ""},
                    OpenCase{"CreateAlwaysExisting", true, CREATE_ALWAYS, GENERIC_WRITE, true, ERROR_ALREADY_EXISTS, ""},
                    OpenCase{"OpenExistingMissing", false, OPEN_EXISTING, GENERIC_READ, false, ERROR_FILE_NOT_FOUND,
                             nullptr},
                    OpenCase{"OpenExistingExisting", true, OPEN_EXISTING, GENERIC_READ, true, ERROR_SUCCESS, "old"},
                    OpenCase{"OpenAlwaysMissing", false, OPEN_ALWAYS, RW, true, ERROR_SUCCESS, ""},
                    OpenCase{"OpenAlwaysExisting", true, OPEN_ALWAYS, RW, true, ERROR_ALREADY_EXISTS, "old"},
                    OpenCase{"TruncateExisting", true, TRUNCATE_EXISTING, GENERIC_WRITE, true, ERROR_SUCCESS, ""},
                    OpenCase{"TruncateMissing", false, TRUNCATE_EXISTING, GENERIC_WRITE, false, ERROR_FILE_NOT_FOUND,
                             nullptr},
                    OpenCase{"TruncateWithoutWriteAccess", true, TRUNCATE_EXISTING, GENERIC_READ, false,
                             ERROR_INVALID_PARAMETER, "old"},
                    OpenCase{"UnknownDisposition", true, 9, GENERIC_READ, false, ERROR_INVALID_PARAMETER, "old"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(KernelFiles, MissingFolderIsPathNotFound) {
  xrtest::TempDir dir;
  // The two creating dispositions are included because they may create a file but not the folder
  // above it.
  for (DWORD creation : {OPEN_EXISTING, CREATE_ALWAYS, CREATE_NEW}) {
    FileHandle h(open_file(dir.file("nowhere/f"), GENERIC_WRITE, 0, creation));
    EXPECT_FALSE(h.valid());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND)) << creation;
  }
  FileHandle empty(open_file("", GENERIC_READ, 0, OPEN_EXISTING));
  EXPECT_FALSE(empty.valid());
}

// Tries each access with dispositions that would open, create or truncate a file; the answer must
// be the same ERROR_ACCESS_DENIED for all nine combinations.
TEST(KernelFiles, DirectoryIsRefusedWhateverTheAccess) {
  xrtest::TempDir dir;
  std::string folder = dir.folder("sub");
  // Drops the separator that folder() puts at the end, so the path looks just like that of a file.
  folder.pop_back();
  // A braced list needs a single element type, so the casts bring both constants to the DWORD of
  // RW.
  for (DWORD access : {static_cast<DWORD>(GENERIC_READ), static_cast<DWORD>(GENERIC_WRITE), RW}) {
    for (DWORD creation : {OPEN_EXISTING, OPEN_ALWAYS, CREATE_ALWAYS}) {
      FileHandle h(open_file(folder, access, FILE_SHARE_READ, creation));
      EXPECT_FALSE(h.valid()) << access << " " << creation;
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << access << " " << creation;
    }
  }
  // CREATE_ALWAYS was among the attempts, so this checks that no refusal replaced or removed the
  // folder.
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// A device or a FIFO has no end to read to; it is refused like a directory, also through
// a link that looks like a file.
TEST(KernelFiles, DevicesAndFifosAreRefused) {
  xrtest::TempDir dir;
  const std::string fifo = dir.file("fifo"), link = dir.file("00000001");
  // Nobody ever writes to this FIFO. A plain blocking open for reading would wait for a writer, so
  // an open that does not refuse it early would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", link);
  for (const std::string& path : {std::string("/dev/zero"), std::string("/dev/null"), fifo, link}) {
    for (DWORD creation : {OPEN_EXISTING, OPEN_ALWAYS}) {
      FileHandle h(open_file(path, GENERIC_READ, FILE_SHARE_READ, creation));
      EXPECT_FALSE(h.valid()) << path << " " << creation;
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << path << " " << creation;
    }
  }
}

// The second open must pass in both directions: its access has to be allowed by the first handle's
// share mode, and its own share mode has to allow the access the first handle already has.
struct ShareCase {
  const char* label;
  DWORD first_access, first_share;
  DWORD second_access, second_share;
  bool second_opens;
};

// Test names show the row's label, not its bytes.
void PrintTo(const ShareCase& c, std::ostream* out) { *out << c.label; }

class ShareModes : public testing::TestWithParam<ShareCase> {};

TEST_P(ShareModes, SecondOpenMustFitTheFirst) {
  const ShareCase& c = GetParam();
  xrtest::TempDir dir;
  std::string path = dir.file("f");
  xrtest::write_file(path, "data");
  // Stays open until the test ends, since its access and share mode are what the second open is
  // measured against.
  FileHandle first(open_file(path, c.first_access, c.first_share, OPEN_EXISTING));
  ASSERT_TRUE(first.valid());
  FileHandle second(open_file(path, c.second_access, c.second_share, OPEN_EXISTING));
  EXPECT_EQ(second.valid(), c.second_opens);
  if (!c.second_opens) {
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  }
}

constexpr DWORD R = GENERIC_READ, W = GENERIC_WRITE;
constexpr DWORD SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE;

// With a writer first that shares reading, a reader sharing only SR is refused: its read is
// allowed, but its share mode forbids the write access already held. Adding SW lets it in.
// NoAccessSecond asks for neither reading nor writing, so even a first handle that shares nothing
// does not stand in its way.
INSTANTIATE_TEST_SUITE_P(Kernel, ShareModes,
                         testing::Values(ShareCase{"ReadersSharingRead", R, SR, R, SR, true},
                                         ShareCase{"WriterAfterReadOnlyShare", R, SR, W, SR | SW, false},
                                         ShareCase{"WriterAfterWriteShare", R, SR | SW, W, SR, true},
                                         ShareCase{"ReaderNotSharingWriteWithWriter", W, SR, R, SR, false},
                                         ShareCase{"ReaderSharingWriteWithWriter", W, SR, R, SR | SW, true},
                                         ShareCase{"ExclusiveFirst", R, 0, R, SR | SW, false},
                                         ShareCase{"ExclusiveSecond", R, SR | SW, R, 0, false},
                                         ShareCase{"NoAccessSecond", R, 0, 0, SR, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(KernelFiles, RefusedCreateAlwaysLeavesTheContent) {
  xrtest::TempDir dir;
  std::string path = dir.file("f");
  xrtest::write_file(path, "keep me");
  FileHandle reader(open_file(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
  // CREATE_ALWAYS would empty the file, so the share check has to come before any truncation.
  // Truncating as part of the open and checking afterwards would return the right error with the
  // content already lost.
  FileHandle writer(open_file(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS));
  EXPECT_FALSE(writer.valid());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(xrtest::read_file(path), "keep me");
}

TEST(KernelFiles, ShareModesFollowTheFileNotItsName) {
  xrtest::TempDir dir;
  xrtest::write_file(dir.file("a"), "x");
  // A hard link gives one file two names. Share modes recorded by path would let the open of "b"
  // through although "a" is held with share mode 0.
  std::filesystem::create_hard_link(dir.file("a"), dir.file("b"));
  FileHandle first(open_file(dir.file("a"), GENERIC_READ, 0, OPEN_EXISTING));
  FileHandle second(open_file(dir.file("b"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
  EXPECT_FALSE(second.valid());
  // Closing the exclusive handle must release the file under both names, so the open that just
  // failed now succeeds.
  first.close();
  FileHandle third(open_file(dir.file("b"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
  EXPECT_TRUE(third.valid());
}

TEST(KernelFiles, OpenFileBlocksDeleteAndMoveUnlessSharedForDelete) {
  xrtest::TempDir dir;
  std::string path = dir.file("f");
  xrtest::write_file(path, "x");
  {
    // Shares reading and writing but not deletion, which blocks the move as well as the delete.
    // The inner scope closes this handle before the next block, where it would otherwise still
    // forbid both.
    FileHandle h(open_file(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING));
    EXPECT_FALSE(DeleteFileA(path.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(MoveFileExA(path.c_str(), dir.file("g").c_str(), 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(xrtest::file_exists(path));
  }
  {
    FileHandle h(open_file(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING));
    // The handle is still open here, and the delete below reaches the file by its new name while
    // it is.
    EXPECT_TRUE(MoveFileExA(path.c_str(), dir.file("g").c_str(), 0));
    EXPECT_TRUE(DeleteFileA(dir.file("g").c_str()));
  }
  // Checked after the scope has closed the handle, when nothing holds the file any more.
  EXPECT_FALSE(xrtest::file_exists(dir.file("g")));
}

TEST(KernelFiles, ReadsToTheEndThenReportsZeroBytes) {
  xrtest::TempDir dir;
  std::string path = dir.file("f");
  FileHandle h(open_file(path, RW, 0, CREATE_NEW));
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h.get(), "hello", 5, &n, nullptr));
  EXPECT_EQ(n, 5u);
  // The write left the position at 5; without going back to 0 the read would start at the end.
  EXPECT_EQ(SetFilePointer(h.get(), 0, nullptr, FILE_BEGIN), 0u);
  char buffer[16] = {};
  // Asks for 16 bytes and gets 5: a short read is a success, and only the count tells how much of
  // the buffer is filled.
  EXPECT_TRUE(ReadFile(h.get(), buffer, sizeof buffer, &n, nullptr));
  EXPECT_EQ(n, 5u);
  EXPECT_EQ(std::string(buffer, n), "hello");
  // A wrong starting value, so the 0 below must come from ReadFile itself. The 7 in high serves
  // the same purpose for GetFileSize.
  n = 99;
  EXPECT_TRUE(ReadFile(h.get(), buffer, sizeof buffer, &n, nullptr));
  EXPECT_EQ(n, 0u);
  DWORD high = 7;
  EXPECT_EQ(GetFileSize(h.get(), &high), 5u);
  EXPECT_EQ(high, 0u);
}

TEST(KernelFiles, AccessIsCheckedPerHandle) {
  xrtest::TempDir dir;
  std::string path = dir.file("f");
  xrtest::write_file(path, "abc");
  char buffer[4];
  DWORD n = 0;
  // Both handles are open together, so each must share what the other one asks for; otherwise the
  // second open would fail and its access would not be tested.
  FileHandle reader(open_file(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING));
  EXPECT_FALSE(WriteFile(reader.get(), "x", 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // Flushing counts as writing: the reader is refused, while the writer below succeeds without
  // having written anything.
  EXPECT_FALSE(FlushFileBuffers(reader.get()));
  FileHandle writer(open_file(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING));
  EXPECT_FALSE(ReadFile(writer.get(), buffer, sizeof buffer, &n, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(FlushFileBuffers(writer.get()));
  EXPECT_EQ(xrtest::read_file(path), "abc");
}

TEST(KernelFiles, SetFilePointerMovesFromEachOrigin) {
  xrtest::TempDir dir;
  FileHandle h(open_file(dir.file("f"), RW, 0, CREATE_NEW));
  DWORD n = 0;
  WriteFile(h.get(), "0123456789", 10, &n, nullptr);
  // The file holds 10 bytes, so 3 back from the end is 7, and 2 back from there is 5. Reading one
  // byte then gives '5' and moves the position to 6.
  EXPECT_EQ(SetFilePointer(h.get(), -3, nullptr, FILE_END), 7u);
  EXPECT_EQ(SetFilePointer(h.get(), -2, nullptr, FILE_CURRENT), 5u);
  char c = 0;
  ReadFile(h.get(), &c, 1, &n, nullptr);
  EXPECT_EQ(c, '5');
  // 6 - 20 is -14, before the start of the file, so the move is refused and the position stays at
  // 6.
  EXPECT_EQ(SetFilePointer(h.get(), -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  EXPECT_EQ(SetFilePointer(h.get(), 0, nullptr, FILE_CURRENT), 6u) << "a refused move leaves the position";
  // 7 is none of the three origins FILE_BEGIN, FILE_CURRENT and FILE_END.
  EXPECT_EQ(SetFilePointer(h.get(), 0, nullptr, 7), INVALID_SET_FILE_POINTER);
}

TEST(KernelFiles, SizesAndPositionsBeyondFourGigabytesUseTheHighPart) {
  xrtest::TempDir dir;
  FileHandle h(open_file(dir.file("sparse"), RW, 0, CREATE_NEW));
  // The high part goes in and comes out through the same variable. High 1 and low 16 mean
  // 4294967296 + 16 = 4294967312.
  LONG high = 1;
  EXPECT_EQ(SetFilePointer(h.get(), 16, &high, FILE_BEGIN), 16u);
  EXPECT_EQ(high, 1);
  DWORD n = 0;
  // One byte written there makes the size 4294967313, that is high 1 and low 17. The seek itself
  // writes nothing, so the gap before the byte needs no four gigabytes of data.
  ASSERT_TRUE(WriteFile(h.get(), "x", 1, &n, nullptr));
  DWORD size_high = 0;
  EXPECT_EQ(GetFileSize(h.get(), &size_high), 17u);
  EXPECT_EQ(size_high, 1u);
}

TEST(KernelFiles, CloseHandleTakesOnlyOpenFiles) {
  xrtest::TempDir dir;
  xrtest::write_file(dir.file("f"), "x");
  // A raw HANDLE, because the test needs the old value after closing; FileHandle forgets it in
  // close().
  HANDLE h = open_file(dir.file("f"), GENERIC_READ, 0, OPEN_EXISTING);
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
  EXPECT_FALSE(CloseHandle(nullptr));
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(dir.file("*").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  // A search handle has the same type but belongs to FindClose. The refusal must leave the search
  // intact, which the successful FindClose shows.
  EXPECT_FALSE(CloseHandle(find));
  EXPECT_TRUE(FindClose(find));
  char c;
  DWORD n;
  EXPECT_FALSE(ReadFile(h, &c, 1, &n, nullptr)) << "a closed handle reads nothing";
}

// Handles must not leak into programs the process starts.
TEST(KernelFiles, DescriptorsCloseOnExec) {
  xrtest::TempDir dir;
  std::string path = dir.file("cloexec-probe");
  FileHandle h(open_file(path, GENERIC_WRITE, 0, CREATE_NEW));
  // The links in /proc/self/fd show resolved paths, so a temporary folder reached through a
  // symbolic link would never match the path as given.
  std::string canonical = std::filesystem::canonical(path).string();
  bool seen = false;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    // With an error code, an entry that cannot be read gives an empty path and is skipped instead
    // of throwing.
    std::error_code ec;
    if (std::filesystem::read_symlink(entry.path(), ec).string() != canonical) continue;
    int fd = std::stoi(entry.path().filename().string());
    EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
    seen = true;
  }
  // Without this the test would pass when no descriptor matched and the flag was never checked.
  EXPECT_TRUE(seen);
}

}  // namespace
