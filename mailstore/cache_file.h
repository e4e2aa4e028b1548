// A summary cache file read and written in blocks: the reader checks the whole file
// (checksum, magic, version, folder) before it hands out any entry, and then hands the
// entries out in their order, or finds one by name; the writer writes a new file beside
// the old one and renames it over it. Neither holds more than a block and, once asked
// for an entry out of order, an index of the names.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mailstore/cache_format.h"
#include "mailstore/temp_file.h"

class CacheReader {
 public:
  CacheReader() = default;
  ~CacheReader();
  CacheReader(const CacheReader&) = delete;
  CacheReader& operator=(const CacheReader&) = delete;

  // Opens the cache at `path` when it is whole and belongs to `folder`; false for any
  // other file (missing, foreign, damaged, cut, of another version, unreadable).
  bool open(const std::string& path, const FolderIdentity& folder);
  bool is_open() const { return m_file != INVALID_HANDLE_VALUE; }
  void close();

  // The entry at the reading position, which then moves past it; false at the end.
  bool next(CacheEntry& entry);
  // The entry named `name` wherever it stands; the reading position then moves past it.
  bool find(std::string_view name, CacheEntry& entry);
  // Where the entries begin and where the reading position stands, as file offsets.
  size_t entries_begin() const { return m_entriesBegin; }
  size_t position() const { return m_position; }
  size_t entries_end() const { return m_entriesEnd; }
  void seek(size_t position) { m_position = position; }
  // The file's bytes [from, to), for a writer that keeps a run of entries as they stand.
  bool bytes(size_t from, size_t to, std::string& out);

 private:
  bool load(size_t offset, size_t length);
  bool entry_at(size_t offset, CacheEntry& entry, size_t& length);
  void build_index();

  HANDLE m_file = INVALID_HANDLE_VALUE;
  std::string m_block;
  size_t m_blockAt = 0;  // the file offset of m_block's first byte
  size_t m_entriesBegin = 0, m_entriesEnd = 0, m_position = 0;
  bool m_indexed = false;
  std::vector<std::pair<ULONGLONG, size_t>> m_index;  // name hash, offset; sorted
};

class CacheWriter {
 public:
  CacheWriter() = default;
  ~CacheWriter();
  CacheWriter(const CacheWriter&) = delete;
  CacheWriter& operator=(const CacheWriter&) = delete;

  // A new temporary file in `cacheFolder` (a path with its closing separator) with the
  // header of `folder`; false when none can be made.
  bool begin(const std::string& cacheFolder, const FolderIdentity& folder);
  bool started() const { return m_file != INVALID_HANDLE_VALUE; }
  void add(std::string_view name, const FileState& state, const MessageItem& item);
  // Bytes that are already whole entries, as a reader gave them.
  void add_encoded(std::string_view entries);
  // Writes the checksum and renames the file to `path`; on any failure the file goes and
  // the old cache stays as it was.
  bool finish(const std::string& path);

 private:
  void put(std::string_view bytes);
  bool flush();

  HANDLE m_file = INVALID_HANDLE_VALUE;
  CHAR m_tempPath[TempPathSize] = "";
  std::string m_block;
  CacheChecksum m_checksum;
  bool m_failed = false;
};
