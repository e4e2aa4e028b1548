// The mail root: the directory that holds one sub-directory per mail folder, named by the
// host's mail settings and resolved against the host's base directory.
#pragma once

#include "common/common.h"

// The resolved mail root with a closing separator (cut at 255 characters).
Str255 MailRoot(const HostRecord* host);
