// x11_probe: what the X11 tests need from another client.
//   x11_probe close WINDOW   asks the window to close (WM_DELETE_WINDOW), as a close box does
//   x11_probe destroy WINDOW destroys the window behind its owner's back
//   x11_probe poke WINDOW    sends the window a motion to where the pointer is (it wakes
//                            a loop that waits for input)
//   x11_probe keymap german  the keys of a German keyboard where they differ from a US one,
//                            and the euro sign on a key of its own
//   x11_probe keymap us      those keys back as a US keyboard has them
//   x11_probe cursor         the cursor shown under the pointer: size, hot spot and a sum
//                            of its pixels (only where the XFIXES library was found)
//   x11_probe fontcursor N   the same for font cursor N shown under the pointer
//   x11_probe wm [take-focus] a small reparenting window manager; prints "ready" once it
//                            runs and reads "move WINDOW X Y" lines (a user's drag) on stdin
//   x11_probe watch-close WINDOW PID  asks the window to close, then prints the
//                            milliseconds until it is gone from the screen and from then
//                            until process PID has ended: "gone MS ended MS"
// The manager frames each window with a border of 4 and a title strip of 24 pixels, keeps
// clients where they ask to be, and answers _NET_ACTIVE_WINDOW (noting the window in the
// root property _PROBE_ACTIVATED) and the maximised state, and notes on each client the
// size and the state it took it in with (_PROBE_TAKEN_IN: width, height, 1 when it asked
// to be maximised). With take-focus it gives the
// focus to a client that takes part in WM_TAKE_FOCUS only by offering it that way.
#include <X11/Xatom.h>
#include <X11/keysym.h>
#ifdef PROBE_HAVE_XFIXES
#include <X11/extensions/Xfixes.h>
#endif
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

namespace {

constexpr int kSide = 4, kTitle = 24;

int ignore_errors(Display*, XErrorEvent*) { return 0; }

int send_close(const char* window) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  Window w = std::strtoul(window, nullptr, 0);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XSync(d, False);
  XCloseDisplay(d);
  return 0;
}

// A motion to where the pointer is: input for the owner's queue that changes nothing.
int poke(const char* window) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  Window w = std::strtoul(window, nullptr, 0);
  Window root = 0, child = 0;
  int x = 0, y = 0, wx = 0, wy = 0;
  unsigned mask = 0;
  XQueryPointer(d, DefaultRootWindow(d), &root, &child, &x, &y, &wx, &wy, &mask);
  XEvent e{};
  e.xmotion.type = MotionNotify;
  e.xmotion.window = w;
  e.xmotion.root = root;
  e.xmotion.x_root = x;
  e.xmotion.y_root = y;
  e.xmotion.state = mask;
  e.xmotion.same_screen = True;
  XSendEvent(d, w, False, PointerMotionMask, &e);
  XSync(d, False);
  XCloseDisplay(d);
  return 0;
}

long now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

// A process that has ended: gone, or a zombie its parent has not collected yet.
bool ended(const char* pid) {
  std::ifstream stat(std::string("/proc/") + pid + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  size_t close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z';
}

int watch_close(const char* window, const char* pid) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  XSetErrorHandler(ignore_errors);
  Window w = std::strtoul(window, nullptr, 0);
  XSelectInput(d, w, StructureNotifyMask);
  XSync(d, False);
  long asked = now_ms();
  send_close(window);
  long gone = -1;
  while (gone < 0 && now_ms() - asked < 10000) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if ((e.type == UnmapNotify || e.type == DestroyNotify) && e.xany.window == w) gone = now_ms();
    }
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    if (gone < 0) poll(&p, 1, 5);
  }
  if (gone < 0) return 3;
  while (!ended(pid) && now_ms() - gone < 10000) usleep(1000);
  std::printf("gone %ld ended %ld\n", gone - asked, now_ms() - gone);
  XCloseDisplay(d);
  return 0;
}

int destroy(const char* window) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  XSetErrorHandler(ignore_errors);
  XDestroyWindow(d, std::strtoul(window, nullptr, 0));
  XSync(d, False);
  XCloseDisplay(d);
  return 0;
}

