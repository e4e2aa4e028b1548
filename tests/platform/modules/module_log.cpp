// The log of DllMain calls of the test modules.
#include "module_log.h"

std::vector<ModuleEvent>& module_log() {
  static std::vector<ModuleEvent> events;
  return events;
}

extern "C" void module_log_add(const char* module, DWORD reason, HINSTANCE instance, HINSTANCE found_by_name) {
  module_log().push_back({module, reason, instance, found_by_name});
}
