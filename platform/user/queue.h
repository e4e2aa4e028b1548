// The message queue's internal face: the input conversion feeds it, painting is asked for
// the next window to paint, the testing API drains and resets it.
#pragma once

#include <deque>
#include <functional>

#include "platform/win32.h"

namespace platform::user {

// Converts raw input events into messages until at least one message is produced or the
// raw queue is empty; returns whether messages were appended.
bool convert_input(std::deque<MSG>& out);
bool raw_input_pending();
// The key state GetKeyState reports, brought up to date when a key message is removed.
void note_removed_message(const MSG& msg);
// The character TranslateMessage posts for a key message retrieved from the queue; 0
// when the message is not one of those (then the layout decides).
bool character_for(const MSG& msg, BYTE* ch);
void reset_input();

HWND window_to_paint(HWND filter);   // paints pending frames on the way; none when idle
bool paint_pending();

using WaitHook = std::function<void()>;
void set_wait_hook(WaitHook hook);
void reset_queue();
bool queue_idle();                   // nothing posted, no input, nothing to paint

HWND window_at(POINT screen, bool skip_transparent);

}  // namespace platform::user
