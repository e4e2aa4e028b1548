// The script player behind the wait hook: one token per idle moment, then, on the
// headless display, the end of the session, Escape for any modal loop still waiting and
// the close command.
#include "host_player.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host_status.h"
#include "platform/testing.h"

namespace xrhost {
namespace {

namespace testing = platform::testing;

// Closing takes a few idle moments: the end of the session, Escape for each modal loop,
// then the close command.
// A message centre that is still waiting after this many will not close.
constexpr int closing_moment_limit = 50;

static_assert(unsigned{ShiftBit} == unsigned{testing::shift} && unsigned{CtrlBit} == unsigned{testing::ctrl} &&
                  unsigned{AltBit} == unsigned{testing::alt},
              "the script's modifier bits are the ones press() takes");

POINT to_point(const Point& p) { return POINT{p.x, p.y}; }

// As the system tells the programs of a session that must close: every top-level window
// is asked, then told whether the session ends, so that a window holding unsaved work (a
// composer's changed message) keeps it without asking. Asking stops at the first refusal.
void end_session() {
  std::vector<HWND> windows;
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) windows.push_back(w);
  std::vector<HWND> asked;
  bool agreed = true;
  for (HWND w : windows) {
    if (!IsWindow(w)) continue;
    asked.push_back(w);
    if (!SendMessageA(w, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP)) {
      agreed = false;
      break;
    }
  }
  for (HWND w : asked)
    if (IsWindow(w)) SendMessageA(w, WM_ENDSESSION, agreed, ENDSESSION_CLOSEAPP);
}

}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<Step> steps, const HostRecord& record, HWND host_window, bool close_after)
    : m_steps(std::move(steps)), m_record(record), m_host_window(host_window), m_close_after(close_after) {}

void ScriptPlayer::on_idle() {
  while (m_next < m_steps.size()) {
    if (play(m_steps[m_next++])) return;
  }
  if (m_close_after) close_step();
}

// An idle moment passes when the loop has a message to handle: a harmless one for the host
// window.
void ScriptPlayer::keep_going() { PostMessageA(m_host_window, WM_NULL, 0, 0); }

HWND ScriptPlayer::main_window(const Step& step) const {
  HWND main = m_record.main_window();
  if (main && IsWindow(main)) return main;
  std::fprintf(stderr, "xr-host: %s skipped: the message centre has no window\n", describe(step).c_str());
  return nullptr;
}

void ScriptPlayer::take_shot(const Step& step) {
  HWND main = main_window(step);
  if (!main) return;
  if (testing::save_png(main, step.file)) ++m_pictures_written;
  else std::fprintf(stderr, "xr-host: %s: cannot write the picture\n", describe(step).c_str());
}

size_t ScriptPlayer::pictures_missing() const {
  size_t asked = std::count_if(m_steps.begin(), m_steps.end(), [](const Step& s) { return s.kind == Step::Kind::shot; });
  return asked - m_pictures_written;
}

// Mouse tokens aim at the message centre's window; without one the moment still passes.
void ScriptPlayer::play_mouse(const Step& step) {
  HWND main = main_window(step);
  if (!main) return keep_going();
  if (step.kind == Step::Kind::click) testing::click(main, to_point(step.from));
  else if (step.kind == Step::Kind::double_click) testing::double_click(main, to_point(step.from));
  else if (step.kind == Step::Kind::wheel) testing::wheel(main, to_point(step.from), step.notches);
  else testing::drag(main, to_point(step.from), to_point(step.to));
}

bool ScriptPlayer::play(const Step& step) {
  switch (step.kind) {
    case Step::Kind::key: testing::press(step.vk, step.modifiers); return true;
    case Step::Kind::character: testing::type_char(static_cast<BYTE>(step.ch), step.modifiers); return true;
    case Step::Kind::wait: keep_going(); return true;
    case Step::Kind::shot: take_shot(step); return false;
    case Step::Kind::click:
    case Step::Kind::double_click:
    case Step::Kind::drag:
    case Step::Kind::wheel: play_mouse(step); return true;
  }
  return false;
}

void ScriptPlayer::close_step() {
  if (++m_closing_moments > closing_moment_limit) {
    std::fprintf(stderr, "xr-host: the message centre does not close\n");
    std::fflush(stdout);
    std::_Exit(ExitStuck);
  }
  // A moment of its own: a dialog it ends leaves its loop before any key is pressed.
  if (m_closing_moments == 1) {
    end_session();
    return keep_going();
  }
  if (testing::modal_window()) {
    testing::press(VK_ESCAPE);
    return;
  }
  HWND main = m_record.main_window();
  if (main && IsWindow(main)) {
    PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    return;
  }
  // The window has gone and a loop still waits: one more moment lets it notice.
  keep_going();
}

}  // namespace xrhost
