// Key translation: the virtual key comes from the key's unshifted symbol (so Shift+1 is
// still the key '1'), except on the keypad, where Num Lock decides between digits and
// movement keys; the character is what Xlib types, converted to Windows-1252.
//
// Sections: virtual keys | characters | translation and held keys
#define XK_PUBLISHING
#define XK_TECHNICAL
#include <X11/keysym.h>

#include "display/x11/keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>

#include "core/codepage.h"

namespace platform::x11 {
namespace {

// A key that types a character but has no key of its own in the layer's tables (the
// platform's VK_OEM_8).
constexpr UINT kOtherCharacterKey = 0xDF;
constexpr UINT kClearKey = 0x0C;  // keypad 5 without Num Lock

// ---------------------------------------------------------------- virtual keys

UINT keypad_key(KeySym s) {
  // Both ranges are contiguous, so XK_KP_7 gives VK_NUMPAD0 + 7.
  if (s >= XK_KP_0 && s <= XK_KP_9) return VK_NUMPAD0 + static_cast<UINT>(s - XK_KP_0);
  switch (s) {
    case XK_KP_Add: return VK_ADD;
    case XK_KP_Subtract: return VK_SUBTRACT;
    case XK_KP_Multiply: return VK_MULTIPLY;
    case XK_KP_Divide: return VK_DIVIDE;
    case XK_KP_Decimal: return VK_DECIMAL;
    case XK_KP_Separator: return VK_SEPARATOR;
    case XK_KP_Enter: return VK_RETURN;
    case XK_KP_Space: return VK_SPACE;
    case XK_KP_Tab: return VK_TAB;
    // These symbols arrive while Num Lock is off. They share virtual keys with the separate
    // movement keys, and only is_extended tells the two apart.
    case XK_KP_Insert: return VK_INSERT;
    case XK_KP_Delete: return VK_DELETE;
    case XK_KP_Home: return VK_HOME;
    case XK_KP_End: return VK_END;
    case XK_KP_Prior: return VK_PRIOR;
    case XK_KP_Next: return VK_NEXT;
    case XK_KP_Left: return VK_LEFT;
    case XK_KP_Up: return VK_UP;
    case XK_KP_Right: return VK_RIGHT;
    case XK_KP_Down: return VK_DOWN;
    case XK_KP_Begin: return kClearKey;
    // Zero means no virtual key; translate then drops the press unless it types a character.
    default: return 0;
  }
}

UINT editing_key(KeySym s) {
  switch (s) {
    case XK_Left: return VK_LEFT;
    case XK_Up: return VK_UP;
    case XK_Right: return VK_RIGHT;
    case XK_Down: return VK_DOWN;
    case XK_Home: return VK_HOME;
    case XK_End: return VK_END;
    case XK_Prior: return VK_PRIOR;
    case XK_Next: return VK_NEXT;
    case XK_Insert: return VK_INSERT;
    case XK_Delete: return VK_DELETE;
    case XK_Tab:
    // Many layouts give this symbol for Shift+Tab.
    case XK_ISO_Left_Tab: return VK_TAB;
    case XK_Return: return VK_RETURN;
    case XK_Escape: return VK_ESCAPE;
    case XK_BackSpace: return VK_BACK;
    case XK_space: return VK_SPACE;
    case XK_Pause: return VK_PAUSE;
    case XK_Num_Lock: return VK_NUMLOCK;
    case XK_Scroll_Lock: return VK_SCROLL;
    default: return 0;
  }
}

// Left and right share one virtual key. For Control, Alt and Meta the extended flag marks the
// right one; the two Shift keys differ only in their scan code.
UINT modifier_key(KeySym s) {
  switch (s) {
    case XK_Shift_L:
    case XK_Shift_R: return VK_SHIFT;
    case XK_Control_L:
    case XK_Control_R: return VK_CONTROL;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R: return VK_MENU;
    case XK_Caps_Lock: return VK_CAPITAL;
    default: return 0;
  }
}

// Punctuation keys of US and German keyboards; their symbols do not overlap.
UINT punctuation_key(KeySym s) {
  // Keys are grouped by position, so the German key for sharp s gets the same virtual key as the
  // US left bracket. Dead accents are listed because such a key reports only its dead symbol.
  switch (s) {
    case XK_semicolon:
    case XK_udiaeresis: return VK_OEM_1;
    case XK_equal:
    case XK_plus: return VK_OEM_PLUS;
    case XK_comma: return VK_OEM_COMMA;
    case XK_minus: return VK_OEM_MINUS;
    case XK_period: return VK_OEM_PERIOD;
    case XK_slash:
    case XK_numbersign: return VK_OEM_2;
    case XK_grave:
    case XK_dead_grave:
    case XK_odiaeresis: return VK_OEM_3;
    case XK_bracketleft:
    case XK_ssharp: return VK_OEM_4;
    case XK_backslash:
    case XK_asciicircum:
    case XK_dead_circumflex: return VK_OEM_5;
    case XK_bracketright:
    case XK_acute:
    case XK_dead_acute: return VK_OEM_6;
    case XK_apostrophe:
    case XK_adiaeresis: return VK_OEM_7;
    case XK_less: return VK_OEM_102;
    default: return 0;
  }
}

// Zero also serves key_symbol as the test for a symbol that names no key here. Keypad symbols are
// not handled; virtual_key sends those to keypad_key.
UINT plain_key(KeySym s) {
  if (s >= XK_a && s <= XK_z) return 'A' + static_cast<UINT>(s - XK_a);
  if (s >= XK_A && s <= XK_Z) return 'A' + static_cast<UINT>(s - XK_A);
  if (s >= XK_0 && s <= XK_9) return '0' + static_cast<UINT>(s - XK_0);
  if (s >= XK_F1 && s <= XK_F12) return VK_F1 + static_cast<UINT>(s - XK_F1);
  if (UINT vk = editing_key(s)) return vk;
  if (UINT vk = modifier_key(s)) return vk;
  return punctuation_key(s);
}

KeySym lower_case(KeySym s) {
  KeySym lower = s, upper = s;
  XConvertCase(s, &lower, &upper);
  return lower;
}

// Separates keys that share a virtual key: XK_Home is extended and XK_KP_Home is not, though both
// are VK_HOME. For Enter it is the other way round, and the keypad's key is the extended one.
bool is_extended(KeySym s) {
  switch (s) {
    case XK_Left: case XK_Up: case XK_Right: case XK_Down:
    case XK_Home: case XK_End: case XK_Prior: case XK_Next:
    case XK_Insert: case XK_Delete:
    case XK_KP_Enter: case XK_KP_Divide:
    case XK_Control_R: case XK_Alt_R: case XK_Meta_R:
    case XK_Num_Lock: return true;
    default: return false;
  }
}

// The symbol the virtual key is taken from.
KeySym key_symbol(KeySym base, KeySym typed) {
  // Must come first: only the typed symbol reflects Num Lock, while the base symbol stays the same
  // in both states.
  if (IsKeypadKey(typed)) return typed;
  // Shift+1 on a US keyboard types XK_exclam, but its base is XK_1, so the key remains '1'.
  if (plain_key(base)) return base;
  // Serves layouts whose first group has no key in the tables. With Cyrillic as the first group
  // and Latin active, a typed XK_Q is lowered to XK_q and gives 'Q'.
  return lower_case(typed);
}

UINT virtual_key(KeySym s) { return IsKeypadKey(s) ? keypad_key(s) : plain_key(s); }

// ---------------------------------------------------------------- characters

// Symbols outside Latin-1 whose characters Windows-1252 has.
char32_t legacy_symbol_char(KeySym s) {
  switch (s) {
    case XK_EuroSign: return 0x20AC;
    case XK_OE: return 0x152;
    case XK_oe: return 0x153;
    case XK_Ydiaeresis: return 0x178;
    case XK_Scaron: return 0x160;
    case XK_scaron: return 0x161;
    case XK_Zcaron: return 0x17D;
    case XK_zcaron: return 0x17E;
    case XK_function: return 0x192;
    case XK_endash: return 0x2013;
    case XK_emdash: return 0x2014;
    case XK_leftsinglequotemark: return 0x2018;
    case XK_rightsinglequotemark: return 0x2019;
    case XK_singlelowquotemark: return 0x201A;
    case XK_leftdoublequotemark: return 0x201C;
    case XK_rightdoublequotemark: return 0x201D;
    case XK_doublelowquotemark: return 0x201E;
    case XK_dagger: return 0x2020;
    case XK_doubledagger: return 0x2021;
    case XK_enfilledcircbullet: return 0x2022;
    case XK_ellipsis: return 0x2026;
    case XK_permille: return 0x2030;
    case XK_trademark: return 0x2122;
    default: return 0;
  }
}

char32_t symbol_char(KeySym s) {
  // Latin-1 symbols have the same numbers as their characters.
  if ((s >= 0x20 && s <= 0x7E) || (s >= 0xA0 && s <= 0xFF)) return static_cast<char32_t>(s);
  // Symbols of this form carry the Unicode value in the low 24 bits: 0x010020AC is U+20AC, the
  // euro sign.
  if ((s & 0xFF000000) == 0x01000000) return static_cast<char32_t>(s & 0x00FFFFFF);
  return legacy_symbol_char(s);
}

BYTE to_cp1252(char32_t u) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<BYTE>(u);
  for (unsigned b = 0x80; b < 0xA0; ++b)
    if (cp1252_to_unicode(static_cast<BYTE>(b)) == u) return static_cast<BYTE>(b);
  return 0;
}

// What the key types: control characters and ASCII as Xlib gives them (they read the
// same in every locale), everything else from the symbol, so the locale's multibyte
// encoding never matters.
BYTE typed_char(KeySym typed, const char* text, int length) {
  if (typed == XK_Delete || typed == XK_KP_Delete) return 0;  // Delete types nothing here
  // Must precede the lookup by symbol: Ctrl+A gives the text 0x01 but the symbol XK_a, which would
  // type a letter. Bytes above 0x7F are left to the symbol.
  if (length == 1 && static_cast<unsigned char>(text[0]) <= 0x7F) return static_cast<BYTE>(text[0]);
  if (char32_t u = symbol_char(typed)) return to_cp1252(u);
  if (typed == XK_ISO_Left_Tab) return '\t';
  return 0;
}

// What an input method's text types: one character the code page has, or nothing - a
// character Windows-1252 cannot hold is not typed at all.
BYTE composed_char(const Composed& c) {
  if (c.symbol == XK_Delete || c.symbol == XK_KP_Delete) return 0;
  const std::string& t = c.text;
  if (t.empty()) return c.symbol == XK_ISO_Left_Tab ? '\t' : 0;
  auto lead = static_cast<unsigned char>(t[0]);
  if (t.size() == 1) return lead <= 0x7F ? lead : 0;
  size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (extra == 0 || t.size() != extra + 1) return 0;
  char32_t u = lead & (0x3F >> extra);
  for (size_t k = 1; k <= extra; ++k) u = (u << 6) | (static_cast<unsigned char>(t[k]) & 0x3F);
  return to_cp1252(u);
}

}  // namespace

