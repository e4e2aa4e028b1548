// Typed characters through an X input method: dead keys and the Compose key are composed
// by it, and a key press yields the text it types in UTF-8. Without an input method (none
// could be opened) the keyboard falls back to XLookupString.
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <string>

namespace platform::x11 {

class InputMethod {
 public:
  explicit InputMethod(::Display* dpy);
  ~InputMethod();
  InputMethod(const InputMethod&) = delete;
  InputMethod& operator=(const InputMethod&) = delete;

  bool available() const { return im_ != nullptr; }
  void add_window(::Window w);
  void remove_window(::Window w);
  void focus(::Window w, bool in);
  // A key press of a window with an input context: the symbol and the text it types
  // (empty when it types none); false when the window has no context.
  bool lookup(XKeyEvent& key, KeySym* symbol, std::string* text);

 private:
  XIM im_ = nullptr;
  std::map<::Window, XIC> contexts_;
};

}  // namespace platform::x11
