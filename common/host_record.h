// The host's record as the host lays it out: the plug-in reads the fields below at their
// offsets and writes only the main window's handle; every other byte is the host's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/str255.h"
#include "platform/win32.h"

constexpr size_t HostRecordSize = 15024;

struct HostRecord {
  Str255 baseDirectory;       // 0x000, ends with a separator
  Str255 mailSettingsFile;    // 0x100, section "POP" key "m": the mail root
  Str255 settingsFile;        // 0x200, the plug-in's settings and the composer request
  BYTE hostArea300[0x100];
  Str255 textFile;            // 0x400, section "N": dialog texts
  BYTE hostArea500[0x1728 - 0x500];
  char composerLibrary[0x2B48 - 0x1728];  // 0x1728, NUL-terminated file name
  int32_t fontHeight;         // 0x2B48, the session's first character height
  BYTE hostArea2B4C[0x305C - 0x2B4C];
  uint32_t mainWindow;        // 0x305C, the message centre's window while it exists
  BYTE hostArea3060[0x3260 - 0x3060];
  uint32_t hostWindow;        // 0x3260, the host's main window
  BYTE hostArea3264[0x3AAC - 0x3264];
  uint32_t hostInstance;      // 0x3AAC, the host's module instance
  BYTE hostArea3AB0[HostRecordSize - 0x3AB0];
};

static_assert(sizeof(Str255) == 256);
static_assert(offsetof(HostRecord, mailSettingsFile) == 0x100);
static_assert(offsetof(HostRecord, settingsFile) == 0x200);
static_assert(offsetof(HostRecord, textFile) == 0x400);
static_assert(offsetof(HostRecord, composerLibrary) == 0x1728);
static_assert(offsetof(HostRecord, fontHeight) == 0x2B48);
static_assert(offsetof(HostRecord, mainWindow) == 0x305C);
static_assert(offsetof(HostRecord, hostWindow) == 0x3260);
static_assert(offsetof(HostRecord, hostInstance) == 0x3AAC);
static_assert(sizeof(HostRecord) == HostRecordSize);

// Window and instance handles travel through the record's 32-bit fields.
inline HWND HostWindowHandle(uint32_t field) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(field)); }
inline uint32_t HostHandleField(HWND hwnd) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd)); }
inline HINSTANCE HostInstanceHandle(uint32_t field) {
  return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(field));
}
