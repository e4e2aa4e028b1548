// Window classes: the class record every window points to, and the class table's
// internal face for window creation and the test reset.
#pragma once

#include <string>

#include "platform/win32.h"

namespace platform::user {

struct WindowClass {
  std::string name;
  HINSTANCE instance = nullptr;
  bool system = false;  // the layer's own controls: found for every instance
  UINT style = 0;
  WNDPROC proc = nullptr;
  int class_extra = 0;
  int window_extra = 0;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  int windows = 0;  // live windows of the class; a class in use cannot be unregistered
};

WindowClass* find_class(LPCSTR name, HINSTANCE instance);
void ensure_system_classes();
void forget_application_classes();

}  // namespace platform::user
