// Loading, checking and calling the composer library for one request.
#include "common/common.h"
#include "composer/composer.h"

namespace {

// The platform reports a failed load as a module handle below this one.
constexpr uintptr_t FirstModuleHandle = 32;

using VersionCheck = BOOL (*)(HWND, BYTE);
using MailDialog = int (*)(HWND, HostRecord*);

// The platform hands out exports as one generic function type; the detour through a
// plain function pointer keeps the conversion to the export's real type explicit.
template <typename F>
F Export(HMODULE library, LPCSTR name) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

}  // namespace

bool CheckComposerVersion(HostRecord* host, HMODULE library, BYTE version) {
  auto gv = Export<VersionCheck>(library, "GV");
  if (!gv) {
    ErrorBox(HostWindowHandle(host->hostWindow), "falsche DLL Version");
    return false;
  }
  return gv(HostWindowHandle(host->hostWindow), version) != FALSE;
}

int ComposeRequest(HWND mainWindow, HostRecord* host) {
  // The field is the host's; a name that fills it without a NUL is read only that far.
  char name[sizeof host->composerLibrary + 1] = {};
  for (size_t i = 0; i < sizeof host->composerLibrary && host->composerLibrary[i]; ++i)
    name[i] = host->composerLibrary[i];
  HMODULE library = LoadLibraryA(name);
  if (reinterpret_cast<uintptr_t>(library) < FirstModuleHandle) return 0;
  int result = 0;
  if (CheckComposerVersion(host, library, ComposerVersion)) {
    if (auto mailDlg = Export<MailDialog>(library, "MailDlg")) result = mailDlg(mainWindow, host);
  }
  FreeLibrary(library);
  return result;
}
