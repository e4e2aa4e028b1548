// The marked file built from a list of the original's lines.
#include "robust/oracles/marked_file.h"

#include <vector>

#include "robust/oracles/summary_rules.h"

namespace oracle {
namespace {

// Rebuilds the marked file piece by piece: the text is cut at each CR, every piece goes back with
// CR LF, and the status line is put in before the first empty one. The pieces are views into the
// caller's bytes and live no longer than those.
std::vector<std::string_view> Lines(std::string_view file) {
  std::vector<std::string_view> lines;
  size_t pos = 0;
  for (;;) {
    size_t cr = file.find('\r', pos);
    if (cr == std::string_view::npos) {
      lines.push_back(file.substr(pos));
      return lines;
    }
    lines.push_back(file.substr(pos, cr - pos));
    pos = cr + 1;
    if (pos < file.size() && file[pos] == '\n') ++pos;
  }
}

bool LooksEmpty(std::string_view line) { return line.find_first_not_of('\n') == std::string_view::npos; }

}  // namespace

std::optional<std::string> ExpectedMarkedFile(std::string_view original) {
  if (original.empty() || ExpectedSummary(original).read) return std::nullopt;
  if (original.find('\r') == std::string_view::npos && original.find('\n') != std::string_view::npos)
    return std::nullopt;
  const std::string status = "Status: Read\r\n";
  std::string out;
  bool pending = true;
  for (std::string_view line : Lines(original)) {
    // "A: b\r\n\r\nhi" is cut into "A: b", "" and "hi"; the second takes the status line before
    // it.
    if (pending && LooksEmpty(line)) {
      out += status;
      pending = false;
    }
    out.append(line);
    out += "\r\n";
  }
  // Without an empty line the header ends here: "A: b" becomes "A: b\r\nStatus: Read\r\n\r\n".
  if (pending) out += status + "\r\n";
  return out;
}

bool ExpectedReadAfterMarking(std::string_view original) {
  return ExpectedSummary(original).read || ExpectedMarkedFile(original).has_value();
}

}  // namespace oracle
