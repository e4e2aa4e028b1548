// The message list box's procedure and the listing of a folder, within mailstore/.
#pragma once

#include "mailstore/mailstore.h"
#include "mailstore/summary_cache.h"

// Tab gives the focus to the main window; Delete sends it IDM_DELETE first;
// XRM_LOADFOLDER lists the folder, XRM_FOLDERCHANGED follows its changes (folder_follow.h);
// everything else is the list box's own.
LRESULT CALLBACK MessageListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Lists the folder the selector shows, selects the first unread message, hands it to the
// viewer and marks it read.
void ScanFolder(SessionRecord* session);
// A name the list takes as a message's: a number other than 0, not beginning with ".".
BOOL IsMessageName(LPCSTR name);
// Adds the folder's entry `name` as a message when its name is a number other than 0 and
// its summary can be had, from the cache or from the file; a record that is not inserted
// is released here.
void AddMessageItem(SessionRecord* session, LPCSTR name, const FILE_ID_EXTD_DIR_INFO& entry, ListingCache& cache);
