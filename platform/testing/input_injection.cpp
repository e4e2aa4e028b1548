// Injected input: keys, characters and mouse events pushed into the same hardware input
// queue the display feeds, so they take every path real input takes.
#include "platform/testing.h"
#include "user/input.h"

namespace platform::testing {
namespace {

using input::Event;

// Turns test calls into input events and pushes them in the order a user's hands would cause them.
// Calls with client coordinates convert them and go on to their screen twins, while typing picks a
// key for each character. This flag is the module's own record of Caps Lock: set_caps_lock keeps
// it in step with the key presses it sends, but a bare press of VK_CAPITAL leaves it unchanged.
bool g_caps = false;

void key(UINT vk, bool is_down, BYTE ch = 0, bool has_char = false) {
  Event e;
  e.kind = is_down ? Event::key_down : Event::key_up;
  e.vk = vk;
  e.ch = ch;
  e.has_char = has_char;
  input::push(e);
}

void modifiers(unsigned m, bool is_down) {
  const UINT order[3] = {VK_SHIFT, VK_CONTROL, VK_MENU};
  const unsigned bits[3] = {shift, ctrl, alt};
  for (int i = 0; i < 3; ++i) {
    // Releases run backwards so the modifiers nest: Shift, Ctrl, Alt go down, then Alt, Ctrl,
    // Shift come up.
    int k = is_down ? i : 2 - i;
    if (m & bits[k]) key(order[k], is_down);
  }
}

void mouse(Event::Kind kind, POINT screen, int button, DWORD time = 0) {
  Event e;
  e.kind = kind;
  e.pt = screen;
  e.button = button;
  e.time = time;
  input::push(e);
}

POINT to_screen(HWND hwnd, POINT client) {
  ClientToScreen(hwnd, &client);
  return client;
}

struct KeyFor {
  UINT vk;
  bool shift;
};

// The US key that types a character, for the characters such a keyboard has.
bool us_key(BYTE ch, KeyFor* out) {
  // Letter keys have the codes of the capitals, so 'a' (97) becomes 65, the code of 'A'.
  if (ch >= 'a' && ch <= 'z') return *out = {static_cast<UINT>(ch - 32), false}, true;
  if (ch >= 'A' && ch <= 'Z') return *out = {ch, true}, true;
  if (ch >= '0' && ch <= '9') return *out = {ch, false}, true;
  // The position in the string is the digit: '!' stands at 1, so it is typed as Shift and '1'.
  static const char shifted_digits[] = ")!@#$%^&*(";
  for (int i = 0; i < 10; ++i)
    if (ch == static_cast<BYTE>(shifted_digits[i])) return *out = {static_cast<UINT>('0' + i), true}, true;
  static const struct { char plain, shifted; UINT vk; } punct[] = {
      {';', ':', VK_OEM_1}, {'=', '+', VK_OEM_PLUS}, {',', '<', VK_OEM_COMMA}, {'-', '_', VK_OEM_MINUS},
      {'.', '>', VK_OEM_PERIOD}, {'/', '?', VK_OEM_2}, {'`', '~', VK_OEM_3}, {'[', '{', VK_OEM_4},
      {'\\', '|', VK_OEM_5}, {']', '}', VK_OEM_6}, {'\'', '"', VK_OEM_7}};
  for (auto& p : punct) {
    if (ch == static_cast<BYTE>(p.plain)) return *out = {p.vk, false}, true;
    if (ch == static_cast<BYTE>(p.shifted)) return *out = {p.vk, true}, true;
  }
  if (ch == ' ') return *out = {VK_SPACE, false}, true;
  return false;
}

// Keys of a German keyboard for the characters a US one lacks.
UINT german_key(BYTE ch) {
  switch (ch) {
    case 0xE4: case 0xC4: return VK_OEM_7;   // ä Ä
    case 0xF6: case 0xD6: return VK_OEM_3;   // ö Ö
    case 0xFC: case 0xDC: return VK_OEM_1;   // ü Ü
    case 0xDF: return VK_OEM_4;              // ß
    // All remaining characters share this key; the event's own character tells them apart.
    default: return VK_OEM_102;
  }
}

}  // namespace

void key_down(UINT vk) { key(vk, true); }
void key_up(UINT vk) { key(vk, false); }

void press(UINT vk, unsigned mods) {
  modifiers(mods, true);
  key(vk, true);
  key(vk, false);
  modifiers(mods, false);
}

void type_char(BYTE ch, unsigned mods) {
  KeyFor k{};
  if (us_key(ch, &k)) {
    bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    // Caps Lock inverts Shift for letters only: with it on, 'a' needs Shift and 'A' does not,
    // while '!' needs Shift either way.
    bool need_shift = letter ? (k.shift != g_caps) : k.shift;
    press(k.vk, mods | (need_shift ? static_cast<unsigned>(shift) : 0u));
    return;
  }
  modifiers(mods, true);
  UINT vk = german_key(ch);
  // The key-down event carries the character itself, because the key code is the same for ä and Ä.
  // Shift and Caps Lock are therefore not worked out here.
  key(vk, true, ch, true);
  key(vk, false);
  modifiers(mods, false);
}

void set_caps_lock(bool on) {
  // The key toggles, so a press when the state already matches would switch it the wrong way.
  if (on == g_caps) return;
  g_caps = on;
  press(VK_CAPITAL);
}

void mouse_move_screen(POINT screen) { mouse(Event::mouse_move, screen, 0); }
void mouse_down_screen(POINT screen, int button) { mouse(Event::button_down, screen, button); }
void mouse_up_screen(POINT screen, int button) { mouse(Event::button_up, screen, button); }
void click_screen(POINT screen, int button) {
  mouse_move_screen(screen);
  mouse_down_screen(screen, button);
  mouse_up_screen(screen, button);
}

void wheel_screen(POINT screen, int notches) {
  mouse_move_screen(screen);
  Event e;
  e.kind = Event::wheel;
  e.pt = screen;
  e.wheel_delta = notches * WHEEL_DELTA;
  input::push(e);
}

void mouse_move(HWND hwnd, POINT client) { mouse_move_screen(to_screen(hwnd, client)); }
void mouse_down(HWND hwnd, POINT client, int button) { mouse_down_screen(to_screen(hwnd, client), button); }
void mouse_up(HWND hwnd, POINT client, int button) { mouse_up_screen(to_screen(hwnd, client), button); }
void click(HWND hwnd, POINT client, int button) { click_screen(to_screen(hwnd, client), button); }
void wheel(HWND hwnd, POINT client, int notches) { wheel_screen(to_screen(hwnd, client), notches); }

void double_click(HWND hwnd, POINT client) {
  POINT p = to_screen(hwnd, client);
  DWORD t = GetTickCount();
  // Explicit times put the second click 1 ms after the first, however slowly the test runs.
  mouse(Event::mouse_move, p, 0, t);
  mouse(Event::button_down, p, 0, t);
  mouse(Event::button_up, p, 0, t);
  mouse(Event::button_down, p, 0, t + 1);
  mouse(Event::button_up, p, 0, t + 1);
}

void drag(HWND hwnd, POINT from, POINT to) {
  POINT a = to_screen(hwnd, from), b = to_screen(hwnd, to);
  mouse_move_screen(a);
  mouse_down_screen(a, 0);
  // A stop halfway gives the window a move with the button held before the one that reaches the
  // target; from (0,0) to (10,20) it is (5,10).
  mouse_move_screen(POINT{(a.x + b.x) / 2, (a.y + b.y) / 2});
  mouse_move_screen(b);
  mouse_up_screen(b, 0);
}

// Clears the record without sending a key, unlike set_caps_lock(false).
void reset_caps_state() { g_caps = false; }

}  // namespace platform::testing
