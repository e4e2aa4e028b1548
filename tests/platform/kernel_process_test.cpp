// CreateProcessA and its companions: the words a program receives from a command line,
// its standard handles, its exit status, a time limit, and the errors of a start that
// cannot be made.
#include <gtest/gtest.h>

#include <string>

#include "kernel_helpers.h"
#include "platform/win32.h"
#include "support/fixtures.h"

namespace {

using xrtest::FileHandle;

// Starts small programs through CreateProcessA and compares what they print, how they exit and
// which error a failed start leaves. Most tests go through one helper, which gives the child files
// in a temporary folder as its standard handles, waits for its end and only then reads the output.
// The tests of the null device and of time limits start their child directly, because they need a
// start without standard handles or a child that is still running.
struct ChildRun {
  BOOL started = FALSE;
  DWORD error = 0;
  DWORD exit_code = 0;
  std::string output;
};

// Runs `command` with its output (and errors) into a file and `input` as its input.
ChildRun run(const std::string& command, const std::string& input = "", const char* folder = nullptr,
        const char* environment = nullptr) {
  xrtest::TempDir dir;
  xrtest::write_file(dir.file("in"), input);
  FileHandle in(xrtest::open_file(dir.file("in"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
  FileHandle out(xrtest::open_file(dir.file("out"), GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS));
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in.get();
  startup.hStdOutput = out.get();
  startup.hStdError = out.get();
  PROCESS_INFORMATION info{};
  // CreateProcessA takes the command line as a writable buffer, hence the copy.
  std::string line = command;
  ChildRun r;
  r.started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0,
                             const_cast<char*>(environment), folder, &startup, &info);
  if (!r.started) {
    // Taken before returning, since closing the files and removing the folder on the way out could
    // change the last error.
    r.error = GetLastError();
    return r;
  }
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0) << command;
  EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &r.exit_code));
  EXPECT_TRUE(CloseHandle(info.hProcess));
  out.close();
  r.output = xrtest::read_file(dir.file("out"));
  return r;
}

TEST(KernelProcess, CommandLinesAreSplitAsTheRunTimeSplitsThem) {
  // Backslashes count only in front of a quote, where each pair gives one and an odd one left over
  // makes the quote literal: three and a quote give one backslash and a quote.
  struct Row {
    const char* label;
    const char* arguments;
    const char* words;
  } rows[] = {
      {"blanks and tabs", "a  b\tc", "[a][b][c]"},
      {"quotes group", "\"b c\" d", "[b c][d]"},
      {"quote inside a word", "x\"y z\"w", "[xy zw]"},
      {"two backslashes before a quote", "a\\\\\"b c\"", "[a\\b c]"},
      {"three backslashes before a quote", "a\\\\\\\"b", "[a\\\"b]"},
      {"backslashes elsewhere", "C:\\x\\\\y", "[C:\\x\\\\y]"},
      {"doubled quote inside a group", "\"a\"\"b\"", "[a\"b]"},
      {"empty group", "\"\" z", "[][z]"},
      {"no shell", "$HOME '*' ;", "[$HOME]['*'][;]"},
  };
  for (const Row& row : rows) {
    // printf repeats its format for each argument, so every word received appears in its own
    // brackets, and an empty one as [].
    ChildRun r = run(std::string("printf [%s] ") + row.arguments);
    ASSERT_TRUE(r.started) << row.label;
    EXPECT_EQ(r.output, row.words) << row.label;
  }
}

TEST(KernelProcess, TheProgramWordIsTakenLiterallyAndLookedUpInPath) {
  ChildRun quoted = run("\"/bin/echo\" one");
  EXPECT_EQ(quoted.output, "one\n");
  ChildRun searched = run("echo two");
  EXPECT_EQ(searched.output, "two\n");
}

TEST(KernelProcess, InputAndExitStatus) {
  ChildRun cat = run("cat", "line 1\nline 2\n");
  EXPECT_EQ(cat.output, "line 1\nline 2\n");
  EXPECT_EQ(cat.exit_code, 0u);
  EXPECT_EQ(run("sh -c \"exit 3\"").exit_code, 3u);
  // No shell stands between, so $$ reaches sh unexpanded and sh signals itself; SIGTERM is 15,
  // giving 143.
  EXPECT_EQ(run("sh -c \"kill -TERM $$\"").exit_code, 128u + 15u) << "ended by a signal";
}

TEST(KernelProcess, FolderAndEnvironment) {
  xrtest::TempDir dir;
  std::string folder = dir.path().substr(0, dir.path().size() - 1);  // without its closing "/"
  EXPECT_EQ(run("pwd", "", folder.c_str()).output, folder + "\n");
  // Each entry ends with a NUL, and the literal's own final NUL ends the block. The output shows
  // that nothing is inherited beside these two.
  const char block[] = "ONE=1\0TWO=zwei\0";
  EXPECT_EQ(run("env", "", nullptr, block).output, "ONE=1\nTWO=zwei\n");
}

// Only the three standard handles reach the child; one not given is the null device.
TEST(KernelProcess, NoOtherHandleReachesTheChild) {
  xrtest::TempDir dir;
  // Has to stay open while the child runs, as its descriptor is the one that would show up as
  // another line.
  FileHandle extra(xrtest::open_file(dir.file("x"), GENERIC_WRITE, 0, CREATE_ALWAYS));
  // A simple command, not a pipeline: the shell holds a pipeline's own pipe for a moment.
  ChildRun r = run("sh -c \"ls /proc/$$/fd\"");
  EXPECT_EQ(r.output, "0\n1\n2\n");

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // read meets the end of input at once and fails, but the semicolon lets echo run; only a failing
  // write gives 9.
  char line[] = "sh -c \"read x; echo $x > /proc/self/fd/1 || exit 9\"";
  ASSERT_TRUE(CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
  ASSERT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
  // Starts at neither 0 nor 9, so a call that stores nothing cannot pass for success.
  DWORD code = 99;
  GetExitCodeProcess(info.hProcess, &code);
  EXPECT_EQ(code, 0u) << "reading and writing the null device succeeds";
  CloseHandle(info.hProcess);
}

TEST(KernelProcess, ProgramsThatCannotStart) {
  xrtest::TempDir dir;
  xrtest::write_file(dir.file("plain"), "not a program");
  struct Row {
    std::string line;
    DWORD error;
  } rows[] = {{dir.file("missing") + " -t", ERROR_FILE_NOT_FOUND},
              {"no-such-program-here -t", ERROR_FILE_NOT_FOUND},
              {dir.file("plain"), ERROR_ACCESS_DENIED},
              {"   ", ERROR_FILE_NOT_FOUND}};
  for (const Row& row : rows) {
    ChildRun r = run(row.line);
    EXPECT_FALSE(r.started) << row.line;
    EXPECT_EQ(r.error, row.error) << row.line;
  }
}

TEST(KernelProcess, WaitingWithALimitAndTerminating) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  char line[] = "sleep 30";
  ASSERT_TRUE(CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
  EXPECT_EQ(info.hThread, nullptr);
  EXPECT_NE(info.dwProcessId, 0u);
  // The limit of 50 ms passes long before the 30 seconds are over, and giving up the wait leaves
  // the child running, as the next exit code shows.
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 50), WAIT_TIMEOUT);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  ASSERT_TRUE(TerminateProcess(info.hProcess, 42));
  EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
  ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_FALSE(TerminateProcess(info.hProcess, 1)) << "an ended process";
  EXPECT_TRUE(CloseHandle(info.hProcess));
  // The variable still holds the closed handle's value, which must now be refused.
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