#ifdef PROBE_HAVE_XFIXES
void print_cursor(Display* d) {
  XFixesCursorImage* c = XFixesGetCursorImage(d);
  if (!c) return;
  unsigned long sum = 0;
  for (int i = 0; i < c->width * c->height; ++i) sum = sum * 31 + static_cast<unsigned long>(c->pixels[i] & 0xFFFFFFFF);
  std::printf("%dx%d hot %d,%d sum %lx\n", c->width, c->height, c->xhot, c->yhot, sum);
  XFree(c);
}

int show_cursor(const char* font_shape) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  if (!font_shape) {
    print_cursor(d);
    XCloseDisplay(d);
    return 0;
  }
  Window root = 0, child = 0;
  int x = 0, y = 0, wx = 0, wy = 0;
  unsigned mask = 0;
  XQueryPointer(d, DefaultRootWindow(d), &root, &child, &x, &y, &wx, &wy, &mask);
  XSetWindowAttributes a{};
  a.override_redirect = True;
  a.cursor = XCreateFontCursor(d, static_cast<unsigned>(std::atoi(font_shape)));
  Window w = XCreateWindow(d, root, x - 20, y - 20, 40, 40, 0, CopyFromParent, InputOutput, CopyFromParent,
                           CWOverrideRedirect | CWCursor, &a);
  XMapRaised(d, w);
  XSync(d, False);
  usleep(50000);
  print_cursor(d);
  XCloseDisplay(d);
  return 0;
}
#else
int show_cursor(const char*) { return 77; }
#endif

struct KeyRow {
  int keycode;
  KeySym german[2], us[2];
};

// Keycodes as the evdev driver numbers the keys of a 105-key keyboard.
const KeyRow kKeyRows[] = {
    {11, {XK_2, XK_quotedbl}, {XK_2, XK_at}},
    {12, {XK_3, XK_section}, {XK_3, XK_numbersign}},
    {15, {XK_6, XK_ampersand}, {XK_6, XK_asciicircum}},
    {16, {XK_7, XK_slash}, {XK_7, XK_ampersand}},
    {17, {XK_8, XK_parenleft}, {XK_8, XK_asterisk}},
    {18, {XK_9, XK_parenright}, {XK_9, XK_parenleft}},
    {19, {XK_0, XK_equal}, {XK_0, XK_parenright}},
    {20, {XK_ssharp, XK_question}, {XK_minus, XK_underscore}},
    {21, {XK_dead_acute, XK_dead_grave}, {XK_equal, XK_plus}},
    {29, {XK_z, XK_Z}, {XK_y, XK_Y}},
    {34, {XK_udiaeresis, XK_Udiaeresis}, {XK_bracketleft, XK_braceleft}},
    {35, {XK_plus, XK_asterisk}, {XK_bracketright, XK_braceright}},
    {47, {XK_odiaeresis, XK_Odiaeresis}, {XK_semicolon, XK_colon}},
    {48, {XK_adiaeresis, XK_Adiaeresis}, {XK_apostrophe, XK_quotedbl}},
    {49, {XK_dead_circumflex, XK_degree}, {XK_grave, XK_asciitilde}},
    {51, {XK_numbersign, XK_apostrophe}, {XK_backslash, XK_bar}},
    {52, {XK_y, XK_Y}, {XK_z, XK_Z}},
    {59, {XK_comma, XK_semicolon}, {XK_comma, XK_less}},
    {60, {XK_period, XK_colon}, {XK_period, XK_greater}},
    {61, {XK_minus, XK_underscore}, {XK_slash, XK_question}},
    {94, {XK_less, XK_greater}, {XK_less, XK_greater}},
    {200, {XK_EuroSign, XK_EuroSign}, {NoSymbol, NoSymbol}},
};

