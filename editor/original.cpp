// The message a reply or a forward starts from, read as the store holds it (Windows-1252,
// CR LF), and the texts made from it: the quote of a reply, the block of a forward, the
// references of a reply.
#include <cctype>
#include <vector>

#include "editor/editor.h"

namespace editor {
namespace {

// The file's first `limit` bytes; `cut` when it holds more.
bool ReadBytes(const std::string& path, size_t limit, std::string& bytes, bool& cut) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::vector<char> block(65536);
  bool ok = true;
  while (bytes.size() < limit) {
    DWORD got = 0;
    DWORD want = static_cast<DWORD>(std::min(block.size(), limit - bytes.size()));
    if (!ReadFile(file, block.data(), want, &got, nullptr)) {
      ok = false;
      break;
    }
    if (got == 0) break;
    bytes.append(block.data(), got);
  }
  if (ok && bytes.size() >= limit) {
    char extra = 0;
    DWORD got = 0;
    cut = ReadFile(file, &extra, 1, &got, nullptr) && got == 1;
  }
  CloseHandle(file);
  return ok;
}

// The lines of a text, whatever its line ends.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end;
    if (start < text.size() && text[start] == '\r') ++start;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

bool NameIs(std::string_view field, std::string_view name) {
  if (field.size() != name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(field[i])) != std::tolower(static_cast<unsigned char>(name[i])))
      return false;
  return true;
}

std::string Trim(std::string_view text) {
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(" \t");
  return std::string(text.substr(start, end - start + 1));
}

// Takes a header field (unfolded) into the record: the first of each name counts.
void TakeField(Original& o, std::string_view field) {
  size_t colon = field.find(':');
  if (colon == std::string_view::npos) return;
  std::string_view name = field.substr(0, colon);
  std::string value = Trim(field.substr(colon + 1));
  const struct {
    const char* name;
    std::string Original::*member;
  } fields[] = {{"From", &Original::from},           {"Date", &Original::date},
                {"Subject", &Original::subject},     {"To", &Original::to},
                {"Message-ID", &Original::messageId}, {"References", &Original::references},
                {"In-Reply-To", &Original::inReplyTo}};
  for (const auto& f : fields)
    if (NameIs(name, f.name) && (o.*f.member).empty()) o.*f.member = value;
}

// The first identifier in angle brackets of a field's value; empty when it has none.
std::string FirstIdentifier(const std::string& value) {
  size_t open = value.find('<');
  size_t close = open == std::string::npos ? open : value.find('>', open);
  return close == std::string::npos ? std::string() : value.substr(open, close - open + 1);
}

// The body without the empty lines at its end (reading a message leaves one there), which
// would only close a quote with bare prefixes or a forward with blank lines.
std::string_view WithoutClosingEmptyLines(std::string_view body) {
  while (body == "\r\n" || body.ends_with("\r\n\r\n")) body.remove_suffix(2);
  return body;
}

}  // namespace

Original ReadOriginal(const std::string& path, size_t limit) {
  Original o;
  std::string bytes;
  if (path.empty() || !ReadBytes(path, limit, bytes, o.cut)) return o;
  o.found = true;
  std::vector<std::string_view> lines = Lines(bytes);
  size_t i = 0;
  std::string field;
  for (; i < lines.size() && !lines[i].empty(); ++i) {
    if ((lines[i][0] == ' ' || lines[i][0] == '\t') && !field.empty()) {
      field += " " + Trim(lines[i]);
      continue;
    }
    TakeField(o, field);
    field = std::string(lines[i]);
  }
  TakeField(o, field);
  for (++i; i < lines.size(); ++i) {
    o.body.append(lines[i]);
    o.body += "\r\n";
  }
  return o;
}

std::string QuotedReply(const Original& original, const std::string& prefix) {
  if (!original.found) return {};
  std::string bare = prefix;
  while (!bare.empty() && bare.back() == ' ') bare.pop_back();
  std::string text = "\r\n\r\n";
  if (!original.date.empty() && !original.from.empty())
    text += "Am " + original.date + " schrieb " + original.from + ":\r\n";
  else if (!original.from.empty())
    text += original.from + " schrieb:\r\n";
  for (std::string_view line : Lines(WithoutClosingEmptyLines(original.body))) {
    text += line.empty() ? bare : prefix;
    text.append(line);
    text += "\r\n";
  }
  if (original.cut) text += bare + " [...]\r\n";
  return text;
}

std::string ForwardedText(const Original& original) {
  if (!original.found) return {};
  std::string text = "\r\n-------- Weitergeleitete Nachricht --------\r\n";
  const struct {
    const char* name;
    const std::string& value;
  } fields[] = {{"From", original.from}, {"Date", original.date}, {"Subject", original.subject}, {"To", original.to}};
  for (const auto& f : fields)
    if (!f.value.empty()) text += std::string(f.name) + ": " + f.value + "\r\n";
  text += "\r\n";
  text.append(WithoutClosingEmptyLines(original.body));
  if (original.cut) text += "[...]\r\n";
  return text;
}

std::string ReplyReferences(const Original& original) {
  std::string id = FirstIdentifier(original.messageId);
  std::string earlier = !original.references.empty() ? original.references : FirstIdentifier(original.inReplyTo);
  if (id.empty()) return earlier;
  return earlier.empty() ? id : earlier + " " + id;
}

}  // namespace editor
