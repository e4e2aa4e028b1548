// A test module whose DllMain refuses to start.
#include "module_log.h"

extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  module_log_add("refuse", reason, instance, GetModuleHandleA("libxrtest_refuse.so"));
  return reason != DLL_PROCESS_ATTACH;
}
