// The X input method: opened in a UTF-8 locale (the program's own locale is put back at
// once, so nothing else of the process changes), from XMODIFIERS or else the built-in
// one that composes from the locale's Compose table; an input context per window, with
// no pre-edit window of its own.
#include "display/x11/input_method.h"

#include <X11/Xutil.h>

#include <clocale>
#include <string>

namespace platform::x11 {
namespace {

// Opens the input method in a UTF-8 locale; the locale of the process comes back after.
XIM open_method(::Display* dpy) {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  std::string saved = current ? current : "C";
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "");
  XIM im = nullptr;
  if (XSupportsLocale()) {
    if (XSetLocaleModifiers("")) im = XOpenIM(dpy, nullptr, nullptr, nullptr);
    if (!im && XSetLocaleModifiers("@im=none")) im = XOpenIM(dpy, nullptr, nullptr, nullptr);
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return im;
}

}  // namespace

InputMethod::InputMethod(::Display* dpy) : im_(open_method(dpy)) {}

InputMethod::~InputMethod() {
  for (auto& [w, ic] : contexts_) XDestroyIC(ic);
  contexts_.clear();
  if (im_) XCloseIM(im_);
}

void InputMethod::add_window(::Window w) {
  if (!im_ || contexts_.count(w)) return;
  XIC ic = XCreateIC(im_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, w, XNFocusWindow, w,
                     nullptr);
  if (ic) contexts_[w] = ic;
}

void InputMethod::remove_window(::Window w) {
  auto it = contexts_.find(w);
  if (it == contexts_.end()) return;
  XDestroyIC(it->second);
  contexts_.erase(it);
}

void InputMethod::focus(::Window w, bool in) {
  auto it = contexts_.find(w);
  if (it == contexts_.end()) return;
  if (in)
    XSetICFocus(it->second);
  else
    XUnsetICFocus(it->second);
}

bool InputMethod::lookup(XKeyEvent& key, KeySym* symbol, std::string* text) {
  auto it = contexts_.find(key.window);
  if (it == contexts_.end() || key.type != KeyPress) return false;
  char buffer[64];
  Status status = 0;
  KeySym sym = NoSymbol;
  int n = Xutf8LookupString(it->second, &key, buffer, sizeof buffer - 1, &sym, &status);
  if (status == XBufferOverflow) n = 0;
  *symbol = (status == XLookupKeySym || status == XLookupBoth) ? sym : NoSymbol;
  text->assign(buffer, (status == XLookupChars || status == XLookupBoth) && n > 0 ? static_cast<size_t>(n) : 0);
  return true;
}

}  // namespace platform::x11
