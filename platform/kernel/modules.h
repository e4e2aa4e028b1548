// The layer's side of module loading: other parts of the layer learn when a module is
// unloaded, to drop what they keep for its instance (its resource tables).
#pragma once

#include <string>

#include "platform/win32.h"

namespace platform::kernel {

using ModuleUnloadListener = void (*)(HINSTANCE instance);

// Called after a module's DllMain has seen DLL_PROCESS_DETACH and before its code goes.
void add_module_unload_listener(ModuleUnloadListener listener);

// The folder libplatform.so was loaded from, without a closing "/"; empty when it cannot
// be told.
const std::string& layer_folder();

}  // namespace platform::kernel
