// The seven private window messages by which the panes of the message centre talk.
#pragma once

#include "platform/win32.h"

constexpr UINT XRM_LOADFOLDER = WM_USER + 1005;        // to the message list, posted
constexpr UINT XRM_FILLFOLDERS = WM_USER + 1008;       // to the options panel, posted
constexpr UINT XRM_SETVIEWFLAGS = WM_USER + 1100;      // to the viewer, posted
constexpr UINT XRM_REPLACEVIEWFLAGS = WM_USER + 1101;  // to the viewer, posted
constexpr UINT XRM_GETVIEWFLAGS = WM_USER + 1102;      // to the viewer, sent
constexpr UINT XRM_VIEWFLAGSCHANGED = WM_USER + 1103;  // to the main window, posted
constexpr UINT XRM_SHOWMESSAGE = WM_USER + 1110;       // to the viewer, posted

static_assert(XRM_LOADFOLDER == 2029 && XRM_FILLFOLDERS == 2032 && XRM_SETVIEWFLAGS == 2124 &&
              XRM_REPLACEVIEWFLAGS == 2125 && XRM_GETVIEWFLAGS == 2126 && XRM_VIEWFLAGSCHANGED == 2127 &&
              XRM_SHOWMESSAGE == 2134);
