// Encoding and decoding of the summary cache's header and entries, and its checksum.
#include "mailstore/cache_format.h"

#include <cstring>

namespace {

void PutNumber(std::string& out, ULONGLONG value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

ULONGLONG GetNumber(const char* at, int bytes) {
  ULONGLONG value = 0;
  for (int i = 0; i < bytes; ++i) value |= static_cast<ULONGLONG>(static_cast<BYTE>(at[i])) << (8 * i);
  return value;
}

// A field's text as the summary left it: its bytes up to the last one that is not NUL.
// The record is zero-filled, so that is the whole field, a NUL inside the text included;
// past the first NUL there are only NULs unless the text holds one.
std::string_view FieldText(const char* field, size_t length) {
  static constexpr char Zeros[SummaryTextLength + 1] = {};
  size_t text = strnlen(field, length);
  if (text == length || std::memcmp(field + text, Zeros, length - text) == 0) return std::string_view(field, text);
  while (length > 0 && field[length - 1] == '\0') --length;
  return std::string_view(field, length);
}

char* PutBytes(char* at, ULONGLONG value, int bytes) {
  for (int i = 0; i < bytes; ++i) *at++ = static_cast<char>(value >> (8 * i));
  return at;
}

char* PutCounted(char* at, std::string_view text) {
  *at++ = static_cast<char>(text.size());
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

void SetField(char* field, size_t size, std::string_view text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), text.size());
}

// Reads bytes off the front of a view, refusing to run past its end.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : m_bytes(bytes) {}
  bool number(ULONGLONG& value, int bytes) {
    if (m_at + static_cast<size_t>(bytes) > m_bytes.size()) return false;
    value = GetNumber(m_bytes.data() + m_at, bytes);
    m_at += static_cast<size_t>(bytes);
    return true;
  }
  bool text(std::string_view& value, size_t length) {
    if (m_at + length > m_bytes.size()) return false;
    value = m_bytes.substr(m_at, length);
    m_at += length;
    return true;
  }
  // A length byte and that many bytes, at most `limit`.
  bool counted(std::string_view& value, size_t limit) {
    ULONGLONG length = 0;
    return number(length, 1) && length <= limit && text(value, static_cast<size_t>(length));
  }
  size_t at() const { return m_at; }

 private:
  std::string_view m_bytes;
  size_t m_at = 0;
};

ULONGLONG Mix(ULONGLONG lane, ULONGLONG word) {
  lane ^= word * 0x9FB21C651E98DF25ull;
  lane = (lane << 31) | (lane >> 33);
  return lane * 0xC2B2AE3D27D4EB4Full;
}

ULONGLONG Word(const BYTE* at) {
  ULONGLONG w = 0;
  for (int i = 0; i < 8; ++i) w |= static_cast<ULONGLONG>(at[i]) << (8 * i);
  return w;
}

}  // namespace

bool SameState(const FileState& a, const FileState& b) {
  return std::memcmp(a.id, b.id, sizeof a.id) == 0 && a.size == b.size && a.lastWrite == b.lastWrite &&
         a.change == b.change;
}

// Four lanes of 8-byte words, so that the multiplications of neighbouring words overlap.
void CacheChecksum::add(const BYTE* bytes, size_t count) {
  m_total += count;
  if (m_pendingCount > 0) {
    size_t take = std::min(count, sizeof m_pending - m_pendingCount);
    std::memcpy(m_pending + m_pendingCount, bytes, take);
    m_pendingCount += take;
    bytes += take;
    count -= take;
    if (m_pendingCount < sizeof m_pending) return;
    for (int lane = 0; lane < 4; ++lane) m_lanes[lane] = Mix(m_lanes[lane], Word(m_pending + 8 * lane));
    m_pendingCount = 0;
  }
  for (; count >= 32; bytes += 32, count -= 32)
    for (int lane = 0; lane < 4; ++lane) m_lanes[lane] = Mix(m_lanes[lane], Word(bytes + 8 * lane));
  std::memcpy(m_pending, bytes, count);
  m_pendingCount = count;
}

