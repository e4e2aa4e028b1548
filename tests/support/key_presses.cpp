// Keys pressed against an accelerator table and the commands that came of them.
#include "support/key_presses.h"

#include <gtest/gtest.h>

#include "platform/testing.h"
#include "support/window_fixture.h"

namespace xrtest {

// Feeds a key into the input queue, from which pump_translating takes it to the accelerator table;
// the resulting commands are read back from the Recorder's log.
void KeyPress::play() const {
  namespace t = platform::testing;
  if (typed)
    t::type_char(static_cast<BYTE>(vk), mods);
  else
    t::press(vk, mods);
}

void pump_translating(HWND main, HACCEL table) {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    // A translated key is not dispatched, or the window would get the key besides its command.
    if (TranslateAcceleratorA(main, table, &m)) continue;
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

std::vector<WORD> accelerator_commands(HWND h) {
  std::vector<WORD> out;
  for (const Recorded& r : Recorder::log()) {
    if (r.hwnd != h || r.msg != WM_COMMAND) continue;
    EXPECT_EQ(HIWORD(r.wp), 1) << "an accelerator's command has notification 1";
    EXPECT_EQ(r.lp, 0);
    out.push_back(LOWORD(r.wp));
  }
  return out;
}

}  // namespace xrtest
