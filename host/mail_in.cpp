// The line ends, the envelope line and the status line of incoming messages, in one pass
// over the bytes each.
#include "mail_in.h"

#include <cctype>

#include "mail_in_form.h"

namespace xrhost {
namespace {

// Brings a raw message into the form that is stored. store_form runs normalised_message, which
// rewrites the envelope line and the line ends, and then ToStoreForm unless the message is to stay
// as it came. marked_read works on the result, as it relies on CR LF line ends.
constexpr std::string_view EnvelopePrefix = "From ";
constexpr std::string_view EnvelopeHeader = "X-Envelope-From: ";
constexpr std::string_view StatusLine = "Status: Read\r\n";
// In capitals because starts_with_folded raises only the line's letters, not the pattern's.
constexpr std::string_view ReadPattern = "STATUS: R";

size_t line_end(std::string_view text) {
  size_t end = text.find_first_of("\r\n");
  return end == std::string_view::npos ? text.size() : end;
}

// The text after a line's end (CR LF, LF or CR), or after the last line.
std::string_view after_line(std::string_view text) {
  size_t end = line_end(text);
  // CR LF is one line end; taken as two, it would make an empty line appear after every line.
  if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') return text.substr(end + 2);
  return text.substr(end < text.size() ? end + 1 : end);
}

// The line must begin with EnvelopePrefix. "From  ann Mon" gives "ann"; a line with only blanks
// after the prefix gives an empty sender, and then no header is written.
std::string_view envelope_sender(std::string_view line) {
  line.remove_prefix(EnvelopePrefix.size());
  size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  line.remove_prefix(start);
  return line.substr(0, line.find_first_of(" \t"));
}

void append_with_crlf(std::string& out, std::string_view text) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    const char* q = p;
    while (q < end && *q != '\r' && *q != '\n') ++q;
    out.append(p, q);
    // A last line without a line end is not given one.
    if (q == end) break;
    out += "\r\n";
    p = (*q == '\r' && q + 1 < end && q[1] == '\n') ? q + 2 : q + 1;
  }
}

bool starts_with_folded(std::string_view line, std::string_view pattern) {
  if (line.size() < pattern.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(line[i])) != pattern[i]) return false;
  return true;
}

}  // namespace

bool holds_message(std::string_view raw) {
  if (raw.starts_with(EnvelopePrefix)) raw = after_line(raw);
  return !raw.empty();
}

std::string normalised_message(std::string_view raw) {
  std::string out;
  // Room for one added CR in every 32 bytes and for the envelope header; a message of shorter
  // lines merely makes the string grow.
  out.reserve(raw.size() + raw.size() / 32 + 64);
  if (raw.starts_with(EnvelopePrefix)) {
    std::string_view sender = envelope_sender(raw.substr(0, line_end(raw)));
    if (!sender.empty()) {
      out += EnvelopeHeader;
      out += sender;
      out += "\r\n";
    }
    raw = after_line(raw);
  }
  append_with_crlf(out, raw);
  return out;
}

std::string store_form(std::string raw, MessageForm form) {
  std::string message = normalised_message(raw);
  std::string().swap(raw);
  return form == MessageForm::as_it_came ? message : ToStoreForm(std::move(message));
}

bool reads_as_read(std::string_view message) {
  while (!message.empty()) {
    std::string_view line = message.substr(0, line_end(message));
    // The header ends here, so a "Status: R" line in the body does not count.
    if (line.empty()) return false;
    if (line.size() > ReadPattern.size() && starts_with_folded(line, ReadPattern)) return true;
    message = after_line(message);
  }
  return false;
}

std::string marked_read(std::string message) {
  if (reads_as_read(message)) return message;
  size_t header_end = message.starts_with("\r\n") ? 0 : message.find("\r\n\r\n");
  if (header_end != std::string::npos) {
    // Placed between the two line ends found: in "A: b", CR LF, CR LF they begin at 4, and the
    // insertion at 6 keeps the first as the end of "A: b".
    message.insert(header_end == 0 ? 0 : header_end + 2, StatusLine);
    return message;
  }
  if (!message.empty() && !message.ends_with("\r\n")) message += "\r\n";
  message += StatusLine;
  message += "\r\n";
  return message;
}

}  // namespace xrhost
