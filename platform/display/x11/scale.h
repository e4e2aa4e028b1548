// The whole-number scale at which the x11 display shows the layer's pixels: each pixel
// of a surface becomes N x N pixels on the screen, and screen positions are divided by N
// on their way in, so the layer sees the same coordinates at every scale.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace platform::x11 {

struct Scale {
  int n = 1;
  int out(int v) const { return v * n; }
  // Rounds towards minus infinity, so that a pixel's N screen pixels all map back to it.
  int in(int v) const { return v >= 0 ? v / n : -((-v + n - 1) / n); }
  int in_up(int v) const { return -Scale{n}.in(-v); }  // towards plus infinity
};

// XR_SCALE=1..4 when set to one of those; otherwise 2 where the X resources give Xft.dpi
// of 144 or more, else 1. An XR_SCALE of anything else is reported in `warning`.
int choose_scale(::Display* dpy, std::string* warning);

}  // namespace platform::x11
