// Running a program for a whole-run test: its own environment, its output caught in
// files, and a time limit after which it is killed, so no run can hang a test.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace xrtest {

struct RunResult {
  int status = -1;          // the exit status; -1 when it did not exit normally
  int signal = 0;           // the signal that ended it, if one did
  bool timed_out = false;
  std::string out;          // standard output
  std::string err;          // standard error
};

// Environment changes: a name with a value sets it, a name without one removes it.
using EnvChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Runs `program` with `args` in this process's environment changed by `env`, from the
// folder `cwd` (this process's when empty). `scratch` is a folder for the output files.
// Standard input is the file `input`, or /dev/null when none is named.
RunResult run_program(const std::string& program, const std::vector<std::string>& args, const EnvChanges& env,
                      const std::string& scratch, int timeout_seconds = 60, const std::string& cwd = {},
                      const std::string& input = {});

// The lines of a text, without their line ends.
std::vector<std::string> lines_of(const std::string& text);

}  // namespace xrtest
