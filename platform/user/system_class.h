// The layer's own window classes: each control file registers its class descriptor at
// start-up, and the classes are there for every instance.
#pragma once

#include "platform/win32.h"

namespace platform::user {

struct SystemClass {
  const char* name;
  UINT style;
  WNDPROC proc;
  int window_extra;
  LPCSTR cursor;   // IDC_ value
  int background;  // COLOR_ index + 1, or 0
};
void add_system_class(const SystemClass& descriptor);

}  // namespace platform::user
