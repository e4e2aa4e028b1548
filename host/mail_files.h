// Reading incoming mail whole: standard input for --deliver, a source's message file for
// --import. Nothing here writes.
#pragma once

#include <string>

namespace xrhost {

// Reads the descriptor to its end into `bytes`. False, with the reason, when a read
// fails or memory runs out.
bool read_all(int fd, std::string* bytes, std::string* reason);

// Opens the file (read only) and reads it whole; false, with the reason, when it cannot
// be opened or read, or is no regular file.
bool read_whole_file(const std::string& path, std::string* bytes, std::string* reason);

}  // namespace xrhost
