// Keyboard input from X: key events become the layer's virtual keys with the
// Windows-1252 character they type, and the modifier keys they hold down are remembered
// so that a window getting the focus back can let go of what was released elsewhere.
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <vector>

#include "user/input.h"

namespace platform::x11 {

// The layer's event for an X key press or release; false when the key has no virtual
// key and types nothing (AltGr, for one: the character it selects comes with the key
// pressed next).
bool translate_key(XKeyEvent& key, input::Event* out);

class ModifierState {
 public:
  // Called for each key event handed to the layer.
  void note(const XKeyEvent& key, const input::Event& event);
  // Key releases for the Shift, Ctrl and Alt keys the server no longer sees held, and a
  // Caps Lock press when the lock changed while another client had the keyboard.
  std::vector<input::Event> resync(::Display* dpy);

 private:
  std::map<unsigned, UINT> held_;  // keycode -> VK_SHIFT, VK_CONTROL, VK_MENU or VK_CAPITAL
  bool caps_ = false;              // the Caps Lock toggle as the layer counts it
};

}  // namespace platform::x11
