// The message list follows the folder it shows: the layer's change notification for the
// folder reaches the list as XRM_FOLDERCHANGED, and each message that another program
// delivered, removed or changed meanwhile gets, loses or updates its entry. Nothing is
// marked, shown or selected by it: the selection stays on its entry (none when that
// entry went), the viewer keeps what it shows, the rows on the screen stay in place.
#pragma once

#include "mailstore/mailstore.h"

// Starts following the session's folder path, ending any earlier following.
void FollowFolder(SessionRecord* session);
// Ends the following (a news entry is shown, the list goes).
void StopFollowingFolder(SessionRecord* session);
// XRM_FOLDERCHANGED: the notification taken, the entries it names brought up to date; a
// combined notification, or one about the folder itself, compares the whole folder with
// the list.
void FollowFolderChange(SessionRecord* session, WPARAM change, LPARAM processId);
