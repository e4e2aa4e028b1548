// Injected write faults as WriteFile meets them: a failing Nth write, a short Nth write,
// a disk that fills up, and the count of writes; and the steps of the file calls at which
// the process ends, an action runs or a step fails.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/testing.h"
#include "platform/win32.h"
#include "support/child_process.h"
#include "support/fixtures.h"
#include "tests/platform/kernel_helpers.h"

namespace {

namespace testing_api = platform::testing;

class KernelWriteFaults : public testing::Test {
 protected:
  void SetUp() override {
    testing_api::clear_write_faults();
    file = std::make_unique<xrtest::FileHandle>(xrtest::open_file(dir.file("f"), GENERIC_WRITE, 0, CREATE_NEW));
    ASSERT_TRUE(file->valid());
  }
  void TearDown() override { testing_api::clear_write_faults(); }

  // Writes `text` and reports the result, the count and the last error.
  struct Outcome {
    BOOL ok;
    DWORD written;
    DWORD error;
  };
  Outcome write(const std::string& text) {
    DWORD n = 12345;
    SetLastError(0);
    BOOL ok = WriteFile(file->get(), text.data(), static_cast<DWORD>(text.size()), &n, nullptr);
    return {ok, n, GetLastError()};
  }
  std::string content() {
    file->close();
    return xrtest::read_file(dir.file("f"));
  }

  xrtest::TempDir dir;
  std::unique_ptr<xrtest::FileHandle> file;
};

TEST_F(KernelWriteFaults, TheNthWriteFailsAndWritesNothing) {
  testing_api::fail_write(2);
  Outcome first = write("one");
  Outcome second = write("two");
  Outcome third = write("three");
  EXPECT_TRUE(first.ok);
  EXPECT_FALSE(second.ok);
  EXPECT_EQ(second.written, 0u);
  EXPECT_EQ(second.error, static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_TRUE(third.ok);
  EXPECT_EQ(content(), "onethree");
}

TEST_F(KernelWriteFaults, AShortWriteStoresAndReportsLess) {
  testing_api::short_write(1, 2);
  Outcome o = write("abcdef");
  EXPECT_TRUE(o.ok);
  EXPECT_EQ(o.written, 2u);
  EXPECT_TRUE(write("XY").ok);
  EXPECT_EQ(content(), "abXY");
}

TEST_F(KernelWriteFaults, AFullDiskStopsEveryWriteAtTheLimit) {
  testing_api::fail_writes_after(5);
  Outcome fits = write("abc");
  Outcome crosses = write("defg");
  Outcome after = write("h");
  EXPECT_TRUE(fits.ok);
  EXPECT_FALSE(crosses.ok);
  EXPECT_EQ(crosses.written, 2u);
  EXPECT_EQ(crosses.error, static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_FALSE(after.ok);
  EXPECT_EQ(after.written, 0u);
  EXPECT_EQ(content(), "abcde");
}

TEST_F(KernelWriteFaults, CountsWritesSinceTheLastClear) {
  write("a");
  write("");
  EXPECT_EQ(testing_api::write_count(), 2);
  testing_api::fail_write(1);
  testing_api::clear_write_faults();
  EXPECT_EQ(testing_api::write_count(), 0);
  EXPECT_TRUE(write("b").ok) << "clearing drops planned faults";
  EXPECT_EQ(content(), "ab");
}

// The steps of the file calls: the process ends at the step asked for (before it, or
// halfway through a write), an action runs before a step, a step fails without happening.
class KernelFileSteps : public testing::Test {
 protected:
  void SetUp() override { testing_api::clear_write_faults(); }
  void TearDown() override { testing_api::clear_write_faults(); }
  xrtest::TempDir dir;
  std::string a = dir.file("a"), b = dir.file("b");

  // Writes "one", "two", flushes, renames a to b, deletes b: five steps.
  bool steps() {
    xrtest::FileHandle f(xrtest::open_file(a, GENERIC_WRITE, 0, CREATE_NEW));
    DWORD n = 0;
    bool ok = WriteFile(f.get(), "one", 3, &n, nullptr) && WriteFile(f.get(), "two", 3, &n, nullptr) &&
              FlushFileBuffers(f.get());
    f.close();
    return ok && MoveFileExA(a.c_str(), b.c_str(), 0) && DeleteFileA(b.c_str());
  }
};

TEST_F(KernelFileSteps, TheProcessEndsAtTheStepAskedFor) {
  struct Row {
    int step;
    bool halfway;
    const char* a;  // the file's content afterwards; "-": missing
    const char* b;
  } rows[] = {{1, false, "", "-"},   {2, false, "one", "-"}, {2, true, "onet", "-"}, {3, false, "onetwo", "-"},
              {4, false, "onetwo", "-"}, {5, false, "-", "onetwo"}, {5, true, "-", "onetwo"}};
  for (const Row& row : rows) {
    std::filesystem::remove(a);
    std::filesystem::remove(b);
    xrtest::ChildEnd end = xrtest::run_in_child([&] {
      testing_api::clear_write_faults();
      testing_api::end_process_at_step(row.step, row.halfway);
      return steps();
    });
    EXPECT_EQ(end, xrtest::ChildEnd::killed) << row.step;
    EXPECT_EQ(xrtest::file_exists(a) ? xrtest::read_file(a) : "-", row.a) << row.step << " " << row.halfway;
    EXPECT_EQ(xrtest::file_exists(b) ? xrtest::read_file(b) : "-", row.b) << row.step << " " << row.halfway;
  }
  std::filesystem::remove(b);
  EXPECT_EQ(xrtest::run_in_child([&] {
              testing_api::clear_write_faults();
              testing_api::end_process_at_step(6);
              return steps() && testing_api::file_step_count() == 5;
            }),
            xrtest::ChildEnd::finished);
}

TEST_F(KernelFileSteps, AnActionRunsBeforeTheStepAndAFailedStepChangesNothing) {
  std::string seen;
  testing_api::on_file_step(testing_api::FileStep::rename, 1, [&] { seen = xrtest::read_file(a); });
  testing_api::fail_file_step(testing_api::FileStep::remove, 1, ERROR_ACCESS_DENIED);
  EXPECT_FALSE(steps());
  EXPECT_EQ(seen, "onetwo") << "flushed and not yet renamed";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(xrtest::read_file(b), "onetwo") << "the failed deletion left it";
  EXPECT_EQ(testing_api::file_step_count(), 5);
}

}  // namespace
