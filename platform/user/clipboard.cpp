// The clipboard: opened by one window (or the task) at a time, data in global memory
// blocks that belong to the clipboard once set, CF_TEXT, CF_OEMTEXT and CF_UNICODETEXT
// each made from another on request, and the display's selection: text set here is
// offered to other programs on CloseClipboard, and another program's text is what the
// clipboard holds after it took the selection.
//
// Sections: state | blocks | the display's side | formats | API
#include "user/clipboard.h"

#include <cstring>
#include <map>

#include "core/clipboard_text.h"
#include "display/display.h"

namespace platform::user {
namespace {

// ---------------------------------------------------------------- state

struct Clipboard {
  bool open = false;
  HWND opener = nullptr;   // null: opened for the task
  HWND owner = nullptr;    // the window that emptied it last
  std::map<UINT, HGLOBAL> data;  // the formats set, each block the clipboard's
  std::map<UINT, HGLOBAL> made;  // formats made on request, freed with the data
  bool changed = false;    // emptied or set during this opening: offered at the close
  // Another program's text while it holds the selection, read once per opening.
  std::optional<std::optional<std::string>> foreign;
};

Clipboard& board() {
  static Clipboard c;
  return c;
}

bool is_text_format(UINT format) { return format == CF_TEXT || format == CF_OEMTEXT || format == CF_UNICODETEXT; }

// ---------------------------------------------------------------- blocks

HGLOBAL block_of(const void* bytes, size_t size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!h) return nullptr;
  std::memcpy(GlobalLock(h), bytes, size);
  GlobalUnlock(h);
  return h;
}

HGLOBAL text_block(std::string_view text) {
  std::string z(text);
  return block_of(z.c_str(), z.size() + 1);
}

HGLOBAL unicode_block(std::u16string_view text) {
  std::u16string z(text);
  return block_of(z.c_str(), (z.size() + 1) * sizeof(char16_t));
}

// A block's text up to its first NUL or its end.
std::string text_in(HGLOBAL h) {
  auto* p = static_cast<const char*>(GlobalLock(h));
  if (!p) return {};
  size_t size = GlobalSize(h);
  std::string s(p, strnlen(p, size));
  GlobalUnlock(h);
  return s;
}

std::u16string unicode_in(HGLOBAL h) {
  auto* p = static_cast<const char16_t*>(GlobalLock(h));
  if (!p) return {};
  size_t units = GlobalSize(h) / sizeof(char16_t), n = 0;
  while (n < units && p[n]) ++n;
  std::u16string s(p, n);
  GlobalUnlock(h);
  return s;
}

void free_blocks(std::map<UINT, HGLOBAL>& blocks) {
  for (auto& [format, h] : blocks) GlobalFree(h);
  blocks.clear();
}

// The owner is told its data is gone, as another EmptyClipboard tells it.
void drop_data() {
  Clipboard& c = board();
  HWND owner = c.owner;
  free_blocks(c.data);
  free_blocks(c.made);
  c.owner = nullptr;
  if (owner && IsWindow(owner)) SendMessageA(owner, WM_DESTROYCLIPBOARD, 0, 0);
}

// ---------------------------------------------------------------- the display's side

// The layer's own text as CF_TEXT, from whichever text format was set.
std::optional<std::string> own_text() {
  Clipboard& c = board();
  if (auto it = c.data.find(CF_TEXT); it != c.data.end()) return text_in(it->second);
  if (auto it = c.data.find(CF_UNICODETEXT); it != c.data.end()) return clip::from_utf16(unicode_in(it->second));
  if (auto it = c.data.find(CF_OEMTEXT); it != c.data.end()) return clip::from_oem(text_in(it->second));
  return std::nullopt;
}

// Another program took the selection: what the layer held is gone.
void follow_display() {
  if (display().selection_taken(Selection::clipboard) && (!board().data.empty() || board().owner)) drop_data();
}

const std::optional<std::string>& foreign_text() {
  Clipboard& c = board();
  if (!c.open || !c.foreign) c.foreign = c.data.empty() ? display().foreign_selection(Selection::clipboard)
                                                        : std::optional<std::string>();
  return *c.foreign;
}

// ---------------------------------------------------------------- formats

// The text a format would be made from: the layer's own data, or another program's.
std::optional<std::string> source_text() {
  if (std::optional<std::string> own = own_text()) return own;
  return foreign_text();
}

HGLOBAL make_format(UINT format) {
  std::optional<std::string> text = source_text();
  if (!text) return nullptr;
  switch (format) {
    case CF_TEXT: return text_block(*text);
    case CF_OEMTEXT: return text_block(clip::to_oem(*text));
    case CF_UNICODETEXT: return unicode_block(clip::to_utf16(*text));
    default: return nullptr;
  }
}

bool opened_by_caller_gone() {
  Clipboard& c = board();
  return c.open && c.opener && !IsWindow(c.opener);
}

}  // namespace

