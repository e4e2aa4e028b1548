// A clean window system for the next test: no windows, no queued input or messages, no
// application classes, no focus, capture or modal loop.
#include "user/reset.h"

#include "user/caret.h"
#include "user/class_table.h"
#include "user/clipboard.h"
#include "user/defwindow.h"
#include "user/focus.h"
#include "user/modal.h"
#include "user/queue.h"
#include "user/window.h"

namespace platform::user {

void reset() {
  for (int round = 0; round < 4 && !top_levels().empty(); ++round) reset_windows();
  reset_queue();
  reset_caret();
  reset_clipboard();
  reset_primary();
  set_default_hook(nullptr);
  reset_focus();
  reset_modal();
  forget_application_classes();
  SetCursor(nullptr);
}

}  // namespace platform::user
