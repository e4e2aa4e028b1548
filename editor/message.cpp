// The new message in the store's form: its header fields with values beyond ASCII as
// encoded words and long lines folded, its text with CR LF line ends in Windows-1252,
// 8bit unless a line is too long for that.
//
// Sections: header values | the text | date and identifier | the whole message
#include <cstdio>
#include <random>
#include <vector>

#include "editor/editor.h"

namespace editor {
namespace {

// ---------------------------------------------------------------- header values

constexpr size_t FoldAt = 78;         // the recommended line length
constexpr size_t LongestLine = 998;   // the most a line may hold without its CR LF
constexpr size_t LongestWord = 75;    // an encoded word's limit
constexpr char WordStart[] = "=?windows-1252?Q?";

bool IsAscii(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

// Control characters (a line break above all) would end the field or start another one.
std::string WithoutControls(std::string_view value) {
  std::string out;
  for (unsigned char c : value) out += (c < 0x20 || c == 0x7F) ? ' ' : static_cast<char>(c);
  return out;
}

std::string Trimmed(std::string_view text) {
  size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(start, end - start + 1));
}

// Letters, digits and the few marks that stand for themselves in an encoded word
// anywhere, a display name included.
bool StandsForItself(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '!' || c == '*' ||
         c == '+' || c == '-' || c == '/';
}

std::string QEncoded(unsigned char c) {
  if (c == ' ') return "_";
  if (StandsForItself(c)) return std::string(1, static_cast<char>(c));
  char hex[4];
  std::snprintf(hex, sizeof hex, "=%02X", c);
  return hex;
}

// The text as encoded words of at most 75 characters each; a character's code is never
// split between two words.
std::vector<std::string> EncodedWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word = WordStart;
  for (unsigned char c : text) {
    std::string piece = QEncoded(c);
    if (word.size() + piece.size() + 2 > LongestWord) {
      words.push_back(word + "?=");
      word = WordStart;
    }
    word += piece;
  }
  words.push_back(word + "?=");
  return words;
}

// Items joined by blanks, a line folded before an item that would pass 78 characters.
std::string Folded(const std::vector<std::string>& items, size_t nameLength, const char* joiner) {
  std::string out;
  size_t line = nameLength + 2;  // "Name: "
  for (size_t i = 0; i < items.size(); ++i) {
    std::string separator = i == 0 ? "" : joiner;
    if (i > 0 && line + separator.size() + items[i].size() > FoldAt) {
      while (!separator.empty() && separator.back() == ' ') separator.pop_back();
      out += separator + "\r\n ";
      line = 1;
    } else {
      out += separator;
      line += separator.size();
    }
    out += items[i];
    line += items[i].size();
  }
  return out;
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    if (end > at) words.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// Words beyond ASCII, with the blanks between them, go into encoded words; the others
// stay readable.
std::vector<std::string> UnstructuredItems(std::string_view value) {
  std::vector<std::string> items, words = Words(value);
  for (size_t i = 0; i < words.size();) {
    if (IsAscii(words[i])) {
      items.push_back(words[i++]);
      continue;
    }
    std::string run = words[i++];
    while (i < words.size() && !IsAscii(words[i])) run += " " + words[i++];
    for (std::string& w : EncodedWords(run)) items.push_back(std::move(w));
  }
  return items;
}

// The mailboxes of a list: split at commas outside quotes and angle brackets.
std::vector<std::string> Mailboxes(std::string_view list) {
  std::vector<std::string> boxes;
  std::string box;
  bool quoted = false, angled = false;
  for (size_t i = 0; i < list.size(); ++i) {
    char c = list[i];
    if (c == '\\' && quoted && i + 1 < list.size()) {
      box += c;
      box += list[++i];
      continue;
    }
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '<') angled = true;
    if (!quoted && c == '>') angled = false;
    if (c == ',' && !quoted && !angled) {
      if (!Trimmed(box).empty()) boxes.push_back(Trimmed(box));
      box.clear();
      continue;
    }
    box += c;
  }
  if (!Trimmed(box).empty()) boxes.push_back(Trimmed(box));
  return boxes;
}

// A display name without its enclosing quotes and their escapes.
std::string BareName(std::string name) {
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '\\' && i + 1 < name.size()) ++i;
    out += name[i];
  }
  return out;
}

// A mailbox whose display name goes beyond ASCII gets it as encoded words; an address
// itself cannot be encoded and stays as it is.
std::string EncodedMailbox(const std::string& box) {
  size_t open = box.rfind('<');
  if (open == std::string::npos || IsAscii(box)) return box;
  std::string name = Trimmed(box.substr(0, open));
  std::string out;
  for (std::string& word : EncodedWords(BareName(name))) out += word + " ";
  return out + box.substr(open);
}

}  // namespace

