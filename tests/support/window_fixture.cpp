// The recording window class and the clean-window-system fixture.
#include "support/window_fixture.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace xrtest {
namespace {

// Records what windows receive and compares it with what a test expects. Windows from top() and
// child() run Recorder::proc, which appends to one common log and then gives an installed answer
// or the default one. sequence() filters that log, and the text helpers here describe a mismatch.
// Log and answers are static and outlast a test, so SetUp clears both before it registers the
// classes and the test makes windows.
std::map<UINT, LRESULT>& answers() {
  static std::map<UINT, LRESULT> a;
  return a;
}

const char* kClass = "Recorder";
const char* kDoubleClickClass = "RecorderDbl";

void register_classes() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = Recorder::proc;
  wc.hInstance = WindowTest::instance();
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kClass;
  RegisterClassA(&wc);
  // The second class differs only in name and in CS_DBLCLKS, without which the second press of a
  // double click arrives as another WM_LBUTTONDOWN.
  wc.style = CS_DBLCLKS;
  wc.lpszClassName = kDoubleClickClass;
  RegisterClassA(&wc);
}

// Answers null for a message not listed; message_name then falls back to the number, so WM_TIMER
// shows as 0x113.
const char* name_of(UINT m) {
  switch (m) {
    case WM_CREATE: return "WM_CREATE";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_MOVE: return "WM_MOVE";
    case WM_SIZE: return "WM_SIZE";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    case WM_PAINT: return "WM_PAINT";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_ERASEBKGND: return "WM_ERASEBKGND";
    case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
    case WM_SETCURSOR: return "WM_SETCURSOR";
    case WM_MOUSEACTIVATE: return "WM_MOUSEACTIVATE";
    case WM_NCCREATE: return "WM_NCCREATE";
    case WM_NCDESTROY: return "WM_NCDESTROY";
    case WM_NCHITTEST: return "WM_NCHITTEST";
    case WM_NCPAINT: return "WM_NCPAINT";
    case WM_NCACTIVATE: return "WM_NCACTIVATE";
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_CHAR: return "WM_CHAR";
    case WM_SYSKEYDOWN: return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP: return "WM_SYSKEYUP";
    case WM_SYSCHAR: return "WM_SYSCHAR";
    case WM_COMMAND: return "WM_COMMAND";
    case WM_SYSCOMMAND: return "WM_SYSCOMMAND";
    case WM_HSCROLL: return "WM_HSCROLL";
    case WM_VSCROLL: return "WM_VSCROLL";
    case WM_MOUSEMOVE: return "WM_MOUSEMOVE";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_LBUTTONDBLCLK: return "WM_LBUTTONDBLCLK";
    case WM_CAPTURECHANGED: return "WM_CAPTURECHANGED";
    case WM_ENTERMENULOOP: return "WM_ENTERMENULOOP";
    case WM_EXITMENULOOP: return "WM_EXITMENULOOP";
    case WM_INITMENU: return "WM_INITMENU";
    case WM_INITMENUPOPUP: return "WM_INITMENUPOPUP";
    default: return nullptr;
  }
}

std::string message_name(UINT m) {
  if (const char* n = name_of(m)) return n;
  std::ostringstream s;
  s << "0x" << std::hex << m;
  return s.str();
}

// Gives for example WM_COMMAND(0x10001, 0x0); std::hex stays set on the stream, so it covers both
// parameters.
std::string shown(const Recorded& r) {
  std::ostringstream s;
  s << message_name(r.msg) << "(0x" << std::hex << r.wp << ", 0x" << r.lp << ')';
  return s.str();
}

// An expected message as the test states it; "*" for a parameter it leaves open.
std::string shown(const Expected& e) {
  std::ostringstream s;
  s << message_name(e.msg) << '(' << std::hex;
  // This asks whether a value was stated, not whether it is nonzero: an expected 0 shows as 0x0,
  // not as "*".
  if (e.wp)
    s << "0x" << *e.wp;
  else
    s << '*';
  s << ", ";
  if (e.lp)
    s << "0x" << *e.lp;
  else
    s << '*';
  s << ')';
  return s.str();
}

}  // namespace

std::vector<Recorded>& Recorder::log() {
  static std::vector<Recorded> l;
  return l;
}

