// The layer's item identifier lists: one item holding a NUL-terminated path.
#pragma once

#include <string>
#include <string_view>

#include "platform/win32.h"

namespace platform::shell {

// A list for any path, there or not (a deleted file's notification names it too); none
// when memory runs out.
PIDLIST_ABSOLUTE item_list_for(std::string_view path);
// The path a list of ours holds; empty for none.
std::string path_of(PCIDLIST_ABSOLUTE pidl);

}  // namespace platform::shell
