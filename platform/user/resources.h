// Module resources: the tables a module registers for its instance, found by kind and
// name (a text without regard to case, or a small integer).
#pragma once

#include "platform/win32.h"

namespace platform::user {

const RESOURCEENTRYA* find_resource(HINSTANCE instance, RESOURCEKIND kind, LPCSTR name);

}  // namespace platform::user
