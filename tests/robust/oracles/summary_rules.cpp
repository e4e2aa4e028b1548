// The header rules over whole lines of a file held in memory: a CR ends a line, line feeds
// vanish, a line counts with its first 255 characters, the first empty line ends the header.
#include "robust/oracles/summary_rules.h"

#include <optional>
#include <vector>

namespace oracle {
namespace {

std::vector<std::string> HeaderLines(std::string_view file) {
  std::vector<std::string> lines(1);
  for (char c : file) {
    if (c == '\r') {
      if (lines.back().empty()) return lines;
      lines.emplace_back();
    } else if (c != '\n' && lines.back().size() < 255) {
      lines.back() += c;
    }
  }
  return lines;
}

// The rest of the line after an upper-case pattern, when the line is longer than it.
std::optional<std::string_view> After(std::string_view line, std::string_view pattern) {
  if (line.size() <= pattern.size()) return std::nullopt;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = line[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != pattern[i]) return std::nullopt;
  }
  return line.substr(pattern.size());
}

// After the first `open` (the whole text when there is none), up to the first `close`.
std::string_view Between(std::string_view text, char open, char close) {
  size_t o = text.find(open);
  if (o != std::string_view::npos) text = text.substr(o + 1);
  size_t c = text.find(close);
  return c == std::string_view::npos ? text : text.substr(0, c);
}

}  // namespace

Summary ExpectedSummary(std::string_view file) {
  Summary s;
  std::string rawSender;
  for (const std::string& line : HeaderLines(file)) {
    if (line.empty()) break;
    std::optional<std::string_view> rest;
    if (s.subject.empty() && (rest = After(line, "SUBJECT: "))) {
      s.subject = rest->substr(0, 100);
    } else if ((rest = After(line, "FROM: "))) {
      std::string_view t = rest->substr(0, 100);
      rawSender = t;
      if (t.find('"') != std::string_view::npos) t = Between(t, '"', '"');
      if (s.from.empty()) s.from = t;
    } else if (s.replyTo.empty() && (rest = After(line, "REPLY-TO: "))) {
      s.replyTo = rest->substr(0, 100);
    } else if (s.date.empty() && (rest = After(line, "DATE: "))) {
      std::string_view d = rest->substr(0, 30);
      size_t comma = d.find(',');
      s.date = comma == std::string_view::npos ? d : d.substr(comma + 1);
    } else if (After(line, "STATUS: R")) {
      s.read = true;
    }
  }
  if (s.replyTo.empty()) s.replyTo = Between(rawSender, '<', '>').substr(0, 100);
  return s;
}

std::string_view AsField(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace oracle
