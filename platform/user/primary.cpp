// The primary selection the layer offers for one of its windows (XrSetPrimaryText): kept
// here for XrGetPrimaryText and handed to the display, which offers it to other programs.
#include <cstring>
#include <string>

#include "display/display.h"
#include "user/clipboard.h"

namespace platform::user {
namespace {

struct Primary {
  HWND owner = nullptr;
  std::string text;
};

Primary& primary() {
  static Primary p;
  return p;
}

void take_back() {
  Primary& p = primary();
  bool had = p.owner != nullptr;
  p = Primary{};
  if (had) display().offer_selection(Selection::primary, std::nullopt);
}

}  // namespace

void forget_primary_owner(HWND hwnd) {
  if (hwnd && primary().owner == hwnd) take_back();
}

void reset_primary() { take_back(); }

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

BOOL WINAPI XrSetPrimaryText(HWND owner, const char* text, size_t len) {
  if (!text || !owner) {
    take_back();
    return TRUE;
  }
  if (!IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Primary& p = primary();
  p.owner = owner;
  p.text.assign(text, len);
  display().offer_selection(Selection::primary, p.text);
  return TRUE;
}

size_t WINAPI XrGetPrimaryText(char* buffer, size_t size) {
  Primary& p = primary();
  if (p.owner && display().selection_taken(Selection::primary)) p = Primary{};
  if (!p.owner) {
    if (buffer && size) buffer[0] = 0;
    return 0;
  }
  if (buffer && size) {
    size_t n = std::min(size - 1, p.text.size());
    std::memcpy(buffer, p.text.data(), n);
    buffer[n] = 0;
  }
  return p.text.size();
}
