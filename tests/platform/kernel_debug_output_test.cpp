// OutputDebugStringA: each text becomes one line of standard error behind the program's
// name, whole however long, with one line end.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/win32.h"
#include "support/child_process.h"
#include "support/fixtures.h"

namespace {

// Standard error redirected into a file for as long as the object lives.
class CapturedStandardError {
 public:
  explicit CapturedStandardError(const std::string& path) : m_path(path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    m_saved = ::dup(STDERR_FILENO);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
  }
  ~CapturedStandardError() { restore(); }
  std::string text() {
    restore();
    return xrtest::read_file(m_path);
  }

 private:
  void restore() {
    if (m_saved < 0) return;
    ::dup2(m_saved, STDERR_FILENO);
    ::close(m_saved);
    m_saved = -1;
  }
  std::string m_path;
  int m_saved = -1;
};

TEST(KernelDebugOutput, EachTextIsOneLineOfStandardErrorBehindTheProgramsName) {
  const std::string name = program_invocation_short_name;
  const std::string longText(20000, 'w');
  struct Row {
    const char* label;
    const char* text;
    std::string expected;
  } rows[] = {
      {"a text", "copy refused: no right", name + ": copy refused: no right\n"},
      {"a text with its own line end", "marked later\n", name + ": marked later\n"},
      {"an empty text", "", name + ": \n"},
      {"no text", nullptr, name + ": \n"},
      {"a long text, whole", longText.c_str(), name + ": " + longText + "\n"},
  };
  xrtest::TempDir dir;
  for (const Row& row : rows) {
    CapturedStandardError captured(dir.file("stderr"));
    OutputDebugStringA(row.text);
    EXPECT_EQ(captured.text(), row.expected) << row.label;
  }
}

// xr-host's output piped into a pager that has quit: the line is lost, the program lives.
TEST(KernelDebugOutput, AStandardErrorNobodyReadsDoesNotEndTheProgram) {
  xrtest::ChildEnd end = xrtest::run_in_child([] {
    int ends[2];
    if (::pipe(ends) != 0) return false;
    ::close(ends[0]);
    ::dup2(ends[1], STDERR_FILENO);
    SetLastError(ERROR_LOCK_VIOLATION);
    OutputDebugStringA("nobody reads this");
    OutputDebugStringA("nor this");
    return GetLastError() == ERROR_LOCK_VIOLATION;
  });
  EXPECT_EQ(end, xrtest::ChildEnd::finished) << "ended by SIGPIPE, or the last error changed";
}

}  // namespace
