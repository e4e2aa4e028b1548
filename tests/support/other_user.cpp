// run_as_other_user: fork, drop the groups and then the ids for good, run.
#include "support/other_user.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace xrtest {

// Gives up root inside a forked child, so the test process keeps its own ids; files are handed
// over beforehand with give().
bool can_become_other_user() { return ::geteuid() == 0; }

ChildEnd run_as_other_user(const std::function<bool()>& work, const std::vector<unsigned>& groups) {
  return run_in_child([&] {
    std::vector<gid_t> ids(groups.begin(), groups.end());
    // The user id goes last: without root the groups could no longer be changed.
    if (::setgroups(ids.size(), ids.data()) != 0 || ::setresgid(OtherGroup, OtherGroup, OtherGroup) != 0 ||
        ::setresuid(OtherUser, OtherUser, OtherUser) != 0)
      return false;
    return work();
  });
}

bool give(const std::string& path, unsigned uid, unsigned gid, unsigned mode) {
  // The owner is changed first because chown may clear the set-id bits.
  return ::lchown(path.c_str(), uid, gid) == 0 && ::chmod(path.c_str(), mode) == 0;
}

}  // namespace xrtest