int set_keymap(const char* layout) {
  bool german = std::strcmp(layout, "german") == 0;
  if (!german && std::strcmp(layout, "us") != 0) return 1;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  for (const KeyRow& row : kKeyRows) {
    KeySym syms[2] = {german ? row.german[0] : row.us[0], german ? row.german[1] : row.us[1]};
    XChangeKeyboardMapping(d, row.keycode, 2, syms, 1);
  }
  XSync(d, False);
  XCloseDisplay(d);
  return 0;
}

struct Client {
  Window frame = 0;
  int x = 0, y = 0, width = 1, height = 1;  // the client in root coordinates
  int normal[4] = {0, 0, 1, 1};
  bool maximized = false;
};

class Manager {
 public:
  Manager(Display* d, bool take_focus) : d_(d), root_(DefaultRootWindow(d)), take_focus_(take_focus) {}
  bool start();
  void run();

 private:
  Atom atom(const char* name) { return XInternAtom(d_, name, False); }
  void manage(Window w);
  void forget(Window w);
  void place(Window w, Client& c);
  void tell(Window w, const Client& c);
  void configure_request(const XConfigureRequestEvent& e);
  void client_message(const XClientMessageEvent& e);
  void maximize(Window w, Client& c, bool on);
  void command(const std::string& line);
  bool wants_maximized(Window w);
  bool takes_focus_offers(Window w);
  void give_focus(Window w);
  Time now();

  Display* d_;
  Window root_;
  bool take_focus_;
  Window check_ = 0;
  std::map<Window, Client> clients_;
};

bool Manager::start() {
  XSetErrorHandler(ignore_errors);
  XSelectInput(d_, root_, SubstructureRedirectMask | SubstructureNotifyMask);
  XSync(d_, False);
  check_ = XCreateSimpleWindow(d_, root_, -10, -10, 1, 1, 0, 0, 0);
  XSelectInput(d_, check_, PropertyChangeMask);
  Atom supporting = atom("_NET_SUPPORTING_WM_CHECK");
  for (Window on : {check_, root_})
    XChangeProperty(d_, on, supporting, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&check_), 1);
  long supported[] = {static_cast<long>(atom("_NET_ACTIVE_WINDOW")), static_cast<long>(atom("_NET_WM_STATE")),
                      static_cast<long>(atom("_NET_WM_STATE_MAXIMIZED_VERT")),
                      static_cast<long>(atom("_NET_WM_STATE_MAXIMIZED_HORZ"))};
  XChangeProperty(d_, root_, atom("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(supported), 4);
  XSync(d_, False);
  return true;
}

// The server's time now, as a manager must give it with WM_TAKE_FOCUS: a property change
// on our own window reports it.
Time Manager::now() {
  XChangeProperty(d_, check_, atom("_PROBE_TIME"), XA_STRING, 8, PropModeAppend, nullptr, 0);
  XEvent e;
  XWindowEvent(d_, check_, PropertyChangeMask, &e);
  return e.xproperty.time;
}

void Manager::manage(Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d_, w, &a) || a.override_redirect) {
    XMapWindow(d_, w);
    return;
  }
  Client c;
  c.x = a.x;
  c.y = a.y;
  c.width = a.width;
  c.height = a.height;
  c.frame = XCreateSimpleWindow(d_, root_, c.x - kSide, c.y - kTitle, static_cast<unsigned>(c.width + 2 * kSide),
                                static_cast<unsigned>(c.height + kTitle + kSide), 0, 0, 0x404040);
  XSelectInput(d_, c.frame, SubstructureRedirectMask | SubstructureNotifyMask);
  XAddToSaveSet(d_, w);
  XReparentWindow(d_, w, c.frame, kSide, kTitle);
  long state[2] = {NormalState, None};
  XChangeProperty(d_, w, atom("WM_STATE"), atom("WM_STATE"), 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(state), 2);
  XMapWindow(d_, w);
  XMapWindow(d_, c.frame);
  clients_[w] = c;
  bool maximized = wants_maximized(w);
  long taken_in[3] = {c.width, c.height, maximized ? 1 : 0};
  XChangeProperty(d_, w, atom("_PROBE_TAKEN_IN"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(taken_in), 3);
  if (maximized) maximize(w, clients_[w], true);
  tell(w, clients_[w]);
}