// ---------------------------------------------------------------- translation

bool Keyboard::translate(XKeyEvent& key, input::Event* out, const Composed* composed) {
  char text[16];
  KeySym typed = NoSymbol;
  bool press = key.type == KeyPress;
  bool by_method = composed && press;
  int length = 0;
  if (by_method)
    typed = composed->symbol;
  else
    length = XLookupString(&key, text, sizeof text, &typed, nullptr);
  input::Event e;
  e.kind = press ? input::Event::key_down : input::Event::key_up;
  e.scan = key.keycode >= 8 ? (key.keycode - 8) & 0xFF : 0;
  e.has_char = true;
  e.time = static_cast<DWORD>(key.time);
  auto held = down_.find(key.keycode);
  if (!press) {
    if (held == down_.end()) return false;  // its press went elsewhere
    e.vk = held->second.vk;
    e.extended = held->second.extended;
    down_.erase(held);
    *out = e;
    return true;
  }
  KeySym symbol = key_symbol(XLookupKeysym(&key, 0), typed);
  BYTE ch = by_method ? composed_char(*composed) : typed_char(typed, text, length);
  e.vk = virtual_key(symbol);
  if (!e.vk && !ch) return false;
  if (!e.vk) e.vk = kOtherCharacterKey;
  e.extended = is_extended(symbol);
  e.ch = ch;
  // The layer flips its Caps Lock toggle on a press of a key not yet down.
  if (e.vk == VK_CAPITAL && held == down_.end()) caps_ = !caps_;
  down_[key.keycode] = Down{e.vk, e.extended};
  *out = e;
  return true;
}

