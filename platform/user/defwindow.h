// Default processing: tests watch which messages reach DefWindowProcA.
#pragma once

#include <functional>

#include "platform/win32.h"

namespace platform::user {

using DefaultHook = std::function<void(HWND, UINT)>;
void set_default_hook(DefaultHook hook);

}  // namespace platform::user
