// The queue's side of change notifications: the descriptor a waiting loop watches besides
// the display, and the posting of the changes that have arrived.
#pragma once

namespace platform::shell {

// Readable when the file system has reported changes to a watched folder; -1 while no
// folder is watched.
int change_descriptor();
// Reads every change that has arrived and posts its notification; returns at once when
// nothing is watched or nothing has arrived.
void post_changes();
// Ends every registration and forgets its notifications (a clean window system).
void reset_change_notifications();

}  // namespace platform::shell
