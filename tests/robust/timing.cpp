// The stopwatch of the big hostile cases.
#include "timing.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace xrtest {

// Times with the steady clock, so a change of the system time can't distort a lap.
Stopwatch::Stopwatch(std::string label) : m_label(std::move(label)), m_start(std::chrono::steady_clock::now()) {}

double Stopwatch::lap(const std::string& step) {
  auto now = std::chrono::steady_clock::now();
  double seconds = std::chrono::duration<double>(now - m_start).count();
  // One reading ends this lap and starts the next, so no time is lost between them.
  m_start = now;
  std::printf("[  timing  ] %s, %s: %.3f s\n", m_label.c_str(), step.c_str(), seconds);
  ::testing::Test::RecordProperty(m_label + ": " + step, std::to_string(seconds));
  return seconds;
}

}  // namespace xrtest