input::Event Keyboard::release_of(unsigned keycode, const Down& d) {
  input::Event up;
  up.kind = input::Event::key_up;
  up.vk = d.vk;
  up.extended = d.extended;
  up.scan = keycode >= 8 ? (keycode - 8) & 0xFF : 0;
  up.has_char = true;
  return up;
}

std::vector<input::Event> Keyboard::resync(::Display* dpy) {
  std::vector<input::Event> out;
  char keys[32] = {};
  XQueryKeymap(dpy, keys);
  for (auto it = down_.begin(); it != down_.end();) {
    unsigned code = it->first;
    if (code < 256 && (keys[code / 8] & (1 << (code % 8)))) {
      ++it;
      continue;
    }
    out.push_back(release_of(code, it->second));
    it = down_.erase(it);
  }
  XkbStateRec state{};
  if (XkbGetState(dpy, XkbUseCoreKbd, &state) == Success) {
    bool locked = (state.locked_mods & LockMask) != 0;
    if (locked != caps_) {
      input::Event press;
      press.kind = input::Event::key_down;
      press.vk = VK_CAPITAL;
      press.has_char = true;
      out.push_back(press);
      press.kind = input::Event::key_up;
      out.push_back(press);
      caps_ = locked;
    }
  }
  return out;
}

