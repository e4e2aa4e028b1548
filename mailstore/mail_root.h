// The mail root: the directory that holds one sub-directory per mail folder, named by the
// host's mail settings and resolved against the host's base directory; and a mail
// folder's path under it.
#pragma once

#include <cstddef>
#include <string_view>

#include "common/common.h"

// The resolved mail root with a closing separator (cut at 255 characters).
Str255 MailRoot(const HostRecord* host);
// The mail folder's path in the field (of `size` bytes): the mail root, the folder's name
// and a separator. FALSE when it does not fit.
BOOL SetMailFolderPath(CHAR* field, size_t size, const HostRecord* host, std::string_view name);