ULONGLONG CacheChecksum::value() const {
  ULONGLONG h = m_total * 0x9E3779B97F4A7C15ull;
  for (ULONGLONG lane : m_lanes) h = Mix(h, lane);
  BYTE tail[32] = {};
  std::memcpy(tail, m_pending, m_pendingCount);
  for (int i = 0; i < 4; ++i) h = Mix(h, Word(tail + 8 * i));
  h ^= h >> 29;
  return h;
}

void AppendCacheHeader(std::string& out, const FolderIdentity& folder) {
  out.append(CacheMagic, sizeof CacheMagic);
  PutNumber(out, CacheVersion, 4);
  PutNumber(out, folder.volume, 4);
  PutNumber(out, folder.index, 8);
  std::string_view path = std::string_view(folder.path).substr(0, 65535);
  PutNumber(out, path.size(), 2);
  out.append(path);
}

// Written in place into room made once: the first listing of a folder encodes every entry.
void AppendCacheEntry(std::string& out, std::string_view name, const FileState& state, const MessageItem& item) {
  name = name.substr(0, CacheNameLimit);
  const std::string_view texts[] = {FieldText(item.subject, SummaryTextLength), FieldText(item.from, SummaryTextLength),
                                    FieldText(item.replyTo, SummaryTextLength), FieldText(item.date, DateTextLength)};
  size_t length = 1 + name.size() + sizeof state.id + 3 * 8 + 1;
  for (std::string_view t : texts) length += 1 + t.size();
  size_t start = out.size();
  out.resize(start + length);
  char* at = PutCounted(out.data() + start, name);
  std::memcpy(at, state.id, sizeof state.id);
  at = PutBytes(at + sizeof state.id, state.size, 8);
  at = PutBytes(at, state.lastWrite, 8);
  at = PutBytes(at, state.change, 8);
  *at++ = static_cast<char>(item.read ? 1 : 0);
  for (std::string_view t : texts) at = PutCounted(at, t);
}

bool DecodeCacheHeader(std::string_view bytes, FolderIdentity& folder, size_t& headerLength) {
  if (bytes.size() < sizeof CacheMagic || std::memcmp(bytes.data(), CacheMagic, sizeof CacheMagic) != 0) return false;
  Cursor c(bytes.substr(sizeof CacheMagic));
  ULONGLONG version = 0, volume = 0, index = 0, pathLength = 0;
  std::string_view path;
  if (!c.number(version, 4) || version != CacheVersion || !c.number(volume, 4) || !c.number(index, 8) ||
      !c.number(pathLength, 2) || !c.text(path, static_cast<size_t>(pathLength)))
    return false;
  folder.volume = static_cast<DWORD>(volume);
  folder.index = index;
  folder.path.assign(path);
  headerLength = sizeof CacheMagic + c.at();
  return true;
}

bool DecodeCacheEntry(std::string_view bytes, CacheEntry& entry, size_t& length) {
  Cursor c(bytes);
  std::string_view id;
  ULONGLONG read = 0;
  if (!c.counted(entry.name, CacheNameLimit) || entry.name.empty() || !c.text(id, sizeof entry.state.id) ||
      !c.number(entry.state.size, 8) || !c.number(entry.state.lastWrite, 8) || !c.number(entry.state.change, 8) ||
      !c.number(read, 1) || read > 1 || !c.counted(entry.subject, SummaryTextLength) ||
      !c.counted(entry.from, SummaryTextLength) || !c.counted(entry.replyTo, SummaryTextLength) ||
      !c.counted(entry.date, DateTextLength))
    return false;
  std::memcpy(entry.state.id, id.data(), sizeof entry.state.id);
  entry.read = static_cast<BYTE>(read);
  length = c.at();
  return true;
}

void FillFromCacheEntry(const CacheEntry& entry, MessageItem* item) {
  item->size = static_cast<DWORD>(entry.state.size);
  SetField(item->subject, sizeof item->subject, entry.subject);
  SetField(item->from, sizeof item->from, entry.from);
  SetField(item->replyTo, sizeof item->replyTo, entry.replyTo);
  SetField(item->date, sizeof item->date, entry.date);
  item->read = entry.read;
}
