// The folder selector's mail entries, within mailstore/.
#pragma once

#include "mailstore/mailstore.h"

// Appends "Mail:" and the entry's name for a directory whose name does not begin with
// "."; other entries are passed over.
void AddFolderEntry(HWND folderSelector, const WIN32_FIND_DATAA& entry);
