// The message centre's shared vocabulary: the private window messages by which its panes
// talk, the viewer's display switches and the message list's record. Every pane uses
// them, so they stand below all panes and none of them belongs to one.
#pragma once

#include "platform/win32.h"

// ---- the private window messages (posted unless marked as sent)

constexpr UINT XRM_LOADFOLDER = WM_USER + 1005;        // to the message list
constexpr UINT XRM_FILLFOLDERS = WM_USER + 1008;       // to the options panel
constexpr UINT XRM_SETVIEWFLAGS = WM_USER + 1100;      // to the viewer
constexpr UINT XRM_REPLACEVIEWFLAGS = WM_USER + 1101;  // to the viewer
constexpr UINT XRM_GETVIEWFLAGS = WM_USER + 1102;      // to the viewer, sent
constexpr UINT XRM_VIEWFLAGSCHANGED = WM_USER + 1103;  // to the main window
constexpr UINT XRM_SHOWMESSAGE = WM_USER + 1110;       // to the viewer

static_assert(XRM_LOADFOLDER == 2029 && XRM_FILLFOLDERS == 2032 && XRM_SETVIEWFLAGS == 2124 &&
              XRM_REPLACEVIEWFLAGS == 2125 && XRM_GETVIEWFLAGS == 2126 && XRM_VIEWFLAGSCHANGED == 2127 &&
              XRM_SHOWMESSAGE == 2134);

// ---- the viewer's display switches. Bits without a meaning are kept and reported back.

enum ViewFlags : DWORD {
  HideHeader = 1,  // the message's own header lines are not shown
  ShowBase64 = 2,  // bodies of base64 parts are shown as their encoded text
  UseColour = 4,   // header lines are drawn in colour
};

// ---- `MessageItem`: one entry of the message list, the summary of one message file. The
// list box entry refers to it; the main window releases it when the entry goes.

constexpr int MessagePathSize = 264;   // at most 263 characters and the NUL
constexpr int SummaryTextLength = 100; // subject, from, replyTo
constexpr int DateTextLength = 30;

struct MessageItem {
  char path[MessagePathSize];            // the list's sort key; NUL-terminated
  DWORD size;                            // the file's size when it was listed
  char subject[SummaryTextLength + 1];   // NUL-terminated texts
  char from[SummaryTextLength + 1];
  char replyTo[SummaryTextLength + 1];
  char date[DateTextLength + 1];
  BYTE read;                             // 1 once the message has been read
};
