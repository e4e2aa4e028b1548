// LoadLibraryA, GetProcAddress, FreeLibrary and GetModuleHandleA on dlopen: one instance
// handle per loaded file, counted references, and the module's DllMain called at the
// first load and the last release.
#include "kernel/modules.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/handle_table.h"
#include "kernel/errors.h"
#include "kernel/text_fold.h"

using namespace platform::kernel;
using platform::handle_value;
using platform::to_handle;

namespace {

using DllEntry = BOOL (*)(HINSTANCE, DWORD, LPVOID);

struct Module {
  void* library = nullptr;  // from dlopen; the executable's from dlopen(NULL)
  std::string path;         // as handed to dlopen
  DllEntry entry = nullptr; // the module's own DllMain, if it has one
  int references = 1;
  bool executable = false;
  bool detaching = false;
};

struct Modules {
  std::mutex lock;
  platform::HandleTable<Module, platform::HandleKind::module> table;
  uint32_t executable = 0;
  std::vector<ModuleUnloadListener> listeners;
};

// Never destroyed: modules may be released by other objects' destructors at exit.
Modules& modules() {
  static Modules& m = *std::make_unique<Modules>().release();
  return m;
}

std::string_view file_name_of(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string executable_path() {
  char buffer[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

// A file name without an extension gets ".so", as the platform adds its own.
std::string with_extension(std::string_view name) {
  std::string file(name);
  if (file_name_of(file).find('.') == std::string_view::npos) file += ".so";
  return file;
}

// The folder part of a path that names one; empty for a bare name or none.
std::string folder_containing(const std::string& path) {
  return path.find('/') == std::string::npos ? std::string() : std::string(folder_of(path));
}


}  // namespace

// The folder the layer itself was loaded from. Libraries installed with it (the message
// centre, composers, the layer's own X11 display) live there, as a platform keeps its own
// modules in its system folder.
const std::string& platform::kernel::layer_folder() {
  static const std::string folder = [] {
    static const char anchor = 0;
    Dl_info info {};
    if (!::dladdr(&anchor, &info) || !info.dli_fname) return std::string();
    return folder_containing(info.dli_fname);
  }();
  return folder;
}

namespace {

// A bare file name is looked for beside the running program first, then beside the layer,
// then as the dynamic linker finds libraries. The layer's folder is searched by name here
// rather than left to its library path: the dynamic linker takes that path from whoever
// calls dlopen, which a sanitizer's interception of dlopen changes.
std::string located(const std::string& file) {
  if (file.find('/') != std::string::npos) return file;
  for (const std::string& folder : {folder_containing(executable_path()), layer_folder()}) {
    if (folder.empty()) continue;
    std::string candidate = folder + "/" + file;
    if (::access(candidate.c_str(), F_OK) == 0) return candidate;
  }
  return file;
}

// dlsym also searches a library's dependencies; a module's exports are only the symbols
// defined in the module itself, so a DllMain of a library it links must not count.
void* own_symbol(void* library, const char* name) {
  void* symbol = ::dlsym(library, name);
  if (!symbol) return nullptr;
  link_map* own = nullptr;
  link_map* holder = nullptr;
  Dl_info info {};
  if (::dlinfo(library, RTLD_DI_LINKMAP, &own) != 0) return nullptr;
  if (!::dladdr1(symbol, &info, reinterpret_cast<void**>(&holder), RTLD_DL_LINKMAP)) return nullptr;
  return holder == own ? symbol : nullptr;
}

// The module loaded from the same file, found by the library dlopen handed back; 0 for none.
uint32_t find_loaded(const Modules& m, void* library) {
  uint32_t found = 0;
  m.table.for_each([&](uint32_t h, const Module& module) {
    if (!found && module.library == library && !module.detaching && !module.executable) found = h;
  });
  return found;
}

uint32_t executable_module(Modules& m) {
  if (!m.table.get(m.executable)) {
    auto module = std::make_unique<Module>();
    module->library = ::dlopen(nullptr, RTLD_NOW);
    module->path = executable_path();
    module->executable = true;
    m.executable = m.table.add(std::move(module));
  }
  return m.executable;
}

void notify_unload(HINSTANCE instance) {
  std::vector<ModuleUnloadListener> listeners;
  {
    Modules& m = modules();
    std::lock_guard guard(m.lock);
    listeners = m.listeners;
  }
  for (ModuleUnloadListener listener : listeners) listener(instance);
}

// The module leaves the table and its code goes. DllMain has run already.
void unload(uint32_t handle) {
  std::unique_ptr<Module> module;
  {
    Modules& m = modules();
    std::lock_guard guard(m.lock);
    module = m.table.remove(handle);
  }
  if (!module) return;
  notify_unload(to_handle<HINSTANCE>(handle));
  ::dlclose(module->library);
}

}  // namespace

namespace platform::kernel {

void add_module_unload_listener(ModuleUnloadListener listener) {
  Modules& m = modules();
  std::lock_guard guard(m.lock);
  m.listeners.push_back(listener);
}

}  // namespace platform::kernel

extern "C" HMODULE WINAPI LoadLibraryA(LPCSTR fileName) {
  if (!fileName || !*fileName) return fail(ERROR_MOD_NOT_FOUND, HMODULE{nullptr});
  std::string path = located(with_extension(fileName));
  void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) return fail(ERROR_MOD_NOT_FOUND, HMODULE{nullptr});

  Modules& m = modules();
  uint32_t handle = 0;
  DllEntry entry = nullptr;
  {
    std::lock_guard guard(m.lock);
    if (uint32_t loaded = find_loaded(m, library)) {
      ++m.table.get(loaded)->references;
      ::dlclose(library);  // the module keeps the one reference it took at its first load
      return to_handle<HMODULE>(loaded);
    }
    auto module = std::make_unique<Module>();
    module->library = library;
    module->path = path;
    module->entry = entry = reinterpret_cast<DllEntry>(own_symbol(library, "DllMain"));
    handle = m.table.add(std::move(module));
  }
  if (!handle) {
    ::dlclose(library);
    return fail(ERROR_NOT_ENOUGH_MEMORY, HMODULE{nullptr});
  }
  HINSTANCE instance = to_handle<HINSTANCE>(handle);
  // DllMain runs without our lock: it registers window classes and may load modules.
  if (entry && !entry(instance, DLL_PROCESS_ATTACH, nullptr)) {
    // The platform lets a module that refused to start clean up before it goes.
    entry(instance, DLL_PROCESS_DETACH, nullptr);
    unload(handle);
    return fail(ERROR_DLL_INIT_FAILED, HMODULE{nullptr});
  }
  return instance;
}

extern "C" BOOL WINAPI FreeLibrary(HMODULE moduleHandle) {
  uint32_t handle = handle_value(moduleHandle);
  DllEntry entry = nullptr;
  {
    Modules& m = modules();
    std::lock_guard guard(m.lock);
    Module* module = m.table.get(handle);
    if (!module || module->detaching) return fail(ERROR_INVALID_HANDLE, FALSE);
    if (module->executable || --module->references > 0) return TRUE;
    module->detaching = true;
    entry = module->entry;
  }
  if (entry) entry(moduleHandle, DLL_PROCESS_DETACH, nullptr);
  unload(handle);
  return TRUE;
}

extern "C" FARPROC WINAPI GetProcAddress(HMODULE moduleHandle, LPCSTR name) {
  if (!name || IS_INTRESOURCE(name)) return fail(ERROR_PROC_NOT_FOUND, FARPROC{nullptr});
  void* library = nullptr;
  {
    Modules& m = modules();
    std::lock_guard guard(m.lock);
    Module* module = m.table.get(handle_value(moduleHandle));
    if (!module) return fail(ERROR_INVALID_HANDLE, FARPROC{nullptr});
    library = module->library;
  }
  void* symbol = own_symbol(library, name);
  if (!symbol) return fail(ERROR_PROC_NOT_FOUND, FARPROC{nullptr});
  return reinterpret_cast<FARPROC>(symbol);
}

extern "C" HMODULE WINAPI GetModuleHandleA(LPCSTR name) {
  Modules& m = modules();
  std::lock_guard guard(m.lock);
  if (!name) return to_handle<HMODULE>(executable_module(m));
  // A name with a folder must be the path a module was loaded by; a bare name is
  // compared with the file names of the loaded modules, without regard to case, as given
  // and with the extension a load would have added.
  std::string_view given = name;
  std::string extended = with_extension(given);
  bool bare = given.find('/') == std::string_view::npos;
  uint32_t found = 0;
  m.table.for_each([&](uint32_t h, const Module& module) {
    if (found) return;
    std::string_view file = bare ? file_name_of(module.path) : std::string_view(module.path);
    bool same = bare ? equal_folded(file, given) || equal_folded(file, extended) : file == given || file == extended;
    if (same) found = h;
  });
  if (!found) return fail(ERROR_MOD_NOT_FOUND, HMODULE{nullptr});
  return to_handle<HMODULE>(found);
}