std::string EncodeUnstructured(std::string_view value, size_t nameLength) {
  std::string clean = WithoutControls(value);
  if (IsAscii(clean)) return Folded(Words(clean), nameLength, " ");
  return Folded(UnstructuredItems(clean), nameLength, " ");
}

std::string EncodeAddressList(std::string_view value, size_t nameLength) {
  std::vector<std::string> boxes;
  for (const std::string& box : Mailboxes(WithoutControls(value))) boxes.push_back(EncodedMailbox(box));
  return Folded(boxes, nameLength, ", ");
}

// ---------------------------------------------------------------- the text

std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32 + 2);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  if (!out.empty() && (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0)) out += "\r\n";
  return out;
}

namespace {

bool HasLongLine(std::string_view crlfText) {
  size_t start = 0;
  while (start < crlfText.size()) {
    size_t end = crlfText.find("\r\n", start);
    if (end == std::string_view::npos) end = crlfText.size();
    if (end - start > LongestLine) return true;
    start = end + 2;
  }
  return false;
}

// One line in quoted-printable: lines of at most 76 characters, each but the last ending
// in a soft break "=".
void AppendQuotedPrintableLine(std::string& out, std::string_view line) {
  size_t column = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    auto c = static_cast<unsigned char>(line[i]);
    bool last = i + 1 == line.size();
    std::string piece;
    if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last)) {
      piece.assign(1, static_cast<char>(c));
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "=%02X", c);
      piece = hex;
    }
    if (column + piece.size() > 75) {
      out += "=\r\n";
      column = 0;
    }
    out += piece;
    column += piece.size();
  }
  out += "\r\n";
}

std::string QuotedPrintable(std::string_view crlfText) {
  std::string out;
  size_t start = 0;
  while (start < crlfText.size()) {
    size_t end = crlfText.find("\r\n", start);
    if (end == std::string_view::npos) end = crlfText.size();
    AppendQuotedPrintableLine(out, crlfText.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

// ---------------------------------------------------------------- date and identifier

constexpr const char* Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

long long Ticks(const FILETIME& t) {
  return static_cast<long long>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

// A mail name made of the characters an identifier's right side may hold.
std::string IdentifierDomain() {
  char name[256] = {};
  XrGetMailName(name, sizeof name);
  std::string domain;
  for (const char* c = name; *c; ++c)
    if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '.' || *c == '-')
      domain += *c;
  return domain.empty() ? "localhost" : domain;
}

}  // namespace

std::string DateNow() {
  FILETIME utc{}, local{};
  GetSystemTimeAsFileTime(&utc);
  if (!FileTimeToLocalFileTime(&utc, &local)) local = utc;
  SYSTEMTIME t{};
  FileTimeToSystemTime(&local, &t);
  long long offset = (Ticks(local) - Ticks(utc)) / 600000000LL;  // minutes
  char sign = offset < 0 ? '-' : '+';
  if (offset < 0) offset = -offset;
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02u %s %04u %02u:%02u:%02u %c%02lld%02lld", Days[t.wDayOfWeek % 7], t.wDay,
                Months[(t.wMonth + 11) % 12], t.wYear, t.wHour, t.wMinute, t.wSecond, sign, offset / 60, offset % 60);
  return text;
}

std::string NewMessageId() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  SYSTEMTIME t{};
  FileTimeToSystemTime(&now, &t);
  std::random_device random;
  unsigned long long bits = (static_cast<unsigned long long>(random()) << 32) ^ random();
  char text[64];
  std::snprintf(text, sizeof text, "<%04u%02u%02u%02u%02u%02u.%016llx@", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                t.wSecond, bits);
  return text + IdentifierDomain() + ">";
}

// ---------------------------------------------------------------- the whole message

std::string ComposeMessage(const Draft& draft, std::string_view date, std::string_view messageId) {
  std::string text = WithCrLf(draft.text);
  bool quoted = HasLongLine(text);
  std::string m;
  auto field = [&m](const char* name, const std::string& value) { m += std::string(name) + ": " + value + "\r\n"; };
  field("From", EncodeAddressList(draft.from, 4));
  field("To", EncodeAddressList(draft.to, 2));
  field("Subject", EncodeUnstructured(draft.subject, 7));
  field("Date", std::string(date));
  field("Message-ID", std::string(messageId));
  if (!draft.inReplyTo.empty()) field("In-Reply-To", WithoutControls(draft.inReplyTo));
  if (!draft.references.empty()) field("References", EncodeUnstructured(draft.references, 10));
  field("MIME-Version", "1.0");
  field("Content-Type", "text/plain; charset=windows-1252");
  field("Content-Transfer-Encoding", quoted ? "quoted-printable" : "8bit");
  field("Status", "Read");
  m += "\r\n";
  m += quoted ? QuotedPrintable(text) : text;
  return m;
}

}  // namespace editor
