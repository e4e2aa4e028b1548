// run_in_child: fork, run, _exit, waitpid. The child leaves by _exit so that nothing of the
// parent's (GoogleTest's output, the sanitizers' leak check) runs twice.
#include "support/child_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace xrtest {

int start_child(const std::function<bool()>& work) {
  pid_t child = ::fork();
  if (child == 0) ::_exit(work() ? 0 : 1);
  return child;
}

ChildEnd run_in_child(const std::function<bool()>& work) { return wait_child(start_child(work)); }

ChildEnd wait_child(int child) {
  if (child < 0) return ChildEnd::failed;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return ChildEnd::failed;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return ChildEnd::killed;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ChildEnd::finished;
  return ChildEnd::failed;
}

}  // namespace xrtest
