// The summary cache's file format: a header naming the folder it belongs to, one entry
// per message (its name, the state of its file when its summary was read, the summary)
// and a checksum of everything before it. Encoding and decoding only; no file calls, so
// that the fuzz target can feed the decoder any bytes.
//
//   magic "DHSUMCCH"  version (4)  volume serial (4)  folder index (8)  path length (2) path
//   entries: name length (1) name  file id (16)  size (8)  last write (8)  change (8)
//            read (1)  subject, from, reply-to, date: length (1) and bytes each
//   checksum (8) of every byte before it
// Numbers are little-endian; times are FILETIME ticks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "mailstore/mailstore.h"

constexpr char CacheMagic[8] = {'D', 'H', 'S', 'U', 'M', 'C', 'C', 'H'};
constexpr DWORD CacheVersion = 1;
// Names longer than this are not kept (message names are numbers of eight digits), so an
// entry takes at most CacheEntryLimit bytes.
constexpr size_t CacheNameLimit = 64;
constexpr size_t CacheEntryLimit = 1 + CacheNameLimit + 16 + 8 * 3 + 1 + 4 + 3 * SummaryTextLength + DateTextLength;
constexpr size_t CacheHeaderLimit = sizeof CacheMagic + 4 + 4 + 8 + 2 + 65535;
constexpr size_t CacheChecksumSize = 8;

// What identifies a file's content as the folder's entries report it: the same state
// means the same file, unchanged since.
struct FileState {
  BYTE id[16];
  ULONGLONG size;
  ULONGLONG lastWrite;
  ULONGLONG change;
};
bool SameState(const FileState& a, const FileState& b);

// The folder a cache belongs to, as its handle reports it, and the path it was listed by.
struct FolderIdentity {
  DWORD volume = 0;
  ULONGLONG index = 0;
  std::string path;
};

// One entry as it stands in the file: views into the bytes it was decoded from.
struct CacheEntry {
  std::string_view name;
  FileState state;
  BYTE read;
  std::string_view subject, from, replyTo, date;
};

// A fast 64-bit checksum of a byte stream that may arrive in pieces; it finds damage, it
// does not keep anybody out (the cache is the user's own file).
class CacheChecksum {
 public:
  void add(const BYTE* bytes, size_t count);
  ULONGLONG value() const;

 private:
  ULONGLONG m_lanes[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0x27D4EB2F165667C5ull};
  BYTE m_pending[32] = {};
  size_t m_pendingCount = 0;
  ULONGLONG m_total = 0;
};

void AppendCacheHeader(std::string& out, const FolderIdentity& folder);
// The entry of a message named `name` whose file had `state` when `item` was read from it.
void AppendCacheEntry(std::string& out, std::string_view name, const FileState& state, const MessageItem& item);

// The header at the start of `bytes`: its folder and its length in `headerLength`. False
// for anything else: too short, another magic, another version, a path that runs past the
// end.
bool DecodeCacheHeader(std::string_view bytes, FolderIdentity& folder, size_t& headerLength);
// The entry at the start of `bytes` and its length; false when it is cut or malformed
// (a length beyond its field's bound, an empty name, a read flag other than 0 or 1).
bool DecodeCacheEntry(std::string_view bytes, CacheEntry& entry, size_t& length);

// Fills the summary fields of `item` from the entry, exactly as reading its file did
// (the texts, `read`, and `size` from the state); `path` is left alone.
void FillFromCacheEntry(const CacheEntry& entry, MessageItem* item);
