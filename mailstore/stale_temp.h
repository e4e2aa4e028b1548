// Temporary files of the mail store that a crashed session left in a mail folder,
// removed when a later listing of the folder comes across them.
#pragma once

#include "platform/win32.h"

// Deletes the listed entry of `folder` (a path with its closing separator) when it is a
// file with a name of the mail store's temporary files that nothing has written to for
// an hour; any other entry is left alone. It needs nothing but what the listing found,
// so other entries cost no call to the system.
void RemoveStaleTempFile(LPCSTR folder, LPCSTR name, DWORD attributes, LONGLONG lastWrite);
