// What read marking must leave in a message file, worked out from the file's bytes alone:
// the same lines, each ended by CR LF, with "Status: Read" before the first empty one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace oracle {

// The marked file, or none when the file must stay as it is: line feeds and no CR, no
// byte at all (what a delivering program has made before it writes), or a header that the
// list reads as read already. A CR ends a line and takes a line feed directly behind it
// into its line end; every other line feed is content, and a line of nothing but line
// feeds counts as empty. The text after the last line end is the last line, even when it
// is empty.
std::optional<std::string> ExpectedMarkedFile(std::string_view original);
// Whether marking gives 1: the file is marked, or its header held a read mark already.
bool ExpectedReadAfterMarking(std::string_view original);

}  // namespace oracle
