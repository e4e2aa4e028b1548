// The library's exports: DllMain, GV and CreateXR, with C linkage; nothing else leaves
// libxr.so.
#include "entry/entry.h"

#define XR_EXPORT extern "C" __attribute__((visibility("default")))

XR_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return StartLibrary(instance);
  if (reason == DLL_PROCESS_DETACH) StopLibrary(instance);
  return TRUE;
}

XR_EXPORT BOOL GV(HWND caller, BYTE version) { return CheckVersion(caller, version); }

XR_EXPORT BYTE CreateXR(HostRecord* host) { return RunSession(host); }
