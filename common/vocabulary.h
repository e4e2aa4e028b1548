// The message centre's shared vocabulary: the private window messages by which its panes
// talk, the names of its resources with their command and control identifiers, the
// viewer's display switches and the message list's record. Every pane uses them, so they
// stand below all panes and none of them belongs to one.
#pragma once

#include <cstddef>

#include "platform/win32.h"

// ---- the private window messages (posted unless marked as sent)

constexpr UINT XRM_LOADFOLDER = WM_USER + 1005;        // to the message list
constexpr UINT XRM_FILLFOLDERS = WM_USER + 1008;       // to the options panel
constexpr UINT XRM_SETVIEWFLAGS = WM_USER + 1100;      // to the viewer
constexpr UINT XRM_REPLACEVIEWFLAGS = WM_USER + 1101;  // to the viewer
constexpr UINT XRM_GETVIEWFLAGS = WM_USER + 1102;      // to the viewer, sent
constexpr UINT XRM_VIEWFLAGSCHANGED = WM_USER + 1103;  // to the main window
constexpr UINT XRM_SHOWMESSAGE = WM_USER + 1110;       // to the viewer

// The reader's tools, which came after the messages above.
constexpr UINT XRM_COPYSELECTION = WM_USER + 1120;     // to the viewer, sent: TRUE when a selection was copied
constexpr UINT XRM_FINDTEXT = WM_USER + 1121;          // to the viewer: lParam a FindRequest, wParam a FindStart;
                                                       // TRUE when an occurrence is now selected

// Beside them, posted by the layer's change notification for the folder the list shows:
// wParam and lParam as SHChangeNotification_Lock takes them.
constexpr UINT XRM_FOLDERCHANGED = WM_USER + 1130;     // to the message list

// Beside those: a pane's report of what an operation on the mail store came to, sent to
// the main window with an OutcomeReport (common/outcome.h) in lParam; the main window
// decides what is said of it.
constexpr UINT XRM_REPORTOUTCOME = WM_USER + 1200;

static_assert(XRM_LOADFOLDER == 2029 && XRM_FILLFOLDERS == 2032 && XRM_SETVIEWFLAGS == 2124 &&
              XRM_REPLACEVIEWFLAGS == 2125 && XRM_GETVIEWFLAGS == 2126 && XRM_VIEWFLAGSCHANGED == 2127 &&
              XRM_SHOWMESSAGE == 2134);

// ---- resources: the menu, the accelerator table and the icon are named "XR", the folder
// dialog "MMAIL", the dialog of a search "SUCHEN"

constexpr char XrResourceName[] = "XR";
constexpr char MmailDialogName[] = "MMAIL";
constexpr char FindDialogName[] = "SUCHEN";  // "Suchen...", the dialog of a search

// ---- command identifiers: the low word of WM_COMMAND's wParam from the menu "XR" and the
// accelerator table "XR"; commands of the menu show their accelerator after a tab

constexpr WORD IDM_CLOSE = 100;               // "&Schließen", Alt + "x": the main window closes
constexpr WORD IDM_LIST_PAGEUP = 123;         // Ctrl+Page Up: Page Up to the message list
constexpr WORD IDM_LIST_PAGEDOWN = 124;       // Ctrl+Page Down: Page Down to the message list
constexpr WORD IDM_LIST_UP = 200;             // Ctrl+Up and keypad divide: Up to the message list
constexpr WORD IDM_LIST_DOWN = 201;           // Ctrl+Down and keypad multiply: Down to the message list
constexpr WORD IDM_TO_HOST = 278;             // Alt + "X": passed on to the host's main window
constexpr WORD IDM_NEXT_FOLDER = 320;         // Shift+Down: the folder selector's next entry
constexpr WORD IDM_PREVIOUS_FOLDER = 321;     // Shift+Up: its previous entry
constexpr WORD IDM_FORWARD = 402;             // "&Forward", F2
constexpr WORD IDM_NEW_MESSAGE = 404;         // "Neu", F4
constexpr WORD IDM_COPY = 405;                // "&Kopieren", F5
constexpr WORD IDM_MOVE = 406;                // "&Verschieben", F6
constexpr WORD IDM_DELETE = 408;              // "L&öschen", F8, and the message list's Delete key
constexpr WORD IDM_REPLY_TO_SENDER = 409;     // "Antworten an &Absender", F9
constexpr WORD IDM_REPLY_TO_NEWSGROUP = 410;  // "Antworten in News&group", F10: no action
constexpr WORD IDM_HEADER_KEY = 412;          // F12: turns the header switch as IDM_VIEW_HEADER does
// Menu entry IDM_CHECK_MARKS + n (n = 1 to 9) starts with the check mark of bit n - 1 of
// setting "Q"; the view switches are the entries among them that the menu has.
constexpr WORD IDM_CHECK_MARKS = 900;
constexpr WORD IDM_VIEW_HEADER = 901;         // "mit &Header": checked while the header shows
constexpr WORD IDM_VIEW_BASE64 = 902;         // "&base64-Encoding": checked with ShowBase64
constexpr WORD IDM_VIEW_COLOUR = 904;         // "mit &Farbe": checked with UseColour
constexpr WORD IDM_MARK = 910;                // "&Markieren": no action
// The reader's tools, after a separator in "&Bearbeiten", on keys that nothing else uses.
constexpr WORD IDM_COPY_TEXT = 470;           // "Text kopieren", Ctrl+C: the viewer's selection to the clipboard
constexpr WORD IDM_FIND = 471;                // "Suchen...", Ctrl+F: the dialog "Suchen"
constexpr WORD IDM_FIND_NEXT = 472;           // "Weitersuchen", Ctrl+G: the last search once more

