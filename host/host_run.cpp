// The run: display check, host directory, record, host window, then libxr.so loaded,
// version-checked with GV, opened with CreateXR and unloaded, as the terminal program does.
#include "host_run.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "host_demo.h"
#include "host_mail_root.h"
#include "host_player.h"
#include "host_record.h"
#include "host_window.h"
#include "platform/testing.h"

namespace fs = std::filesystem;

namespace xrhost {
namespace {

using GvProc = BOOL (*)(HWND caller, BYTE version);
using CreateXrProc = BYTE (*)(void* hostRecord);

constexpr char library_name[] = "libxr.so";
constexpr char default_composer[] = "libeditor.so";
constexpr BYTE interface_version = 6;

void say(const std::string& text) { std::fprintf(stderr, "xr-host: %s\n", text.c_str()); }

int report(int status, const std::string& text) {
  say(text);
  return status;
}

// Exports come as FARPROC; the detour through void (*)() is the cast the compiler accepts
// between function pointer types without a warning.
template <typename F>
F as(FARPROC proc) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(proc));
}

bool asked_for_headless(const Options& options) {
  const char* choice = std::getenv("XR_DISPLAY");
  return options.headless || (choice && std::string(choice) == "headless");
}

// The layer falls back to the headless display when DISPLAY is unset; only a user who
// asked for it gets that, since nobody would see the message centre otherwise.
bool check_display(const Options& options, std::string* error) {
  std::string reason;
  if (!platform::testing::open_display(&reason)) {
    *error = "needs a display or --headless (" + reason + ")";
    return false;
  }
  if (platform::testing::display_name() == "headless" && !asked_for_headless(options)) {
    *error = "needs a display or --headless (DISPLAY is not set)";
    return false;
  }
  return true;
}

struct Library {
  HMODULE module = nullptr;
  GvProc gv = nullptr;
  CreateXrProc create_xr = nullptr;
};

int load_library(Library* lib) {
  lib->module = LoadLibraryA(library_name);
  if (!lib->module)
    return report(ExitNotLoaded, std::string("cannot load ") + library_name + " (error " +
                                     std::to_string(GetLastError()) + ")");
  lib->gv = as<GvProc>(GetProcAddress(lib->module, "GV"));
  lib->create_xr = as<CreateXrProc>(GetProcAddress(lib->module, "CreateXR"));
  if (lib->gv && lib->create_xr) return ExitClosed;
  FreeLibrary(lib->module);
  return report(ExitNotLoaded, std::string(library_name) + " lacks the export " + (lib->gv ? "CreateXR" : "GV"));
}

// GV, then CreateXR, which returns when the message centre has been closed. The script
// plays whenever one of its loops waits.
int run_session(const Options& options, HostRecord& record, HWND host_window) {
  Library lib;
  if (int status = load_library(&lib)) return status;
  if (!lib.gv(host_window, interface_version)) {
    FreeLibrary(lib.module);
    return report(ExitRefused, std::string(library_name) + " refuses interface version " +
                                   std::to_string(interface_version));
  }
  bool headless = platform::testing::display_name() == "headless";
  ScriptPlayer player(options.script, record, host_window, headless);
  platform::testing::set_wait_hook([&player] { player.on_idle(); });
  lib.create_xr(record.data());
  platform::testing::set_wait_hook(nullptr);
  FreeLibrary(lib.module);
  if (size_t left = player.steps_left())
    std::fprintf(stderr, "xr-host: the message centre closed with %zu script tokens left\n", left);
  return player.pictures_missing() ? ExitNoPicture : ExitClosed;
}

}  // namespace

bool host_directory_for(const std::string& base, std::string* directory, std::string* error) {
  if (!base.empty()) return host_directory(base, directory, error);
  std::string copy = working_copy_folder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (copy.empty()) {
    *error = "neither XDG_DATA_HOME nor HOME is set; name a host directory with --base";
    return false;
  }
  std::string demo = demo_folder();
  if (demo.empty()) {
    *error = "no demo store beside the program (" + program_folder() + "/" XR_INSTALLED_DEMO_DIR
             "); name a host directory with --base";
    return false;
  }
  return ensure_working_copy(demo, copy, error) && host_directory(copy, directory, error);
}

std::string program_folder() {
  std::error_code ec;
  fs::path program = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : program.parent_path().string();
}

std::string demo_folder() { return demo_store(program_folder(), XR_INSTALLED_DEMO_DIR); }

// The composer the message centre loads: the project's own, found beside libxr.so as the
// layer finds its modules, unless --composer names another, or "none".
std::string composer_library(std::string_view option) {
  if (option.empty()) return default_composer;
  if (option == "none") return "";
  return std::string(option);
}

bool fill_host_record(HostRecord& record, const std::string& directory, std::string_view composer,
                      std::string* error) {
  if (!fill_record(record, directory, composer_library(composer), error)) return false;
  // texts_file keeps to the field's size, so the text always fits.
  record.set_text(TextsField, texts_file(directory, demo_folder(), HostRecord::text_capacity));
  return true;
}

int run_host(const Options& options) {
  // Before anything touches the layer: the display is chosen on first use.
  if (options.headless) ::setenv("XR_DISPLAY", "headless", 1);
  std::string error;
  if (!check_display(options, &error)) return report(ExitNotLoaded, error);

  std::string directory;
  if (!host_directory_for(options.base, &directory, &error)) return report(ExitUsage, error);
  auto record = std::make_unique<HostRecord>();
  if (!fill_host_record(*record, directory, options.composer, &error)) return report(ExitUsage, error);
  std::string mail_settings = record->text(MailSettingsField);
  std::string problem = mail_root_problem(mail_root(directory, mail_settings), mail_settings);
  if (!problem.empty()) say(problem);

  HINSTANCE instance = GetModuleHandleA(nullptr);
  HWND host_window = create_host_window(instance);
  if (!host_window) return report(ExitNotLoaded, "cannot create the host window");
  record->set_handle(HostWindowField, host_window);
  record->set_handle(HostInstanceField, instance);

  int status = run_session(options, *record, host_window);
  destroy_host_window(host_window, instance);
  return status;
}

}  // namespace xrhost
