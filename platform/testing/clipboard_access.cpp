// The testing API's hand on the clipboard: what another program would read and set.
#include "platform/testing.h"
#include "user/clipboard.h"

namespace platform::testing {

std::optional<std::string> clipboard_text() { return user::clipboard_text_now(); }

bool set_clipboard_text(std::string_view cp1252) { return user::put_foreign_clipboard_text(cp1252); }

}  // namespace platform::testing