std::vector<UINT> Recorder::messages(HWND hwnd, std::vector<UINT> only) {
  std::vector<UINT> out;
  for (const Recorded& r : log()) {
    if (hwnd && r.hwnd != hwnd) continue;
    // An empty `only` means no restriction, not that nothing passes.
    if (!only.empty() && std::find(only.begin(), only.end(), r.msg) == only.end()) continue;
    out.push_back(r.msg);
  }
  return out;
}

std::string Recorder::names(const std::vector<UINT>& messages) {
  std::ostringstream s;
  for (UINT m : messages) s << message_name(m) << ' ';
  return s.str();
}

::testing::AssertionResult Recorder::sequence(HWND hwnd, const std::vector<Expected>& expected,
                                              std::vector<UINT> only) {
  std::vector<Recorded> seen;
  for (const Recorded& r : log()) {
    if (hwnd && r.hwnd != hwnd) continue;
    if (!only.empty() && std::find(only.begin(), only.end(), r.msg) == only.end()) continue;
    seen.push_back(r);
  }
  std::ostringstream why;
  // The loop stops at the first mismatch, because `why` is no longer empty then; later differences
  // would mostly follow from that one.
  for (size_t i = 0; i < expected.size() && why.str().empty(); ++i) {
    const Expected& e = expected[i];
    // The length comes first, so seen[i] is not read past the end: with three expected and two
    // seen, i = 2 reports that the sequence ends.
    if (i >= seen.size())
      why << "message " << i << " should be " << shown(e) << " but the sequence ends";
    else if (seen[i].msg != e.msg || (e.wp && seen[i].wp != *e.wp) || (e.lp && seen[i].lp != *e.lp))
      why << "message " << i << " should be " << shown(e) << " but is " << shown(seen[i]);
  }
  // Reached without a mismatch, so the expected messages are a prefix of those seen, and
  // seen[expected.size()] is the first surplus one. An empty expectation thus demands that nothing
  // was recorded.
  if (why.str().empty() && seen.size() > expected.size())
    why << "after the " << expected.size() << " expected messages comes " << shown(seen[expected.size()]);
  if (why.str().empty()) return ::testing::AssertionSuccess();
  why << "\n  recorded:";
  for (const Recorded& r : seen) why << ' ' << shown(r);
  return ::testing::AssertionFailure() << why.str();
}

void Recorder::answer(UINT msg, LRESULT result) { answers()[msg] = result; }
void Recorder::clear_answers() { answers().clear(); }

LRESULT CALLBACK Recorder::proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Logged before it is answered, so messages that DefWindowProcA sends in turn stand after the
  // one that caused them, as WM_CLOSE does after an SC_CLOSE command.
  log().push_back(Recorded{hwnd, msg, wp, lp});
  auto it = answers().find(msg);
  // An installed answer replaces the default handling altogether: 0 for WM_NCCREATE, for instance,
  // makes the creation fail.
  if (it != answers().end()) return it->second;
  return DefWindowProcA(hwnd, msg, wp, lp);
}

HINSTANCE WindowTest::instance() { return GetModuleHandleA(nullptr); }

void WindowTest::SetUp() {
  // The reset comes before the clearing, so nothing it might send to leftover windows stays in the
  // new test's log.
  platform::testing::reset_window_system();
  Recorder::clear();
  Recorder::clear_answers();
  register_classes();
}

void WindowTest::TearDown() {
  // Installed answers go first, so the windows still open meet the reset with default handling.
  Recorder::clear_answers();
  platform::testing::reset_window_system();
}

HWND WindowTest::top(int x, int y, int w, int h, DWORD style, UINT class_style) {
  // Only the CS_DBLCLKS bit of class_style counts; it picks between the two registered classes.
  return CreateWindowExA(0, class_style & CS_DBLCLKS ? kDoubleClickClass : kClass, "Test", style, x, y, w, h,
                         nullptr, nullptr, instance(), nullptr);
}

HWND WindowTest::child(HWND parent, int x, int y, int w, int h, DWORD style, int id) {
  // For a child window the menu parameter carries the control id.
  return CreateWindowExA(0, kClass, "", style, x, y, w, h, parent,
                         reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), instance(), nullptr);
}

}  // namespace xrtest