bool Manager::wants_maximized(Window w) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  bool yes = false;
  if (XGetWindowProperty(d_, w, atom("_NET_WM_STATE"), 0, 16, False, XA_ATOM, &type, &format, &count, &after, &data) ==
          Success &&
      data) {
    auto* atoms = reinterpret_cast<long*>(data);
    for (unsigned long i = 0; i < count; ++i)
      if (static_cast<Atom>(atoms[i]) == atom("_NET_WM_STATE_MAXIMIZED_VERT")) yes = true;
  }
  if (data) XFree(data);
  return yes;
}

bool Manager::takes_focus_offers(Window w) {
  Atom* protocols = nullptr;
  int count = 0;
  bool yes = false;
  if (XGetWMProtocols(d_, w, &protocols, &count)) {
    for (int i = 0; i < count; ++i) yes = yes || protocols[i] == atom("WM_TAKE_FOCUS");
    XFree(protocols);
  }
  return yes;
}

void Manager::give_focus(Window w) {
  if (!take_focus_ || !takes_focus_offers(w)) {
    XSetInputFocus(d_, w, RevertToPointerRoot, CurrentTime);
    return;
  }
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = atom("WM_PROTOCOLS");
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(atom("WM_TAKE_FOCUS"));
  e.xclient.data.l[1] = static_cast<long>(now());
  XSendEvent(d_, w, False, NoEventMask, &e);
}

void Manager::forget(Window w) {
  auto it = clients_.find(w);
  if (it == clients_.end()) return;
  XReparentWindow(d_, w, root_, it->second.x, it->second.y);
  XRemoveFromSaveSet(d_, w);
  XDestroyWindow(d_, it->second.frame);
  clients_.erase(it);
}

void Manager::place(Window w, Client& c) {
  XMoveResizeWindow(d_, c.frame, c.x - kSide, c.y - kTitle, static_cast<unsigned>(c.width + 2 * kSide),
                    static_cast<unsigned>(c.height + kTitle + kSide));
  XResizeWindow(d_, w, static_cast<unsigned>(c.width), static_cast<unsigned>(c.height));
  tell(w, c);
}

// The synthetic ConfigureNotify that tells a framed client where it is on the screen.
void Manager::tell(Window w, const Client& c) {
  XEvent e{};
  e.xconfigure.type = ConfigureNotify;
  e.xconfigure.event = w;
  e.xconfigure.window = w;
  e.xconfigure.x = c.x;
  e.xconfigure.y = c.y;
  e.xconfigure.width = c.width;
  e.xconfigure.height = c.height;
  XSendEvent(d_, w, False, StructureNotifyMask, &e);
}

void Manager::configure_request(const XConfigureRequestEvent& e) {
  auto it = clients_.find(e.window);
  if (it == clients_.end()) {
    XWindowChanges ch{e.x, e.y, e.width, e.height, e.border_width, e.above, e.detail};
    XConfigureWindow(d_, e.window, static_cast<unsigned>(e.value_mask), &ch);
    return;
  }
  Client& c = it->second;
  if (e.value_mask & CWX) c.x = e.x;
  if (e.value_mask & CWY) c.y = e.y;
  if (e.value_mask & CWWidth) c.width = e.width;
  if (e.value_mask & CWHeight) c.height = e.height;
  place(e.window, c);
}

void Manager::maximize(Window w, Client& c, bool on) {
  if (on == c.maximized) return;
  c.maximized = on;
  Atom state = atom("_NET_WM_STATE");
  if (on) {
    int n[4] = {c.x, c.y, c.width, c.height};
    std::memcpy(c.normal, n, sizeof n);
    c.x = kSide;
    c.y = kTitle;
    c.width = DisplayWidth(d_, 0) - 2 * kSide;
    c.height = DisplayHeight(d_, 0) - kTitle - kSide;
    long atoms[2] = {static_cast<long>(atom("_NET_WM_STATE_MAXIMIZED_VERT")),
                     static_cast<long>(atom("_NET_WM_STATE_MAXIMIZED_HORZ"))};
    XChangeProperty(d_, w, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(atoms), 2);
  } else {
    c.x = c.normal[0];
    c.y = c.normal[1];
    c.width = c.normal[2];
    c.height = c.normal[3];
    XDeleteProperty(d_, w, state);
  }
  place(w, c);
}

