// What a display hands up to the window system: native input and the window manager's
// reports, as events of the hardware input queue. The window system registers the queue
// that takes them (user/input.cpp), so a display sees nothing of the window system.
#pragma once

#include <cstdint>

#include "platform/win32.h"

namespace platform::input {

struct Event {
  enum Kind {
    key_down,
    key_up,
    mouse_move,
    button_down,
    button_up,
    wheel,
    close_request,   // the window manager asks a top-level window to close
    configured,      // the window manager moved or resized a top-level window
    state_changed,   // ... or maximised, restored or minimised it (and put it at `rect`)
    focus_in,        // the window manager gave a top-level window the focus
    focus_out,
    expose,          // a top-level window must be shown again from its surface
  };
  Kind kind = key_down;
  UINT vk = 0;           // virtual key of key events
  UINT scan = 0;         // scan code, for lParam bits 16-23
  BYTE ch = 0;           // the Windows-1252 character the key types (with has_char)
  bool has_char = false; // false: the layer derives the character from a US layout
  bool extended = false; // lParam bit 24
  int button = 0;        // 0 left, 1 right, 2 middle
  int wheel_delta = 0;   // multiples of 120
  POINT pt{0, 0};        // screen coordinates of mouse events
  HWND window = nullptr; // the top-level window of window-manager events
  RECT rect{0, 0, 0, 0}; // new window rectangle of `configured` and `state_changed` (empty: not known)
  int show_state = 0;    // SW_SHOWNORMAL, SW_SHOWMAXIMIZED or SW_SHOWMINIMIZED
  // With `configured` and `state_changed`: the window manager holds the window maximised
  // in one direction, so `rect` is its doing, not a rectangle to restore to.
  bool partly_maximised = false;
  // With `state_changed` to maximised, or `partly_maximised`: the rectangle the window had
  // before the manager's moves that led there (a manager may move first and tell the
  // state afterwards); empty: the window's normal rectangle stands.
  RECT normal{0, 0, 0, 0};
  DWORD time = 0;        // milliseconds; 0 takes GetTickCount()
};

// Hands an event to the queue that registered itself; the displays and the testing API
// push their input here.
void push(const Event& event);

// The hardware input queue registers here as the layer loads, before any display opens.
using Sink = void (*)(const Event& event);
void set_sink(Sink sink);

}  // namespace platform::input
