// The folder selector's mail entries, within mailstore/: "Mail:" followed directly by
// the folder's name. The entry's first character tells its kind ("M" mail, "N" news), and
// the prefix is what the listing and the folder dialog take off.
#pragma once

#include "mailstore/mailstore.h"

constexpr char MailEntryPrefix[] = "Mail:";

// The folder name of a mail entry, what follows its prefix; none for an entry of another
// kind.
LPCSTR MailEntryFolder(LPCSTR entry);

// Appends "Mail:" and the entry's name for a directory whose name does not begin with
// "."; other entries are passed over.
void AddFolderEntry(HWND folderSelector, const WIN32_FIND_DATAA& entry);
