// Running a piece of a test in a forked child, so that it can die as a crash would (the
// fault injection ends it by SIGKILL) while the test looks at the disk afterwards.
#pragma once

#include <functional>

namespace xrtest {

enum class ChildEnd { finished, killed, failed };

// Forks; the child runs `work` and exits with 0 (1 when `work` answers false). The parent
// waits: finished when the child returned true, killed when SIGKILL ended it, failed
// otherwise (another signal, an answer of false, a fork that failed).
ChildEnd run_in_child(const std::function<bool()>& work);
// The same in two steps, for children that run side by side: start_child forks and
// returns the child's process id (-1 when the fork failed), wait_child waits for it.
int start_child(const std::function<bool()>& work);
ChildEnd wait_child(int child);

}  // namespace xrtest
