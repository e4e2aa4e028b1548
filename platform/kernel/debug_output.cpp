// OutputDebugStringA: the platform hands the text to a debugger; here it goes to standard
// error as one line with the program's name in front, so that a user who starts the
// program from a terminal reads why something was left undone.
#include <errno.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "platform/win32.h"

namespace {

// A standard error that is a pipe nobody reads any more (the program's output piped into
// a pager that has quit) must not end the program: SIGPIPE is held back during the write,
// and one that the write raised is taken off again.
void write_without_broken_pipe(std::string_view line) {
  sigset_t pipe_only, old;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_only, &old);
  sigset_t pending;
  sigpending(&pending);
  bool was_pending = sigismember(&pending, SIGPIPE);
  size_t done = 0;
  bool broken = false;
  while (done < line.size()) {
    ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    broken = n < 0 && errno == EPIPE;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  if (broken && !was_pending) {
    const timespec none{};
    sigtimedwait(&pipe_only, nullptr, &none);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace

extern "C" void WINAPI OutputDebugStringA(LPCSTR text) {
  std::string_view body = text ? text : "";
  std::string line = program_invocation_short_name;
  line += ": ";
  line += body;
  if (body.empty() || body.back() != '\n') line += '\n';
  // The whole line in one write, so that lines of two processes sharing a terminal do
  // not interleave; a full or closed standard error loses the line, as a debugger that is
  // not there would.
  DWORD error = GetLastError();
  write_without_broken_pipe(line);
  SetLastError(error);
}
