// Drives modal loops (dialogs, message boxes) in tests: whenever a loop waits for input,
// the next step of the script runs, usually injecting input. A loop that waits after the
// last step fails the test and is ended with Escape and then WM_QUIT, so that a wrong
// expectation ends the loop instead of aborting the run.
#pragma once

#include <functional>
#include <vector>

#include "platform/win32.h"

namespace xrtest {

class ModalScript {
 public:
  using Step = std::function<void()>;
  explicit ModalScript(std::vector<Step> steps);
  ~ModalScript();
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  size_t steps_run() const { return m_next; }

 private:
  void wait();

  std::vector<Step> m_steps;
  size_t m_next = 0;
  int m_extra = 0;
};

// A step that presses a key (with modifiers from platform::testing::Modifier).
ModalScript::Step key(UINT vk, unsigned modifiers = 0);

}  // namespace xrtest
