// The entry points' work: GV's version check and one session of the message centre.
#pragma once

#include "common/host_record.h"

constexpr BYTE InterfaceVersion = 6;

BOOL CheckVersion(HWND caller, BYTE version);
BYTE RunSession(HostRecord* host);
