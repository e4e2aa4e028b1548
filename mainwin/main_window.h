// The main window "ZEP_XR" within mainwin/: its class, the message loop's flags, and the
// parts of its window procedure (layout, splitter, list lines, commands, check marks).
#pragma once

#include "mainwin/mainwin.h"

constexpr char MainWindowClassName[] = "ZEP_XR";
constexpr char MainWindowCaption[] = "Depeschenhaus";

// Library-wide flags: the loop ends when the main window is destroyed or asked to close;
// a splitter drag is under way between press and release.
extern bool LoopEnd;
extern bool Dragging;

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Pane geometry and the splitter (layout.cpp).
constexpr int SplitterBand = 4;
void LayoutPanes(HWND mainWindow, const SessionRecord* session);
LRESULT SplitterMouseMove(HWND mainWindow, SessionRecord* session, LPARAM lp);
void PaintMainWindow(HWND mainWindow, const SessionRecord* session);

// Placement and list height (placement.cpp).
void RestorePlacement(HWND mainWindow, SessionRecord* session);
void SavePlacement(HWND mainWindow, SessionRecord* session);

// The owner-drawn message list (list_lines.cpp).
LRESULT DrawListLine(const DRAWITEMSTRUCT* item);
LRESULT CompareListLines(const COMPAREITEMSTRUCT* items);
LRESULT DeleteListLine(const DELETEITEMSTRUCT* item);

// What the user is told of an operation on the mail store (report.cpp).
void ReportOutcome(const OutcomeReport& report);

// Commands, keys and check marks (commands.cpp, check_marks.cpp).
LRESULT MainWindowCommand(HWND mainWindow, SessionRecord* session, WPARAM wp, LPARAM lp);
void MainWindowKey(HWND mainWindow, SessionRecord* session, WPARAM vk);
void SetInitialCheckMarks(SessionRecord* session);

// Finding (find.cpp): the session's last search once more, after the occurrence the
// viewer shows, then in the following messages of the list; `owner` owns the message box
// that says the text was not found.
void FindNext(HWND mainWindow, SessionRecord* session, HWND owner);
// The dialog "Suchen" (find_dialog.cpp), open until it is cancelled.
void ShowFindDialog(HWND mainWindow, SessionRecord* session);
void ViewFlagsChanged(SessionRecord* session, HWND sender, DWORD flags);
