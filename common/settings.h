// Profile-file access for every setting of the message centre: numbers and texts read
// and written through the platform, nothing cached. The section and key constants are in
// common/setting_keys.h.
#pragma once

#include "common/setting_keys.h"
#include "common/str255.h"

// The platform's integer reading of the key; the default when file, section or key is
// missing.
LONG ReadSettingNumber(const Str255& fileName, const Str255& section, const Str255& key, LONG defaultNumber);
// The key's text as read into a buffer of 254 bytes, so at most 253 characters; the
// default text when file, section or key is missing.
Str255 ReadSettingText(const Str255& fileName, const Str255& section, const Str255& key, const Str255& defaultText);
// Writes the key; a file that cannot be written keeps its old value, unreported. Every
// writer here cuts the value at its first CR or LF.
void WriteSettingText(const Str255& fileName, const Str255& section, const Str255& key, const Str255& text);
// Writes the number's decimal text as NumberToText gives it.
void WriteSettingNumber(const Str255& fileName, const Str255& section, const Str255& key, LONG number);

// Writes a NUL-terminated text whole, however long: a message path may have more
// characters than a Str255 holds (up to 263), and a request must name it as it is.
void WriteSettingCText(const Str255& fileName, const Str255& section, const Str255& key, LPCSTR text);

// The same with a setting of the table.
LONG ReadSettingNumber(const Str255& fileName, const NumberSetting& setting);
Str255 ReadSettingText(const Str255& fileName, const TextSetting& setting);
void WriteSettingText(const Str255& fileName, const TextSetting& setting, const Str255& text);
void WriteSettingCText(const Str255& fileName, const TextSetting& setting, LPCSTR text);
void WriteSettingNumber(const Str255& fileName, const NumberSetting& setting, LONG number);
