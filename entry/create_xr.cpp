// GV and CreateXR: the version check with its message box, and a session from the
// allocation of the SessionRecord to the end of the message loop.
#include "entry/entry.h"

#include <new>

#include "common/common.h"
#include "mailstore/mailstore.h"
#include "mainwin/mainwin.h"

BOOL CheckVersion(HWND caller, BYTE version) {
  if (version == InterfaceVersion) return TRUE;
  ErrorBox(caller, "XR.DLL Version incorrect");
  return FALSE;
}

namespace {

// A crash while a profile file was written leaves its temporary file beside it; the
// session's start removes those of an hour ago.
void RemoveProfileLeftovers(const Str255& settingsFile) {
  CHAR path[Str255::MaxLength + 1];
  settingsFile.copy_to(path, sizeof path);
  RemoveStaleTempFilesBeside(path);
}

}  // namespace

// One session at a time: the host's windows are served by the running session's loop,
// so a second CreateXR from one of them returns at once and leaves that session alone.
BYTE RunSession(HostRecord* host) {
  if (Session || !host || IsBadWritePtr(host, HostRecordSize)) return 0;
  auto* session = new (std::nothrow) SessionRecord{};
  if (!session) return 0;
  Session = session;
  session->host = host;
  session->fontHeight = host->fontHeight;
  session->panelHeight = 30;
  session->statusBarHeight = 20;
  session->listHeight = ReadSettingNumber(host->settingsFile, XR_LIST_HEIGHT);
  RemoveProfileLeftovers(host->settingsFile);
  RunMainWindow(session);
  // The finished session's record goes; the next CreateXR makes a new one.
  Session = nullptr;
  delete session;
  return 0;
}