void Manager::client_message(const XClientMessageEvent& e) {
  auto it = clients_.find(e.window);
  if (it == clients_.end()) return;
  if (e.message_type == atom("_NET_ACTIVE_WINDOW")) {
    XRaiseWindow(d_, it->second.frame);
    give_focus(e.window);
    Window activated = e.window;
    XChangeProperty(d_, root_, atom("_PROBE_ACTIVATED"), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&activated), 1);
  } else if (e.message_type == atom("_NET_WM_STATE") &&
             static_cast<Atom>(e.data.l[1]) == atom("_NET_WM_STATE_MAXIMIZED_VERT")) {
    maximize(e.window, it->second, e.data.l[0] == 1);
  }
}

void Manager::command(const std::string& line) {
  char verb[16] = {};
  char window[32] = {};
  int x = 0, y = 0;
  if (std::sscanf(line.c_str(), "%15s %31s %d %d", verb, window, &x, &y) != 4 || std::strcmp(verb, "move")) return;
  auto it = clients_.find(std::strtoul(window, nullptr, 0));
  if (it == clients_.end()) return;
  it->second.x = x;
  it->second.y = y;
  place(it->first, it->second);
}

void Manager::run() {
  std::printf("ready\n");
  std::fflush(stdout);
  std::string pending;
  bool input_open = true;
  for (;;) {
    while (XPending(d_)) {
      XEvent e;
      XNextEvent(d_, &e);
      switch (e.type) {
        case MapRequest:
          if (!clients_.count(e.xmaprequest.window)) manage(e.xmaprequest.window);
          break;
        case ConfigureRequest: configure_request(e.xconfigurerequest); break;
        case UnmapNotify:
          if (clients_.count(e.xunmap.window)) forget(e.xunmap.window);
          break;
        case DestroyNotify:
          if (clients_.count(e.xdestroywindow.window)) {
            XDestroyWindow(d_, clients_[e.xdestroywindow.window].frame);
            clients_.erase(e.xdestroywindow.window);
          }
          break;
        case ClientMessage: client_message(e.xclient); break;
        default: break;
      }
    }
    XFlush(d_);
    pollfd p[2] = {{ConnectionNumber(d_), POLLIN, 0}, {0, static_cast<short>(input_open ? POLLIN : 0), 0}};
    if (poll(p, 2, -1) < 0) continue;
    if (p[1].revents) {
      char buf[256];
      ssize_t n = read(0, buf, sizeof buf);
      if (n <= 0) input_open = false;
      else pending.append(buf, static_cast<size_t>(n));
      for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1))
        command(pending.substr(0, nl));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "close") == 0) return send_close(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "keymap") == 0) return set_keymap(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "destroy") == 0) return destroy(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "poke") == 0) return poke(argv[2]);
  if (argc == 2 && std::strcmp(argv[1], "cursor") == 0) return show_cursor(nullptr);
  if (argc == 3 && std::strcmp(argv[1], "fontcursor") == 0) return show_cursor(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "watch-close") == 0) return watch_close(argv[2], argv[3]);
  bool take_focus = argc == 3 && std::strcmp(argv[2], "take-focus") == 0;
  if ((argc == 2 || take_focus) && std::strcmp(argv[1], "wm") == 0) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 2;
    Manager m(d, take_focus);
    if (!m.start()) return 3;
    m.run();
    return 0;
  }
  std::fprintf(stderr,
               "usage: x11_probe close WINDOW | destroy WINDOW | poke WINDOW | cursor | fontcursor N | "
               "keymap german|us | wm [take-focus] | watch-close WINDOW PID\n");
  return 1;
}
