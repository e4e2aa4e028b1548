// Keys against an accelerator table: a key pressed (or a character typed) through the
// real input path, the loop a program runs for its main window, which offers every
// message to the table first, and the commands the table sent.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

namespace xrtest {

struct KeyPress {
  std::string name;
  UINT vk;             // a virtual key, or the character when `typed`
  unsigned mods;       // platform::testing::Modifier
  bool caps;           // Caps Lock on
  int command;         // the command it gives; 0: none
  bool typed = false;  // vk is a character given to type_char
  // Presses the key or types the character, with the modifiers.
  void play() const;
};

// Every message of the thread is offered to the table for `main` first.
void pump_translating(HWND main, HACCEL table);
// The accelerator commands `h` received; each must come as the platform's accelerators
// send it, with notification 1 and no control.
std::vector<WORD> accelerator_commands(HWND h);

}  // namespace xrtest
