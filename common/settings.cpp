// The settings routines: NUL-terminated copies of the Str255 arguments handed to the
// platform's profile calls.
#include "common/settings.h"

#include "common/numbers.h"

namespace {

constexpr DWORD SettingTextBuffer = 254;

// A Str255 as the C string the platform takes.
struct CText {
  explicit CText(const Str255& text) { text.copy_to(chars, sizeof chars); }
  CHAR chars[Str255::MaxLength + 1];
};

// The platform writes a value as it stands, so a line break in it (a folder's name, a
// header text) would begin lines of its own in the file: keys or sections planted there.
Str255 FirstLineOf(const Str255& text) {
  std::string_view v = text.view();
  size_t end = v.find_first_of("\r\n");
  return end == std::string_view::npos ? text : Str255(v.substr(0, end));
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
  CText file(fileName), sec(section), k(key), value(FirstLineOf(text));
  WritePrivateProfileStringA(sec.chars, k.chars, value.chars, file.chars);
}

void WriteSettingCText(const Str255& fileName, const Str255& section, const Str255& key, LPCSTR text) {
  CText file(fileName), sec(section), k(key);
  WritePrivateProfileStringA(sec.chars, k.chars, text ? text : "", file.chars);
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
