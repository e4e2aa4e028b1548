// The plug-in's state for one opening of the message centre, in the field order the
// message centre has always kept; references have this platform's pointer size. Every
// pane keeps it in its window data (the message list, the options panel, the status bar,
// the main window) or is handed it.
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
  int32_t panelHeight;        // OptionsPanelHeight (panels/panels.h)
  int32_t statusBarHeight;    // StatusBarHeight
  int32_t listHeight;         // setting "A"
  HWND viewer;
  HWND unused;
  HWND optionsPanel;
  HWND statusBar;
  HWND messageList;
  char folderPath[MessagePathSize];  // the mail folder listed now, with a closing separator
  HWND folderSelector;
  HWND fontNameSelector;
  HWND fontSizeSelector;
  HWND headerCheckBox;
  int32_t checkMarks;         // setting "Q"
  WINDOWPLACEMENT placement;
  LOGFONTA logFont;
  FindRequest find;           // the last search, for the next one
  ULONG folderWatch;          // the change notification that follows folderPath; 0: none

  // Beyond those, what the session's windows keep while it runs, so that no pane needs a
  // global of its own: the platform's procedures of the two controls whose procedures the
  // panes replace, which get every message passed on, and the main window's two flags.
  WNDPROC listBoxProcedure;         // the message list box's
  WNDPROC folderSelectorProcedure;  // the folder selector's
  bool loopEnded;                   // the message loop ends (the main window closed or destroyed)
  bool dragging;                    // a splitter drag is under way, from press to release
};

// The session reference: the record of the session that runs now, or none. The panes
// reach their session through their window data or a parameter; this one reference is
// CreateXR's, which makes and releases the record and opens no second session meanwhile.
extern SessionRecord* Session;
