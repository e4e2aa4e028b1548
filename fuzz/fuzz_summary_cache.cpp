// The summary cache's reader on arbitrary files. The first byte chooses: 0, the rest is
// the file as it stands (its checksum must hold, as a damaged cache's does not); 1, the
// rest with its last eight bytes made its right checksum, so the decoding behind the check
// is reached. Whatever is believed must decode into bounded entries whose fields stay in
// their record and encode back to the same bytes.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mailstore/cache_file.h"
#include "support/scratch.h"

namespace {

std::string WithChecksum(std::string_view body) {
  std::string file(body.substr(0, body.size() >= 8 ? body.size() - 8 : 0));
  CacheChecksum sum;
  sum.add(reinterpret_cast<const BYTE*>(file.data()), file.size());
  for (int i = 0; i < 8; ++i) file.push_back(static_cast<char>(sum.value() >> (8 * i)));
  return file;
}

bool EndsInNul(std::string_view text) { return !text.empty() && text.back() == '\0'; }

void CheckEntry(const CacheEntry& entry) {
  xrfuzz::check(!entry.name.empty() && entry.name.size() <= CacheNameLimit, "name length");
  xrfuzz::check(entry.subject.size() <= SummaryTextLength && entry.from.size() <= SummaryTextLength &&
                    entry.replyTo.size() <= SummaryTextLength && entry.date.size() <= DateTextLength,
                "field length");
  auto item = std::make_unique<MessageItem>();
  std::memset(item.get(), 0x55, sizeof *item);
  std::strcpy(item->path, "kept");
  FillFromCacheEntry(entry, item.get());
  xrfuzz::check(std::strcmp(item->path, "kept") == 0, "path touched");
  xrfuzz::check(item->subject[SummaryTextLength] == 0 && item->from[SummaryTextLength] == 0 &&
                    item->replyTo[SummaryTextLength] == 0 && item->date[DateTextLength] == 0,
                "field without its NUL");
  xrfuzz::check(item->read == entry.read && item->read <= 1, "read flag");
  if (EndsInNul(entry.subject) || EndsInNul(entry.from) || EndsInNul(entry.replyTo) || EndsInNul(entry.date)) return;
  std::string again, original;
  AppendCacheEntry(again, entry.name, entry.state, *item);
  size_t length = 0;
  CacheEntry decoded;
  xrfuzz::check(DecodeCacheEntry(again, decoded, length) && length == again.size(), "encoded entry unreadable");
  xrfuzz::check(decoded.name == entry.name && SameState(decoded.state, entry.state) && decoded.subject == entry.subject &&
                    decoded.from == entry.from && decoded.replyTo == entry.replyTo && decoded.date == entry.date,
                "entry does not survive encoding");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view body = xrfuzz::as_text(data + 1, size - 1);
  std::string file = data[0] == 1 ? WithChecksum(body) : std::string(body);
  std::string path = xrfuzz::write_scratch("cache", file);
  // The folder the header names, so that a whole header is believed.
  FolderIdentity folder;
  size_t headerLength = 0;
  if (!DecodeCacheHeader(file, folder, headerLength)) folder = FolderIdentity{};
  CacheReader reader;
  if (!reader.open(path, folder)) return 0;
  xrfuzz::check(reader.entries_begin() == headerLength && reader.entries_end() == file.size() - 8, "bounds");
  CacheEntry entry;
  std::vector<std::string> names;
  while (reader.next(entry)) {
    xrfuzz::check(reader.position() <= reader.entries_end(), "read past the entries");
    CheckEntry(entry);
    if (names.size() < 8) names.emplace_back(entry.name);
  }
  for (const std::string& name : names) {
    xrfuzz::check(reader.find(name, entry) && entry.name == name, "an entry handed out cannot be found");
    CheckEntry(entry);
  }
  xrfuzz::check(!reader.find("not-in-the-cache-at-all", entry) || entry.name == "not-in-the-cache-at-all", "find");
  return 0;
}