// The other keys of the accelerator table give these commands, which the message centre
// accepts and ignores; they are named by their key.
constexpr WORD IDM_KEY_CTRL_TAB = 111;
constexpr WORD IDM_KEY_CTRL_SHIFT_TAB = 112;
constexpr WORD IDM_KEY_SHIFT_INSERT = 113;
constexpr WORD IDM_KEY_CTRL_HOME = 125;
constexpr WORD IDM_KEY_CTRL_END = 126;
constexpr WORD IDM_KEY_SHIFT_F1 = 131;        // to IDM_KEY_SHIFT_F1 + 11 for Shift+F12
constexpr WORD IDM_KEY_ALT_UP = 202;
constexpr WORD IDM_KEY_ALT_DOWN = 203;
constexpr WORD IDM_KEY_CTRL_ALT_UP = 204;
constexpr WORD IDM_KEY_CTRL_ALT_DOWN = 205;
constexpr WORD IDM_KEY_CTRL_ALT_SHIFT_UP = 206;
constexpr WORD IDM_KEY_CTRL_ALT_SHIFT_DOWN = 207;
constexpr WORD IDM_KEY_ADD = 208;             // the keypad's keys
constexpr WORD IDM_KEY_SUBTRACT = 209;
constexpr WORD IDM_KEY_CTRL_ADD = 212;
constexpr WORD IDM_KEY_CTRL_SUBTRACT = 213;
constexpr WORD IDM_KEY_CTRL_INSERT = 220;
constexpr WORD IDM_KEY_CTRL_F6 = 236;
constexpr WORD IDM_KEY_CTRL_F5 = 242;
constexpr WORD IDM_KEY_CTRL_LEFT = 247;
constexpr WORD IDM_KEY_CTRL_RIGHT = 248;
constexpr WORD IDM_KEY_CTRL_SHIFT_DOWN = 270;
constexpr WORD IDM_KEY_CTRL_SHIFT_UP = 271;
constexpr WORD IDM_KEY_SHIFT_RIGHT = 322;
constexpr WORD IDM_KEY_SHIFT_LEFT = 323;
constexpr WORD IDM_KEY_SHIFT_HOME = 324;
constexpr WORD IDM_KEY_SHIFT_END = 325;
constexpr WORD IDM_KEY_ALT_ENTER = 326;
constexpr WORD IDM_KEY_CTRL_SHIFT_ENTER = 376;
constexpr WORD IDM_KEY_SHIFT_ENTER = 377;
constexpr WORD IDM_KEY_F1 = 401;
constexpr WORD IDM_KEY_F3 = 403;
constexpr WORD IDM_KEY_F7 = 407;
constexpr WORD IDM_KEY_F11 = 411;
constexpr WORD IDM_KEY_CTRL_F1 = 431;         // to IDM_KEY_CTRL_F1 + 3 for Ctrl+F4
constexpr WORD IDM_KEY_CTRL_F7 = 437;         // to IDM_KEY_CTRL_F7 + 5 for Ctrl+F12
constexpr WORD IDM_KEY_ALT_0 = 450;           // Alt + "0" to Alt + "9": IDM_KEY_ALT_0 + the digit

// ---- control identifiers

// The options panel's check box "&Mit Header" carries the header entry's command, so the
// main window hands that command on to the panel as a click of the box.
constexpr WORD IDC_HEADER_CHECKBOX = IDM_VIEW_HEADER;
constexpr WORD IDC_MMAIL_FOLDERS = 101;       // the folder list of the dialog "MMAIL"
constexpr WORD IDC_FIND_TEXT = 1201;          // the dialog "SUCHEN": the text to find
constexpr WORD IDC_FIND_MATCH_CASE = 1202;    // and "Groß-/Kleinschreibung beachten"

// ---- the viewer's display switches. Bits without a meaning are kept and reported back.

enum ViewFlags : DWORD {
  HideHeader = 1,  // the message's own header lines are not shown
  ShowBase64 = 2,  // bodies of base64 parts are shown as their encoded text
  UseColour = 4,   // header lines are drawn in colour
};

// ---- a search: the text and whether its case counts, kept by the session from one search
// to the next and handed to the viewer with XRM_FINDTEXT

constexpr int FindTextSize = 256;  // at most 255 characters and the NUL

struct FindRequest {
  char text[FindTextSize];  // NUL-terminated; empty while nothing was searched
  BYTE matchCase;           // 1: "Groß-/Kleinschreibung beachten"
};

// Where the viewer begins to look: after the occurrence it shows (or from where the user
// clicked), or at the message's beginning.
enum FindStart : WPARAM { FindAfterCurrent = 0, FindFromStart = 1 };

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

// XRM_SHOWMESSAGE hands the viewer a MessageItem, and the viewer reads its lParam as the
// NUL-terminated path of the message file: the path must stay the record's first field.
static_assert(offsetof(MessageItem, path) == 0, "a MessageItem begins with its path");
