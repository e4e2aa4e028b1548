// The message list's header rules read a second time, independently of ReadSummary: what
// a message file's bytes give for subject, sender, reply address, date and read mark.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace oracle {

// Texts as the rules make them; a NUL byte is a character like any other here.
struct Summary {
  std::string subject, from, replyTo, date;
  bool read = false;
};

Summary ExpectedSummary(std::string_view file);

// A text as a NUL-terminated field shows it: up to its first NUL.
std::string_view AsField(std::string_view text);

}  // namespace oracle
