// The header lines the summary uses, the sender rule and the reply address taken from
// the sender when no reply-to line names one.
#include "mailstore/summary.h"

#include <string_view>

#include "common/common.h"

namespace {

void SetField(CHAR* field, size_t length, std::string_view text) {
  if (text.size() > length) text = text.substr(0, length);
  text.copy(field, text.size());
  field[text.size()] = '\0';
}

// The rest of a line after a pattern of `patternLength` characters.
std::string_view Rest(std::string_view line, size_t patternLength) { return line.substr(patternLength); }

std::string_view Limited(std::string_view text, size_t length) { return text.substr(0, length); }

// The quoted display name: after the first double quote, up to the next one.
std::string_view DisplayName(std::string_view t) {
  size_t open = t.find('"');
  if (open == std::string_view::npos) return t;
  t.remove_prefix(open + 1);
  return t.substr(0, t.find('"'));
}

// The address between the first "<" and the first ">" after it.
std::string_view AngleAddress(std::string_view raw) {
  size_t open = raw.find('<');
  if (open != std::string_view::npos) raw.remove_prefix(open + 1);
  return raw.substr(0, raw.find('>'));
}

// Which texts hold something. A text that begins with a NUL byte is not empty, although
// its NUL-terminated field reads as empty, so the fields themselves cannot tell.
struct Filled {
  bool subject, from, replyTo, date;
};

// `rawSender` keeps the text of the last sender line for the reply address.
void ApplySenderRule(MessageItem* item, Filled& filled, Str255& rawSender, std::string_view rest) {
  std::string_view t = Limited(rest, SummaryTextLength);
  rawSender = Str255(t);
  if (filled.from) return;
  std::string_view name = DisplayName(t);
  SetField(item->from, SummaryTextLength, name);
  filled.from = !name.empty();
}

// The weekday and its comma go; the blank after the comma stays.
void SetDate(MessageItem* item, Filled& filled, std::string_view rest) {
  std::string_view date = Limited(rest, DateTextLength);
  size_t comma = date.find(',');
  if (comma != std::string_view::npos) date.remove_prefix(comma + 1);
  SetField(item->date, DateTextLength, date);
  filled.date = !date.empty();
}

// The first of the tests that matches, and only that one: a pattern's first letter tells
// which tests a line can pass (without regard to case), so only those are made. A
// matching line always has a rest, so subject and reply-to are filled by their first line.
void ApplyHeaderLine(MessageItem* item, Filled& filled, Str255& rawSender, std::string_view line) {
  constexpr std::string_view subject("SUBJECT: "), from("FROM: "), replyTo("REPLY-TO: "), date("DATE: "),
      status(ReadMarkPattern);
  switch (line[0]) {
    case 'S':
    case 's':
      if (!filled.subject && StartsWithTextView(subject, line)) {
        SetField(item->subject, SummaryTextLength, Rest(line, subject.size()));
        filled.subject = true;
      } else if (StartsWithTextView(status, line)) {
        item->read = 1;
      }
      break;
    case 'F':
    case 'f':
      if (StartsWithTextView(from, line)) ApplySenderRule(item, filled, rawSender, Rest(line, from.size()));
      break;
    case 'R':
    case 'r':
      if (!filled.replyTo && StartsWithTextView(replyTo, line)) {
        SetField(item->replyTo, SummaryTextLength, Rest(line, replyTo.size()));
        filled.replyTo = true;
      }
      break;
    case 'D':
    case 'd':
      if (!filled.date && StartsWithTextView(date, line)) SetDate(item, filled, Rest(line, date.size()));
      break;
  }
}

// The size comes from the open file unless the folder listing has just reported it.
BOOL Summarise(MessageItem* item, const DWORD* listedSize) {
  TextReader reader;
  if (!OpenText(item->path, reader)) return FALSE;
  if (listedSize) {
    item->size = *listedSize;
  } else {
    DWORD size = GetFileSize(reader.handle, nullptr);
    item->size = size == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS ? 0 : size;
  }
  Str255 rawSender;
  Filled filled{};
  Str255 spare;
  while (!reader.atEnd) {
    std::string_view line = ReadLineView(reader, spare);
    if (line.empty()) break;
    ApplyHeaderLine(item, filled, rawSender, line);
  }
  CloseText(reader);
  if (!filled.replyTo) SetField(item->replyTo, SummaryTextLength, AngleAddress(rawSender.view()));
  return TRUE;
}

}  // namespace

BOOL ReadSummary(MessageItem* item) { return Summarise(item, nullptr); }

BOOL ReadListedSummary(MessageItem* item, DWORD listedSize) { return Summarise(item, &listedSize); }
