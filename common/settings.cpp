// The settings routines: NUL-terminated copies of the Str255 arguments handed to the
// platform's profile calls.
#include "common/settings.h"

#include "common/numbers.h"

#include <string>
#include <string_view>

namespace {

constexpr DWORD SettingTextBuffer = 254;

// A Str255 as the C string the platform takes.
struct CText {
  explicit CText(const Str255& text) { text.copy_to(chars, sizeof chars); }
  CHAR chars[Str255::MaxLength + 1];
};

// Every value the message centre writes passes here. The platform writes a value as it
// stands, so a line break in it (a folder's name, a header text, a path through such a
// folder) would begin lines of its own in the file: keys or sections planted there, which
// later sessions read. So a value is cut at its first CR or LF.
void WriteValue(const Str255& fileName, const Str255& section, const Str255& key, std::string_view value) {
  CText file(fileName), sec(section), k(key);
  std::string firstLine(value.substr(0, value.find_first_of("\r\n")));
  WritePrivateProfileStringA(sec.chars, k.chars, firstLine.c_str(), file.chars);
}

}  // namespace

LONG ReadSettingNumber(const Str255& fileName, const Str255& section, const Str255& key, LONG defaultNumber) {
  CText file(fileName), sec(section), k(key);
  return static_cast<LONG>(GetPrivateProfileIntA(sec.chars, k.chars, defaultNumber, file.chars));
}

Str255 ReadSettingText(const Str255& fileName, const Str255& section, const Str255& key, const Str255& defaultText) {
  CText file(fileName), sec(section), k(key), fallback(defaultText);
  CHAR buffer[SettingTextBuffer];
  DWORD count = GetPrivateProfileStringA(sec.chars, k.chars, fallback.chars, buffer, SettingTextBuffer, file.chars);
  if (count > SettingTextBuffer - 1) count = SettingTextBuffer - 1;
  return Str255(std::string_view(buffer, count));
}

void WriteSettingText(const Str255& fileName, const Str255& section, const Str255& key, const Str255& text) {
  WriteValue(fileName, section, key, text.view());
}

void WriteSettingCText(const Str255& fileName, const Str255& section, const Str255& key, LPCSTR text) {
  WriteValue(fileName, section, key, text ? text : "");
}

void WriteSettingNumber(const Str255& fileName, const Str255& section, const Str255& key, LONG number) {
  WriteSettingText(fileName, section, key, NumberToText(number));
}

LONG ReadSettingNumber(const Str255& fileName, const NumberSetting& setting) {
  return ReadSettingNumber(fileName, setting.section, setting.key, setting.defaultNumber);
}

Str255 ReadSettingText(const Str255& fileName, const TextSetting& setting) {
  return ReadSettingText(fileName, setting.section, setting.key, setting.defaultText);
}

void WriteSettingText(const Str255& fileName, const TextSetting& setting, const Str255& text) {
  WriteSettingText(fileName, setting.section, setting.key, text);
}

void WriteSettingCText(const Str255& fileName, const TextSetting& setting, LPCSTR text) {
  WriteSettingCText(fileName, setting.section, setting.key, text);
}

void WriteSettingNumber(const Str255& fileName, const NumberSetting& setting, LONG number) {
  WriteSettingNumber(fileName, setting.section, setting.key, number);
}
