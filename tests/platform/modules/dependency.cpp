// A library with a DllMain of its own that another test module links: loading that
// module must not call this DllMain.
#include "module_log.h"

extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  module_log_add("dependency", reason, instance, nullptr);
  return TRUE;
}

extern "C" int xrtest_dependency_value() { return 7; }
