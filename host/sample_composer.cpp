// A sample composer library: it accepts interface version 9 and shows the request the
// message centre wrote into section "M" of its settings file, instead of composing.
#include <string>

#include "platform/win32.h"

namespace {

constexpr BYTE ComposerVersion = 9;
constexpr size_t SettingsFileOffset = 0x200;  // the settings file's name in the host record
constexpr DWORD ValueSize = 1024;  // room for a message path of any length the list shows

// The record holds the name as a length byte followed by the characters.
std::string SettingsFileName(const void* hostRecord) {
  const BYTE* field = static_cast<const BYTE*>(hostRecord) + SettingsFileOffset;
  return std::string(reinterpret_cast<const char*>(field + 1), field[0]);
}

std::string RequestValue(const std::string& settingsFile, const char* key) {
  char value[ValueSize] = {};
  GetPrivateProfileStringA("M", key, "", value, ValueSize, settingsFile.c_str());
  return value;
}

std::string DescribeRequest(const std::string& settingsFile) {
  static const struct {
    const char* key;
    const char* label;
  } lines[] = {{"A", "An"}, {"G", "Gruppe"}, {"S", "Betreff"}, {"F", "Datei"}, {"R", "Zitat"}, {"L", "Nummer"}};
  std::string text = "Auftrag an den Editor:";
  for (const auto& line : lines) text += std::string("\n") + line.label + ": " + RequestValue(settingsFile, line.key);
  return text;
}

}  // namespace

extern "C" BOOL GV(HWND, BYTE version) { return version == ComposerVersion; }

extern "C" int MailDlg(HWND mainWindow, void* hostRecord) {
  if (!hostRecord) return 0;
  std::string text = DescribeRequest(SettingsFileName(hostRecord));
  MessageBoxA(mainWindow, text.c_str(), "Composer", MB_OK | MB_ICONINFORMATION);
  return 1;
}
