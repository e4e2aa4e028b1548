// What the test modules' DllMain functions saw, kept outside the modules.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

struct ModuleEvent {
  std::string module;
  DWORD reason;
  HINSTANCE instance;      // the instance DllMain was given
  HINSTANCE found_by_name; // what GetModuleHandleA of the module's file name gave then
};

extern "C" void module_log_add(const char* module, DWORD reason, HINSTANCE instance, HINSTANCE found_by_name);
std::vector<ModuleEvent>& module_log();
