// The folder selector's entries: one "Mail:" entry per mail folder under the mail root,
// in the order of the directory listing, then the two news entries.
#pragma once

#include "platform/win32.h"

// Fills the selector, selects the entry listed last (or the first one) and posts
// XRM_LOADFOLDER with its index to the session's message list.
void FillFolderList(HWND folderSelector);
// Appends "Mail:" and the entry's name for a directory whose name does not begin with
// "."; other entries are passed over.
void AddFolderEntry(HWND folderSelector, const WIN32_FIND_DATAA& entry);
