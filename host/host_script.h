// The key script of xr-host: blank-separated tokens naming keys, characters, mouse
// actions (buttons and the wheel) in the message centre's client area, screenshots and
// idle moments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win32.h"

namespace xrhost {

// Modifier bits of a key or character, the same bits the testing API's press() takes.
enum ModifierBit : unsigned { ShiftBit = 1, CtrlBit = 2, AltBit = 4 };

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Step {
  enum class Kind { key, character, click, double_click, drag, wheel, shot, wait };
  Kind kind = Kind::wait;
  UINT vk = 0;             // key: the virtual key
  char ch = 0;             // character: a..z, A..Z or 0..9
  unsigned modifiers = 0;  // key and character: ModifierBit set
  Point from;              // click, double_click, drag, wheel: client coordinates
  Point to;                // drag: where the button is released
  int notches = 0;         // wheel: positive away from the user, negative toward (down)
  std::string file;        // shot: the PNG to write
  bool screenshot = false;  // shot: the one --screenshot asks for after the script
  bool operator==(const Step&) const = default;
};

// Splits a script into steps. False, with the offending token named in `error`, for the
// first token that is not understood or whose numbers are out of range (the error then
// says which and what the range is); `steps` then holds nothing.
bool parse_script(std::string_view script, std::vector<Step>* steps, std::string* error);

// One token's steps: the script form of a step, for messages and test output; the last
// shot that --screenshot asks for is named as that option.
std::string describe(const Step& step);

}  // namespace xrhost
