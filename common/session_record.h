// The plug-in's state for one opening of the message centre, in the field order the
// message centre has always kept; references have this platform's pointer size.
#pragma once

#include <cstdint>

#include "common/host_record.h"
#include "common/vocabulary.h"
#include "platform/win32.h"

struct SessionRecord {
  HostRecord* host;
  HFONT font;                 // made by the options panel, deleted by the main window
  int32_t fontHeight;         // character height of `font`
  HACCEL accelerators;        // the table "XR"
  int32_t panelHeight;        // 30
  int32_t statusBarHeight;    // 20
  int32_t listHeight;         // setting "A"
  HWND viewer;
  HWND unused;
  HWND optionsPanel;
  HWND statusBar;
  HWND messageList;
  char folderPath[264];       // the mail folder listed now, with a closing separator
  HWND folderSelector;
  HWND fontNameSelector;
  HWND fontSizeSelector;
  HWND headerCheckBox;
  int32_t checkMarks;         // setting "Q"
  WINDOWPLACEMENT placement;
  LOGFONTA logFont;
  FindRequest find;           // the last search, for the next one
  ULONG folderWatch;          // the change notification that follows folderPath; 0: none
};

// The session reference: the record of the session that runs now, or none.
extern SessionRecord* Session;
