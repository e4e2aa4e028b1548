// Reading and writing the fields of the record xr-host hands to CreateXR.
#include "host_record.h"

#include <cstring>

namespace xrhost {

// Stores one length byte, the text, and zeros up to text_capacity: "abc" becomes 3, a, b, c, then
// zeros, so nothing of a longer earlier text remains. A text that is too long is refused before a
// byte is written.
bool HostRecord::set_text(RecordField field, std::string_view text) {
  if (text.size() > text_capacity) return false;
  m_bytes[field] = static_cast<uint8_t>(text.size());
  std::memcpy(&m_bytes[field + 1], text.data(), text.size());
  std::memset(&m_bytes[field + 1 + text.size()], 0, text_capacity - text.size());
  return true;
}

// This field has no length byte; its text ends at the first NUL. A name containing a NUL is
// therefore refused, and the field's composer_capacity + 1 bytes leave room for at least one
// closing zero.
bool HostRecord::set_composer(std::string_view file) {
  if (file.size() > composer_capacity || file.find('\0') != std::string_view::npos) return false;
  std::memcpy(&m_bytes[ComposerField], file.data(), file.size());
  std::memset(&m_bytes[ComposerField + file.size()], 0, composer_capacity + 1 - file.size());
  return true;
}

// Copied bytewise because a field's offset need not be aligned for a 32-bit access.
void HostRecord::set_u32(RecordField field, uint32_t value) { std::memcpy(&m_bytes[field], &value, sizeof value); }

void HostRecord::set_handle(RecordField field, const void* handle) { set_u32(field, handle_field(handle)); }

// The length byte alone decides where the text ends, so NULs within it are kept.
std::string HostRecord::text(RecordField field) const {
  return std::string(reinterpret_cast<const char*>(&m_bytes[field + 1]), m_bytes[field]);
}

std::string HostRecord::composer() const {
  const char* start = reinterpret_cast<const char*>(&m_bytes[ComposerField]);
  return std::string(start, strnlen(start, composer_capacity + 1));
}

uint32_t HostRecord::u32(RecordField field) const {
  uint32_t value = 0;
  std::memcpy(&value, &m_bytes[field], sizeof value);
  return value;
}

// Widens the stored 32 bits with zeros, so a handle comes back intact only if its value fits in 32
// bits.
HWND HostRecord::main_window() const {
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(u32(MainWindowField)));
}

// Keeps the low 32 bits: 0x100000010 would become 0x10.
uint32_t handle_field(const void* handle) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)); }

// The file names are simply appended, so host_directory must end with "/": "/srv/demo/" gives
// "/srv/demo/mail.ini". On failure the fields set before the refused one keep their new values.
bool fill_record(HostRecord& record, std::string_view host_directory, std::string_view composer,
                 std::string* error) {
  std::string dir(host_directory);
  const struct {
    RecordField field;
    std::string text;
  } texts[] = {{BaseDirectoryField, dir},
               {MailSettingsField, dir + "mail.ini"},
               {SettingsField, dir + "xr.ini"},
               {TextsField, dir + "texts.ini"}};
  for (const auto& t : texts) {
    if (!record.set_text(t.field, t.text)) {
      *error = "the path " + t.text + " is longer than " + std::to_string(HostRecord::text_capacity) + " characters";
      return false;
    }
  }
  if (!record.set_composer(composer)) {
    *error = "the composer's name is longer than " + std::to_string(HostRecord::composer_capacity) + " characters";
    return false;
  }
  record.set_u32(FontHeightField, HostRecord::font_height);
  return true;
}

}  // namespace xrhost