void forget_clipboard_window(HWND hwnd) {
  Clipboard& c = board();
  if (c.open && c.opener == hwnd) {
    c.open = false;
    c.opener = nullptr;
    c.foreign.reset();
  }
  if (c.owner == hwnd) c.owner = nullptr;
  forget_primary_owner(hwnd);
}

void reset_clipboard() {
  Clipboard& c = board();
  free_blocks(c.data);
  free_blocks(c.made);
  c = Clipboard{};
  display().offer_selection(Selection::clipboard, std::nullopt);
}

std::optional<std::string> clipboard_text_now() {
  follow_display();
  if (std::optional<std::string> own = own_text()) return own;
  return display().foreign_selection(Selection::clipboard);
}

bool put_foreign_clipboard_text(std::string_view cp1252) {
  Clipboard& c = board();
  if (c.open && !opened_by_caller_gone()) return false;
  drop_data();
  c.data[CF_TEXT] = text_block(cp1252);
  return true;
}

}  // namespace platform::user

// ---------------------------------------------------------------- API

using namespace platform;
using namespace platform::user;

BOOL WINAPI OpenClipboard(HWND owner) {
  Clipboard& c = board();
  if (opened_by_caller_gone()) c.open = false;
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (c.open) {
    if (c.opener == owner) return TRUE;
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  follow_display();
  c.open = true;
  c.opener = owner;
  c.changed = false;
  c.foreign.reset();
  return TRUE;
}

BOOL WINAPI CloseClipboard(void) {
  Clipboard& c = board();
  if (!c.open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  c.open = false;
  c.foreign.reset();
  if (c.changed) display().offer_selection(Selection::clipboard, own_text());
  c.changed = false;
  return TRUE;
}

// The opener becomes the owner; opened for the task, the clipboard has no owner then and
// takes no data.
BOOL WINAPI EmptyClipboard(void) {
  Clipboard& c = board();
  if (!c.open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  drop_data();
  c.owner = c.opener;
  c.changed = true;
  c.foreign = std::optional<std::string>();
  return TRUE;
}

// Data is given, not lent: the clipboard frees the block when it is emptied. Rendering
// on request (a null block) is not offered.
HANDLE WINAPI SetClipboardData(UINT format, HANDLE memory) {
  Clipboard& c = board();
  if (!c.open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  if (!c.owner && !c.opener) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  if (!memory || (GlobalSize(memory) == 0 && GetLastError() == ERROR_INVALID_HANDLE)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!c.owner) c.owner = c.opener;
  if (auto it = c.data.find(format); it != c.data.end() && it->second != memory) GlobalFree(it->second);
  c.data[format] = memory;
  free_blocks(c.made);
  c.changed = true;
  c.foreign = std::optional<std::string>();
  return memory;
}

HANDLE WINAPI GetClipboardData(UINT format) {
  Clipboard& c = board();
  if (!c.open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  if (auto it = c.data.find(format); it != c.data.end()) return it->second;
  if (auto it = c.made.find(format); it != c.made.end()) return it->second;
  if (!is_text_format(format)) return nullptr;
  HGLOBAL made = make_format(format);
  if (made) c.made[format] = made;
  return made;
}

BOOL WINAPI IsClipboardFormatAvailable(UINT format) {
  Clipboard& c = board();
  if (!c.open) follow_display();
  if (c.data.count(format)) return TRUE;
  if (!is_text_format(format)) return FALSE;
  if (own_text()) return TRUE;
  return foreign_text().has_value();
}

HWND WINAPI GetClipboardOwner(void) {
  if (!board().open) follow_display();
  HWND owner = board().owner;
  return IsWindow(owner) ? owner : nullptr;
}

HWND WINAPI GetOpenClipboardWindow(void) {
  Clipboard& c = board();
  return c.open && !opened_by_caller_gone() ? c.opener : nullptr;
}
