// Keyboard input from X: key events become the layer's virtual keys with the
// Windows-1252 character they type, and the keys held down are remembered so that a
// window getting the focus back can let go of what was released elsewhere.
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <string>
#include <vector>

#include "display/input_event.h"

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
  // Releases for the held modifier keys whose modifier the server reports clear in the
  // state of an input event (`state` as the event has it, before the event's own key):
  // their release went to a client that held a grab, and no focus change told of it.
  std::vector<input::Event> follow_modifiers(::Display* dpy, unsigned state);
  // The server's modifier map changed (MappingNotify).
  void modifiers_changed() { modifier_map_read_ = false; }

 private:
  struct Down {
    UINT vk;
    bool extended;
  };
  // The modifier bit a keycode sets (ShiftMask ... Mod5Mask), 0 for other keys.
  unsigned modifier_of(::Display* dpy, unsigned keycode);
  static input::Event release_of(unsigned keycode, const Down& d);

  std::map<unsigned, Down> down_;  // by keycode
  bool caps_ = false;              // the Caps Lock toggle as the layer counts it
  std::map<unsigned, unsigned> modifier_bits_;  // by keycode, from the server's modifier map
  bool modifier_map_read_ = false;
};

}  // namespace platform::x11
