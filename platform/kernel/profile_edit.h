// Edits of a profile file's bytes: every line that an edit does not concern keeps its
// bytes exactly; lines that are added end with CR LF; a key's line that is written holds
// "key=value" and nothing else.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kernel/profile_text.h"

namespace platform::kernel {

// The file with the key set to `value`: replaced in place when the key is there, added
// to the end of its section when only the section is, else a new section at the end.
std::string with_value(const ProfileText& text, std::string_view section, std::string_view key,
                       std::string_view value);
// The file without the key's line, or none when there is no such key.
std::optional<std::string> without_key(const ProfileText& text, std::string_view section, std::string_view key);
// The file without the section's header and lines, or none when there is no such section.
std::optional<std::string> without_section(const ProfileText& text, std::string_view section);

}  // namespace platform::kernel
