// Pieces of a test run as another user, in a forked child: the tests run as root, for
// whom rights are no hindrance, so a right is tried for real by a process that is not.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace xrtest {

constexpr unsigned OtherUser = 65534;   // "nobody": the user the pieces run as
constexpr unsigned OtherGroup = 65534;  // "nogroup"
constexpr unsigned SecondOwner = 4321;  // owns the files the other user did not make
constexpr unsigned SharedGroup = 4322;  // a group the other user may be given

// True when this process may become another user (it runs as root).
bool can_become_other_user();
// Runs `work` in a child as OtherUser:OtherGroup, with `groups` as its only supplementary
// groups; finished, killed or failed as run_in_child.
ChildEnd run_as_other_user(const std::function<bool()>& work, const std::vector<unsigned>& groups = {});
// Gives `path` to `uid`:`gid` with the permission bits `mode`; false when that fails.
bool give(const std::string& path, unsigned uid, unsigned gid, unsigned mode);

}  // namespace xrtest
