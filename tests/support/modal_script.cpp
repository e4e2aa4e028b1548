// The scripted wait hook for modal loops.
#include "support/modal_script.h"

#include <gtest/gtest.h>

#include "platform/testing.h"

namespace xrtest {

// Answers the waits of modal loops through a hook that captures `this`, so the script has to
// outlive the loops it drives.
ModalScript::ModalScript(std::vector<Step> steps) : m_steps(std::move(steps)) {
  platform::testing::set_wait_hook([this] { wait(); });
}

ModalScript::~ModalScript() { platform::testing::set_wait_hook(nullptr); }

void ModalScript::wait() {
  if (m_next < m_steps.size()) {
    // The index advances before the call, so a step that opens a nested loop continues with the
    // next step.
    m_steps[m_next++]();
    return;
  }
  if (m_extra++ == 0) ADD_FAILURE() << "a modal loop waited after the script's " << m_steps.size() << " steps";
  if (m_extra <= 2)
    platform::testing::press(VK_ESCAPE);
  else
    PostQuitMessage(0);
}

ModalScript::Step key(UINT vk, unsigned modifiers) {
  return [vk, modifiers] { platform::testing::press(vk, modifiers); };
}

}  // namespace xrtest