unsigned Keyboard::modifier_of(::Display* dpy, unsigned keycode) {
  if (!modifier_map_read_) {
    modifier_bits_.clear();
    if (XModifierKeymap* map = XGetModifierMapping(dpy)) {
      for (int mod = 0; mod < 8; ++mod)
        for (int i = 0; i < map->max_keypermod; ++i)
          if (KeyCode code = map->modifiermap[mod * map->max_keypermod + i]) modifier_bits_[code] |= 1u << mod;
      XFreeModifiermap(map);
    }
    modifier_map_read_ = true;
  }
  auto it = modifier_bits_.find(keycode);
  return it == modifier_bits_.end() ? 0 : it->second;
}

// Caps Lock and Num Lock are left to resync: their bits are the locks' state, not the
// keys' being held.
std::vector<input::Event> Keyboard::follow_modifiers(::Display* dpy, unsigned state) {
  std::vector<input::Event> out;
  for (auto it = down_.begin(); it != down_.end();) {
    unsigned bits = it->second.vk == VK_CAPITAL || it->second.vk == VK_NUMLOCK ? 0 : modifier_of(dpy, it->first);
    if (!bits || (state & bits)) {
      ++it;
      continue;
    }
    out.push_back(release_of(it->first, it->second));
    it = down_.erase(it);
  }
  return out;
}

}  // namespace platform::x11
