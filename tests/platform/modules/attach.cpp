// A test module whose DllMain accepts, and one export.
#include "module_log.h"

extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  module_log_add("attach", reason, instance, GetModuleHandleA("libxrtest_attach.so"));
  return TRUE;
}

extern "C" int xrtest_answer() { return 42; }
