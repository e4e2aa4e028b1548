// The clipboard's and the primary selection's internal face: what the window system tells
// them when a window goes or the test reset runs, and the testing API's access.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win32.h"

namespace platform::user {

// The window goes: it no longer has the clipboard open or owns it, and its primary
// selection is taken back.
void forget_clipboard_window(HWND hwnd);
void reset_clipboard();
void forget_primary_owner(HWND hwnd);  // primary.cpp
void reset_primary();

// The clipboard's text as CF_TEXT would give it, as another program of this machine would
// see it; none when the clipboard holds no text.
std::optional<std::string> clipboard_text_now();
// Another program puts text on the clipboard: the layer's data and owner are gone. False
// while a window has the clipboard open.
bool put_foreign_clipboard_text(std::string_view cp1252);

}  // namespace platform::user
