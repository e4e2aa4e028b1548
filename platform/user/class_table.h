// The class table's internal face for window creation and the test reset.
#pragma once

#include "user/window.h"

namespace platform::user {

WindowClass* find_class(LPCSTR name, HINSTANCE instance);
void ensure_system_classes();
void forget_application_classes();

}  // namespace platform::user
