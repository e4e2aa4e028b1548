// Keyboard input from X: key events become the layer's virtual keys with the
// Windows-1252 character they type, and the keys held down are remembered so that a
// window getting the focus back can let go of what was released elsewhere.
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <string>
#include <vector>

#include "user/input.h"

namespace platform::x11 {

// What an input method made of a key press: the symbol (NoSymbol for a composed
// character) and the UTF-8 text it types.
struct Composed {
  KeySym symbol = NoSymbol;
  std::string text;
};

class Keyboard {
 public:
  // The layer's event for an X key press or release; false when the key has no virtual
  // key and types nothing (AltGr, for one: the character it selects comes with the key
  // pressed next). A release reports the virtual key its press did, even when Num Lock
  // or the key map changed in between.
  // `composed`: the input method's result for a press; without it XLookupString decides.
  bool translate(XKeyEvent& key, input::Event* out, const Composed* composed = nullptr);
  // Releases for the keys the server no longer sees held (let go while another client
  // had the keyboard), and a Caps Lock press when the lock changed meanwhile.
  std::vector<input::Event> resync(::Display* dpy);

 private:
  struct Down {
    UINT vk;
    bool extended;
  };
  std::map<unsigned, Down> down_;  // by keycode
  bool caps_ = false;              // the Caps Lock toggle as the layer counts it
};

}  // namespace platform::x11
