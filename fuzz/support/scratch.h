// What every fuzz target needs around the code it feeds: a folder of its own for the
// files it writes, and a check that stops the run with a message when an oracle disagrees.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace xrfuzz {

// This process's folder under the system's temporary folder, with a closing "/";
// removed when the process ends normally.
const std::string& scratch();
// Writes the bytes into the scratch folder under `name` and returns the path.
std::string write_scratch(std::string_view name, std::string_view bytes);
std::string read_whole(const std::string& path);

std::string_view as_text(const uint8_t* data, size_t size);

// Prints the finding and aborts, so that libFuzzer keeps the input as a crash.
[[noreturn]] void fail(const char* what, std::string_view detail = {});
inline void check(bool holds, const char* what, std::string_view detail = {}) {
  if (!holds) fail(what, detail);
}

}  // namespace xrfuzz
