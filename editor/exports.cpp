// The composer library's exports as the message centre calls them: GV with the interface
// version, MailDlg with the centre's main window and the host's record; and DllMain,
// which hands the window's template to the layer.
#include "editor/composer_window.h"

#define EDITOR_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr BYTE InterfaceVersion = 9;
HINSTANCE Instance = nullptr;

const RESOURCEENTRYA Resources[] = {{RESOURCE_DIALOG, editor::ComposerDialogName, &editor::ComposerDialog, 1}};

}  // namespace

EDITOR_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    Instance = instance;
    return RegisterModuleResources(instance, Resources, 1);
  }
  if (reason == DLL_PROCESS_DETACH) UnregisterModuleResources(instance);
  return TRUE;
}

EDITOR_EXPORT BOOL GV(HWND, BYTE version) { return version == InterfaceVersion; }

EDITOR_EXPORT int MailDlg(HWND mainWindow, HostRecord* host) {
  if (!host) return 0;
  return editor::RunComposer(Instance, mainWindow, host);
}
