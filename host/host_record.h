// The record xr-host hands to CreateXR: 15,024 zero-filled bytes with the paths, the font
// height and the handles the message centre reads at fixed offsets, and the main window
// handle it writes back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win32.h"

namespace xrhost {

// Offsets of the fields this host fills or reads; every other byte stays zero.
enum RecordField : size_t {
  BaseDirectoryField = 0x000,     // text of 255 at most (a length byte, then the characters)
  MailSettingsField = 0x100,      // mail.ini
  SettingsField = 0x200,          // xr.ini
  TextsField = 0x400,             // texts.ini
  ComposerField = 0x1728,         // NUL-terminated
  FontHeightField = 0x2B48,       // 32 bits
  MainWindowField = 0x305C,       // 32 bits, written by the message centre
  HostWindowField = 0x3260,       // 32 bits
  HostInstanceField = 0x3AAC,     // 32 bits
};

class HostRecord {
 public:
  static constexpr size_t size = 15024;
  static constexpr size_t text_capacity = 255;
  // The composer's name is handed to LoadLibraryA, which takes paths of MAX_PATH.
  static constexpr size_t composer_capacity = MAX_PATH - 1;
  static constexpr int32_t font_height = 13;

  // False, leaving the field as it was, when the text does not fit.
  bool set_text(RecordField field, std::string_view text);
  bool set_composer(std::string_view file);
  void set_u32(RecordField field, uint32_t value);
  void set_handle(RecordField field, const void* handle);

  std::string text(RecordField field) const;
  std::string composer() const;
  uint32_t u32(RecordField field) const;
  HWND main_window() const;

  void* data() { return m_bytes.data(); }
  const uint8_t* bytes() const { return m_bytes.data(); }

 private:
  std::array<uint8_t, size> m_bytes{};
};

// Window and instance handles are small numbers, so they fit the record's 32-bit fields.
uint32_t handle_field(const void* handle);

// Fills the record for a host directory (absolute, with a closing "/"): the directory, the
// paths of its three profile files, the composer's name (may be empty) and the font
// height. False, with the reason, when a path does not fit its field.
bool fill_record(HostRecord& record, std::string_view host_directory, std::string_view composer,
                 std::string* error);

}  // namespace xrhost
