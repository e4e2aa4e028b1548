// Injected write faults as WriteFile meets them: a failing Nth write, a short Nth write,
// a disk that fills up, and the count of writes.
#include <string>

#include <gtest/gtest.h>

#include "platform/testing.h"
#include "platform/win32.h"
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

}  // namespace
