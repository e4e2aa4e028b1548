// Loading modules: DllMain at the first load and the last release, a DllMain that
// refuses, counted references, exports of the module itself only, and the executable's
// own instance.
#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/modules.h"
#include "module_log.h"
#include "platform/win32.h"

namespace {

// The test modules are built beside this program.
std::string bin_path(const char* file) {
  // The link names the running program itself, so the modules are found whatever the working
  // directory is.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/" + file;
}

// Whether the dynamic linker still holds the file.
bool still_loaded(const char* file) {
  // RTLD_NOLOAD yields a handle only for a file that is already loaded, but a successful call
  // still adds a reference. It has to be given back with dlclose, or this check would itself keep
  // the module in memory and the later unload tests would fail.
  void* h = ::dlopen(bin_path(file).c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (h) ::dlclose(h);
  return h != nullptr;
}

// Exports are fetched as FARPROC and called as what they are; the detour through
// void (*)() is the one function pointer cast the compiler accepts without a warning.
template <typename F>
F as(FARPROC proc) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(proc));
}

// Writes each event as module, colon, reason and a blank, so an attach followed by a detach reads
// "attach:1 attach:0 " with the blank at the end. The listener test compares this text exactly, so
// a change of format breaks it.
std::string describe(const std::vector<ModuleEvent>& events) {
  std::string s;
  for (const ModuleEvent& e : events) s += e.module + ":" + std::to_string(e.reason) + " ";
  return s;
}

// The log is shared by all tests in the program, so it is emptied before each one; the size checks
// count only events of the running test.
class KernelModules : public testing::Test {
 protected:
  void SetUp() override { module_log().clear(); }
};

TEST_F(KernelModules, DllMainSeesAttachAtTheFirstLoadAndDetachAtTheLastRelease) {
  HMODULE first = LoadLibraryA("libxrtest_attach");  // ".so" is added
  ASSERT_NE(first, nullptr);
  // This load uses the full path where the first used a bare name, and must still end at the same
  // instance. It takes a second reference, which is why two releases are needed before the detach
  // appears.
  HMODULE second = LoadLibraryA(bin_path("libxrtest_attach.so").c_str());
  EXPECT_EQ(second, first) << "one file, one instance";
  ASSERT_EQ(module_log().size(), 1u) << describe(module_log());
  EXPECT_EQ(module_log()[0].reason, static_cast<DWORD>(DLL_PROCESS_ATTACH));
  EXPECT_EQ(module_log()[0].instance, first);
  EXPECT_EQ(module_log()[0].found_by_name, first) << "the module is known while it attaches";

  auto answer = as<int (*)()>(GetProcAddress(first, "xrtest_answer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(GetModuleHandleA("LIBXRTEST_ATTACH.SO"), first);

  EXPECT_TRUE(FreeLibrary(second));
  EXPECT_EQ(module_log().size(), 1u) << "a reference remains";
  EXPECT_TRUE(still_loaded("libxrtest_attach.so"));
  EXPECT_TRUE(FreeLibrary(first));
  ASSERT_EQ(module_log().size(), 2u) << describe(module_log());
  EXPECT_EQ(module_log()[1].reason, static_cast<DWORD>(DLL_PROCESS_DETACH));
  EXPECT_EQ(module_log()[1].instance, first);
  EXPECT_FALSE(still_loaded("libxrtest_attach.so"));
  EXPECT_EQ(GetModuleHandleA("libxrtest_attach.so"), nullptr);
  // Two loads have been matched by two releases, so the handle is stale and a third release has
  // nothing to give back.
  EXPECT_FALSE(FreeLibrary(first));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// The refused load still leaves two events, attach and then detach with the same instance,
// although the caller never receives a handle. Nothing is left to free, so the test makes no
// FreeLibrary call.
TEST_F(KernelModules, ARefusingDllMainFailsTheLoadAndUnloadsTheModule) {
  EXPECT_EQ(LoadLibraryA("libxrtest_refuse.so"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
  ASSERT_EQ(module_log().size(), 2u) << describe(module_log());
  EXPECT_EQ(module_log()[0].reason, static_cast<DWORD>(DLL_PROCESS_ATTACH));
  EXPECT_EQ(module_log()[1].reason, static_cast<DWORD>(DLL_PROCESS_DETACH)) << "it may clean up";
  EXPECT_EQ(module_log()[1].instance, module_log()[0].instance);
  EXPECT_FALSE(still_loaded("libxrtest_refuse.so"));
  EXPECT_EQ(GetModuleHandleA("libxrtest_refuse.so"), nullptr);
}

// A plain dlsym on a handle also searches the libraries that the module depends on. Exports of
// such a dependency must therefore be filtered out, both when a caller asks for one and when the
// loader looks for a DllMain to run.
TEST_F(KernelModules, OnlyTheModulesOwnSymbolsCount) {
  HMODULE plain = LoadLibraryA("libxrtest_plain.so");
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(module_log().empty()) << "the DllMain of a linked library is not the module's: " << describe(module_log());
  EXPECT_EQ(GetProcAddress(plain, "DllMain"), nullptr);
  EXPECT_EQ(GetProcAddress(plain, "xrtest_dependency_value"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  auto value = as<int (*)()>(GetProcAddress(plain, "xrtest_plain_value"));
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value(), 8);
  // The macro puts the number 1 where the address of a name would be, so it has to be recognised
  // before anyone reads it as a string.
  EXPECT_EQ(GetProcAddress(plain, MAKEINTRESOURCEA(1)), nullptr) << "no ordinals";
  EXPECT_TRUE(FreeLibrary(plain));
  EXPECT_TRUE(module_log().empty());
}

TEST_F(KernelModules, MissingModulesAndHandles) {
  EXPECT_EQ(LoadLibraryA("libxrtest_missing"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(LoadLibraryA(""), nullptr);
  EXPECT_EQ(GetModuleHandleA("libxrtest_missing.so"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(GetProcAddress(nullptr, "xrtest_answer"), nullptr);
  EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST_F(KernelModules, TheExecutableHasOneInstanceOfItsOwn) {
  HMODULE self = GetModuleHandleA(nullptr);
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(GetModuleHandleA(nullptr), self);
  EXPECT_TRUE(FreeLibrary(self)) << "releasing it changes nothing";
  EXPECT_EQ(GetModuleHandleA(nullptr), self);
  EXPECT_EQ(GetProcAddress(self, "xrtest_answer"), nullptr);
  // This ties the test to the name of the program: the executable has to be called platform_tests,
  // and it is found without an extension.
  EXPECT_EQ(GetModuleHandleA("platform_tests"), self);
}

// The test never removes its listener, so what the listener writes to must outlive the test body.
// A local vector would not.
std::vector<HINSTANCE> g_unloaded;

TEST_F(KernelModules, UnloadListenersHearOfEachModuleAfterItsDetach) {
  platform::kernel::add_module_unload_listener([](HINSTANCE instance) {
    g_unloaded.push_back(instance);
    module_log_add("listener", DLL_PROCESS_DETACH, instance, nullptr);
  });
  HMODULE h = LoadLibraryA("libxrtest_attach.so");
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(g_unloaded.empty());
  FreeLibrary(h);
  EXPECT_EQ(g_unloaded, std::vector<HINSTANCE>{h});
  // The listener adds its own entry to the same log with the detach reason, 0, so one string
  // proves the order: attach, the module's own detach, then the listener.
  EXPECT_EQ(describe(module_log()), "attach:1 attach:0 listener:0 ");
}

}  // namespace
