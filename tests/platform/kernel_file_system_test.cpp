// Calls on names: deleting, renaming, attributes, creating and removing folders.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/win32.h"
#include "support/fixtures.h"

namespace {

TEST(KernelFileSystem, DeleteFileRefusesFoldersAndReportsWhatIsMissing) {
  xrtest::TempDir dir;
  std::string folder = dir.folder("sub");
  // Drops the separator that ends the returned path, so the call gets the folder's plain name.
  folder.pop_back();
  struct Row {
    std::string path;
    // A missing last part and a missing folder on the way are told apart: "missing" gives
    // ERROR_FILE_NOT_FOUND, "nowhere/missing" gives ERROR_PATH_NOT_FOUND. An empty name counts as
    // a missing path.
    DWORD error;
  } rows[] = {
      {folder, ERROR_ACCESS_DENIED},
      {dir.file("missing"), ERROR_FILE_NOT_FOUND},
      {dir.file("nowhere/missing"), ERROR_PATH_NOT_FOUND},
      {"", ERROR_PATH_NOT_FOUND},
  };
  for (const Row& row : rows) {
    EXPECT_FALSE(DeleteFileA(row.path.c_str())) << row.path;
    EXPECT_EQ(GetLastError(), row.error) << row.path;
  }
  // The refused deletion must have left the folder in place.
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  xrtest::write_file(dir.file("f"), "x");
  EXPECT_TRUE(DeleteFileA(dir.file("f").c_str()));
  EXPECT_FALSE(xrtest::file_exists(dir.file("f")));
}

TEST(KernelFileSystem, MoveKeepsAnExistingTargetUnlessAskedToReplaceIt) {
  xrtest::TempDir dir;
  std::string a = dir.file("a"), b = dir.file("b");
  xrtest::write_file(a, "new");
  xrtest::write_file(b, "old");
  // POSIX rename() replaces an existing file without asking, so the refusal without flags has to
  // come from the call itself. Both contents are checked afterwards, as a refused move may change
  // neither side.
  EXPECT_FALSE(MoveFileExA(a.c_str(), b.c_str(), 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(xrtest::read_file(a), "new");
  EXPECT_EQ(xrtest::read_file(b), "old");
  EXPECT_TRUE(MoveFileExA(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  EXPECT_FALSE(xrtest::file_exists(a));
  EXPECT_EQ(xrtest::read_file(b), "new");
}

TEST(KernelFileSystem, MoveReportsMissingSourceAndFolder) {
  xrtest::TempDir dir;
  EXPECT_FALSE(MoveFileExA(dir.file("missing").c_str(), dir.file("b").c_str(), 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  xrtest::write_file(dir.file("a"), "x");
  // Here the source exists and the target's folder does not, which changes the error from file to
  // path. The source must survive the failure.
  EXPECT_FALSE(MoveFileExA(dir.file("a").c_str(), dir.file("nowhere/b").c_str(), 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_TRUE(xrtest::file_exists(dir.file("a")));
  dir.folder("target");
  // Even MOVEFILE_REPLACE_EXISTING covers files only.
  EXPECT_FALSE(MoveFileExA(dir.file("a").c_str(), dir.file("target").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << "a folder is not replaced by a file";
}

TEST(KernelFileSystem, AttributesTellFoldersFilesAndReadOnlyFiles) {
  xrtest::TempDir dir;
  std::string folder = dir.folder("sub");
  xrtest::write_file(dir.file("plain"), "x");
  xrtest::write_file(dir.file("locked"), "x");
  ::chmod(dir.file("locked").c_str(), 0444);
  EXPECT_EQ(GetFileAttributesA(folder.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(GetFileAttributesA(dir.file("plain").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
  // Mode 0444 has no write bit, which shows as READONLY. NORMAL stays set beside it, so code that
  // compares with NORMAL alone would miss such a file.
  EXPECT_EQ(GetFileAttributesA(dir.file("locked").c_str()),
            static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_READONLY));
  // The return value only says that the call failed; the reason is in the last error.
  EXPECT_EQ(GetFileAttributesA(dir.file("missing").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetFileAttributesA(dir.file("nowhere/missing").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

// Without security attributes a folder gets the umask's mode; with any, the owner's alone.
TEST(KernelFileSystem, AFolderWithSecurityAttributesIsTheOwnersAlone) {
  xrtest::TempDir dir;
  // The mask belongs to the whole process. It is set to a known value so that the modes below can
  // be foretold, and put back before the first ASSERT, which could leave the test early.
  mode_t old = ::umask(022);
  // The descriptor is null: passing the structure at all is what makes the folder private.
  SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
  EXPECT_TRUE(CreateDirectoryA(dir.file("open").c_str(), nullptr));
  EXPECT_TRUE(CreateDirectoryA(dir.file("private").c_str(), &security));
  ::umask(old);
  struct stat st{};
  ASSERT_EQ(::stat(dir.file("open").c_str(), &st), 0);
  // 0777 without the mask's 022 leaves 0755; the & drops the file type bits from st_mode.
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  ASSERT_EQ(::stat(dir.file("private").c_str(), &st), 0);
  // The mask alone would have left 0755, so 0700 shows that the call narrowed the mode itself.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(KernelFileSystem, FoldersAreCreatedOnceAndRemovedWhenEmpty) {
  xrtest::TempDir dir;
  std::string folder = dir.file("new");
  EXPECT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryA(folder.c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // Only the last folder of a path is created, so a missing parent is an error.
  EXPECT_FALSE(CreateDirectoryA(dir.file("nowhere/new").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  xrtest::write_file(folder + "/f", "x");
  EXPECT_FALSE(RemoveDirectoryA(folder.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  // A file's name gives ERROR_DIRECTORY, the counterpart of DeleteFileA refusing a folder, and the
  // file stays: the deletion below still finds it.
  EXPECT_FALSE(RemoveDirectoryA((folder + "/f").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
  // The file has to go first; the same removal that failed above then succeeds.
  EXPECT_TRUE(DeleteFileA((folder + "/f").c_str()));
  EXPECT_TRUE(RemoveDirectoryA(folder.c_str()));
  EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
