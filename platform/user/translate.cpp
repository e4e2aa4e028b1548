// TranslateMessage: key messages become character messages, with the character the
// display reported for the key, or the one a US layout gives for it.
#include "user/keyboard.h"
#include "user/queue.h"

namespace platform::user {
namespace {

// Turns a key press into a character and posts it behind the key message. TranslateMessage asks
// character_for first and falls back to key_char, which tries letters, digits and control keys,
// then the keypad, then the punctuation here. A 0 means "no character" all the way through, and
// then nothing is posted.
BYTE shifted_punctuation(UINT vk, bool shift) {
  switch (vk) {
    case VK_OEM_1: return shift ? ':' : ';';
    case VK_OEM_PLUS: return shift ? '+' : '=';
    case VK_OEM_COMMA: return shift ? '<' : ',';
    case VK_OEM_MINUS: return shift ? '_' : '-';
    case VK_OEM_PERIOD: return shift ? '>' : '.';
    case VK_OEM_2: return shift ? '?' : '/';
    case VK_OEM_3: return shift ? '~' : '`';
    case VK_OEM_4: return shift ? '{' : '[';
    case VK_OEM_5: return shift ? '|' : '\\';
    case VK_OEM_6: return shift ? '}' : ']';
    case VK_OEM_7: return shift ? '"' : '\'';
    default: return 0;
  }
}

BYTE keypad(UINT vk) {
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<BYTE>('0' + (vk - VK_NUMPAD0));
  switch (vk) {
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DIVIDE: return '/';
    case VK_DECIMAL: return '.';
    default: return 0;
  }
}

}  // namespace

BYTE key_char(UINT vk, bool shift, bool caps, bool ctrl, bool alt) {
  if (ctrl && alt) return 0;
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl with a letter gives its place in the alphabet: 'C' is 67 - 65 + 1 = 3.
    if (ctrl) return static_cast<BYTE>(vk - 'A' + 1);
    // Shift and Caps Lock cancel each other, so both together give the small letter: 65 + 32 = 97,
    // 'a'.
    return static_cast<BYTE>((shift != caps) ? vk : vk + 32);
  }
  // With Ctrl down the other keys stop here, so Ctrl+2 does not type a digit.
  if (ctrl) return vk == VK_RETURN ? '\n' : 0;
  if (vk >= '0' && vk <= '9') return shift ? static_cast<BYTE>(")!@#$%^&*("[vk - '0']) : static_cast<BYTE>(vk);
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_TAB: return '\t';
    case VK_RETURN: return '\r';
    case VK_ESCAPE: return 0x1B;
    case VK_BACK: return 0x08;
    default: break;
  }
  if (BYTE k = keypad(vk)) return k;
  return shifted_punctuation(vk, shift);
}

}  // namespace platform::user

using namespace platform::user;

BOOL WINAPI TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  BYTE ch = 0;
  if (!character_for(*msg, &ch))
    ch = key_char(static_cast<UINT>(msg->wParam), GetKeyState(VK_SHIFT) < 0, (GetKeyState(VK_CAPITAL) & 1) != 0,
                  GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0);
  if (ch) PostMessageA(msg->hwnd, msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, ch, msg->lParam);
  // TRUE means a key-down was seen, even when it gave no character.
  return TRUE;
}
