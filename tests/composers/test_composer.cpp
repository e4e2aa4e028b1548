// A composer library for tests, built in four kinds. The recording kind appends a line
// per call to the file named by the environment variable XR_COMPOSER_LOG: the version
// asked for, or the window and the settings file it was called with.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win32.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void log_line(const char* text) {
  const char* path = std::getenv("XR_COMPOSER_LOG");
  if (!path) return;
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s\n", text);
    std::fclose(f);
  }
}

}  // namespace

#ifndef COMPOSER_NO_GV
EXPORT BOOL GV(HWND, BYTE version) {
  char line[64];
  std::snprintf(line, sizeof line, "GV %u", version);
  log_line(line);
#ifdef COMPOSER_REFUSING
  return FALSE;
#else
  return version == 9;
#endif
}
#endif

#ifndef COMPOSER_NO_MAILDLG
EXPORT int MailDlg(HWND mainWindow, const unsigned char* hostRecord) {
  // The settings file's name is the Str255 at 0x200 of the host's record.
  char settings[256] = {};
  std::memcpy(settings, hostRecord + 0x201, hostRecord[0x200]);
  char subject[256] = {};
  GetPrivateProfileStringA("M", "S", "", subject, sizeof subject, settings);
  char line[600];
  std::snprintf(line, sizeof line, "MailDlg %s S=%s", IsWindow(mainWindow) ? "window" : "no-window", subject);
  log_line(line);
  return 7;
}
#endif
