// Wall-clock timings of the big hostile cases, printed with the test's output (and kept as
// test properties) for the record; no test asserts a time, benchmarks do that.
#pragma once

#include <chrono>
#include <string>

namespace xrtest {

class Stopwatch {
 public:
  explicit Stopwatch(std::string label);
  // Prints and records the time since construction or the last lap, under `step`.
  double lap(const std::string& step);

 private:
  std::string m_label;
  std::chrono::steady_clock::time_point m_start;
};

}  // namespace xrtest
