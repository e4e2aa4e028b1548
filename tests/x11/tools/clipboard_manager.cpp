// A clipboard manager for the tests, as the freedesktop convention has one: it owns
// CLIPBOARD_MANAGER, prints "ready", and on a SAVE_TARGETS request reads the clipboard as
// UTF8_STRING (INCR included), prints "saved " and the text's length and the text, answers
// the requestor and ends. It gives up after ten seconds.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <climits>
#include <cstdio>
#include <string>

namespace {

// Waits for the next event within a budget that both loops in main share through left_ms. Each
// pass costs 50 even when poll wakes early, so 10000 allows at most 200 waits.
bool next_event(Display* d, XEvent* e, int& left_ms) {
  while (!XPending(d)) {
    if (left_ms <= 0) return false;
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, 50);
    left_ms -= 50;
  }
  XNextEvent(d, e);
  return true;
}

// Reads the whole property and deletes it in the same request. The deletion matters for INCR: it
// tells the selection's owner to write the next piece. count is in items, which equals bytes only
// for format 8 data such as UTF8_STRING.
std::string take_property(Display* d, Window w, Atom property, Atom* type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(d, w, property, 0, LONG_MAX / 4, True, AnyPropertyType, &actual, &format, &count, &after, &data);
  std::string out = data ? std::string(reinterpret_cast<char*>(data), count) : std::string();
  if (data) XFree(data);
  *type = actual;
  return out;
}

}  // namespace

int main() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(d, w, PropertyChangeMask);
  Atom manager = XInternAtom(d, "CLIPBOARD_MANAGER", False), save = XInternAtom(d, "SAVE_TARGETS", False);
  Atom clipboard = XInternAtom(d, "CLIPBOARD", False), utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom incr = XInternAtom(d, "INCR", False), mine = XInternAtom(d, "_MANAGER_COPY", False);
  XSetSelectionOwner(d, manager, w, CurrentTime);
  // XSetSelectionOwner returns no useful status, so ownership is confirmed by asking the server.
  if (XGetSelectionOwner(d, manager) != w) {
    XCloseDisplay(d);
    return 3;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  int left = 10000;
  XEvent e;
  while (next_event(d, &e, left)) {
    if (e.type != SelectionRequest || e.xselectionrequest.target != save) continue;
    // Copied because the inner loop reuses e, and the reply needs these fields.
    XSelectionRequestEvent request = e.xselectionrequest;
    XConvertSelection(d, clipboard, utf8, mine, w, CurrentTime);
    std::string text;
    bool incremental = false;
    while (next_event(d, &e, left)) {
      Atom type = None;
      if (e.type == SelectionNotify && e.xselection.property != None) {
        text = take_property(d, w, mine, &type);
        if (type != incr) break;
        // Taking the INCR property has started the transfer; its content is not text, so it is
        // dropped.
        incremental = true;
        text.clear();
      } else if (e.type == SelectionNotify) {
        // The conversion was refused: text stays empty, and the requestor is still answered.
        break;
      } else if (incremental && e.type == PropertyNotify && e.xproperty.atom == mine &&
                 e.xproperty.state == PropertyNewValue) {
        std::string piece = take_property(d, w, mine, &type);
        // A zero-length piece marks the end of an INCR transfer.
        if (piece.empty()) break;
        text += piece;
      }
    }
    // The length counts UTF-8 bytes: "bleibt da ä" gives 12, as ä takes two.
    std::printf("saved %zu %s\n", text.size(), text.c_str());
    std::fflush(stdout);
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = request.property;
    reply.xselection.time = request.time;
    XSendEvent(d, request.requestor, False, 0, &reply);
    // Closing the display also flushes the queued reply.
    XCloseDisplay(d);
    return 0;
  }
  XCloseDisplay(d);
  return 1;
}
