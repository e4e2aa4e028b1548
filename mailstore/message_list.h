// The message list: the owner-drawn, sorted list box with one entry per message file of
// the folder the folder selector names; each entry refers to its MessageItem.
#pragma once

#include "common/session_record.h"
#include "platform/win32.h"

// Creates the list box as a child of the main window, takes over its window procedure
// with MessageListProc and keeps the session in its user data.
HWND CreateMessageList(HWND mainWindow, SessionRecord* session);
// Tab gives the focus to the main window; Delete sends it the delete command first;
// XRM_LOADFOLDER lists the folder; everything else is the list box's own.
LRESULT CALLBACK MessageListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Lists the folder the selector shows, selects the first unread message, hands it to the
// viewer and marks it read.
void ScanFolder(SessionRecord* session);
// Adds the entry as a message when its name is a number other than 0 and its summary can
// be read; a record that is not inserted is released here.
void AddMessageItem(SessionRecord* session, const WIN32_FIND_DATAA& entry);
