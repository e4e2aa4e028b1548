// The frame the layer draws around a window: its metrics and parts (caption, menu bar,
// scroll bars) in window coordinates, painting it, hit testing and a press on it.
#pragma once

#include "platform/win32.h"

namespace platform::user {

struct Window;  // window.h

struct NonClient {
  int frame = 0;
  int caption = 0;
  int menu = 0;
  bool vscroll = false;
  bool hscroll = false;
};
NonClient nonclient_metrics(const Window* w);
// Rows the window's menu bar takes in a bar this wide (menu_bar.cpp); at least 1.
int menu_bar_rows(const Window* w, int bar_width);
RECT vscroll_rect(const Window* w);   // window coordinates; empty when hidden
RECT hscroll_rect(const Window* w);
RECT caption_rect(const Window* w);
RECT menu_bar_rect(const Window* w);
void paint_nonclient(Window* w);
LRESULT nonclient_hit_test(Window* w, POINT screen);
void nonclient_button_down(Window* w, int hit, POINT screen);  // scroll bars, close box, menu

}  // namespace platform::user
