// CacheReader and CacheWriter: blocks of 64 KiB through the file calls, the checksum
// over the whole file before any entry is believed.
#include "mailstore/cache_file.h"

#include <algorithm>

#include "mailstore/temp_file.h"

namespace {

constexpr size_t BlockSize = 64 * 1024;
// A cache of a million messages takes some 200 MB; anything larger is no cache of ours.
constexpr ULONGLONG LargestCache = 1ull << 30;

ULONGLONG NameHash(std::string_view name) {
  ULONGLONG h = 0xCBF29CE484222325ull;
  for (char c : name) h = (h ^ static_cast<BYTE>(c)) * 0x100000001B3ull;
  return h;
}

bool ReadAt(HANDLE file, size_t offset, char* into, size_t length) {
  LONG high = static_cast<LONG>(static_cast<ULONGLONG>(offset) >> 32);
  if (SetFilePointer(file, static_cast<LONG>(offset), &high, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
      GetLastError() != ERROR_SUCCESS)
    return false;
  while (length > 0) {
    DWORD got = 0;
    DWORD ask = static_cast<DWORD>(std::min(length, BlockSize));
    if (!ReadFile(file, into, ask, &got, nullptr) || got == 0) return false;
    into += got;
    length -= got;
  }
  return true;
}

ULONGLONG FileLength(HANDLE file) {
  DWORD high = 0;
  DWORD low = GetFileSize(file, &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) return 0;
  return static_cast<ULONGLONG>(high) << 32 | low;
}

// The checksum of the file's first `length` bytes, read block by block.
bool ChecksumOf(HANDLE file, size_t length, ULONGLONG& sum) {
  CacheChecksum checksum;
  std::string block(BlockSize, '\0');
  for (size_t at = 0; at < length; at += BlockSize) {
    size_t n = std::min(BlockSize, length - at);
    if (!ReadAt(file, at, block.data(), n)) return false;
    checksum.add(reinterpret_cast<const BYTE*>(block.data()), n);
  }
  sum = checksum.value();
  return true;
}

ULONGLONG StoredChecksum(const char* at) {
  ULONGLONG v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<ULONGLONG>(static_cast<BYTE>(at[i])) << (8 * i);
  return v;
}

}  // namespace

// ---------------------------------------------------------------- reader

CacheReader::~CacheReader() { close(); }

void CacheReader::close() {
  if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
  m_file = INVALID_HANDLE_VALUE;
  m_block.clear();
  m_index.clear();
}

bool CacheReader::open(const std::string& path, const FolderIdentity& folder) {
  m_file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  if (m_file == INVALID_HANDLE_VALUE) return false;
  ULONGLONG length = FileLength(m_file);
  char stored[CacheChecksumSize];
  ULONGLONG sum = 0;
  FolderIdentity found;
  size_t headerLength = 0;
  bool whole = length >= sizeof CacheMagic + CacheChecksumSize && length <= LargestCache &&
               ChecksumOf(m_file, static_cast<size_t>(length) - CacheChecksumSize, sum) &&
               ReadAt(m_file, static_cast<size_t>(length) - CacheChecksumSize, stored, sizeof stored) &&
               StoredChecksum(stored) == sum;
  m_entriesEnd = static_cast<size_t>(length) - CacheChecksumSize;
  if (whole && load(0, std::min(CacheHeaderLimit, m_entriesEnd)) &&
      DecodeCacheHeader(std::string_view(m_block).substr(0, m_entriesEnd), found, headerLength) &&
      found.volume == folder.volume && found.index == folder.index && found.path == folder.path) {
    m_entriesBegin = m_position = headerLength;
    return true;
  }
  close();
  return false;
}

// The block holds [offset, offset + length) after this, or the call fails.
bool CacheReader::load(size_t offset, size_t length) {
  if (offset >= m_blockAt && offset + length <= m_blockAt + m_block.size()) return true;
  size_t available = m_entriesEnd + CacheChecksumSize - offset;
  size_t n = std::min(std::max(length, BlockSize), available);
  m_block.resize(n);
  m_blockAt = offset;
  if (ReadAt(m_file, offset, m_block.data(), n)) return true;
  m_block.clear();
  return false;
}

bool CacheReader::entry_at(size_t offset, CacheEntry& entry, size_t& length) {
  if (offset >= m_entriesEnd) return false;
  size_t rest = std::min(CacheEntryLimit, m_entriesEnd - offset);
  if (!load(offset, rest)) return false;
  return DecodeCacheEntry(std::string_view(m_block).substr(offset - m_blockAt, rest), entry, length);
}

bool CacheReader::next(CacheEntry& entry) {
  size_t length = 0;
  if (!is_open() || !entry_at(m_position, entry, length)) {
    m_position = m_entriesEnd;  // a malformed entry ends what the file is believed
    return false;
  }
  m_position += length;
  return true;
}

void CacheReader::build_index() {
  m_indexed = true;
  CacheEntry entry;
  size_t length = 0;
  for (size_t at = m_entriesBegin; entry_at(at, entry, length); at += length) m_index.emplace_back(NameHash(entry.name), at);
  std::sort(m_index.begin(), m_index.end());
}

bool CacheReader::find(std::string_view name, CacheEntry& entry) {
  if (!is_open()) return false;
  if (!m_indexed) build_index();
  ULONGLONG h = NameHash(name);
  auto it = std::lower_bound(m_index.begin(), m_index.end(), std::make_pair(h, size_t{0}));
  for (; it != m_index.end() && it->first == h; ++it) {
    size_t length = 0;
    if (entry_at(it->second, entry, length) && entry.name == name) {
      m_position = it->second + length;
      return true;
    }
  }
  return false;
}

bool CacheReader::bytes(size_t from, size_t to, std::string& out) {
  out.resize(to - from);
  return to <= m_entriesEnd && ReadAt(m_file, from, out.data(), to - from);
}

// ---------------------------------------------------------------- writer

CacheWriter::~CacheWriter() {
  if (m_file != INVALID_HANDLE_VALUE) {
    CloseHandle(m_file);
    DeleteFileA(m_tempPath);
  }
}

bool CacheWriter::begin(const std::string& cacheFolder, const FolderIdentity& folder) {
  m_file = CreateTempFile(cacheFolder.c_str(), nullptr, m_tempPath);
  if (m_file == INVALID_HANDLE_VALUE) return false;
  m_block.reserve(BlockSize + CacheEntryLimit);
  AppendCacheHeader(m_block, folder);
  return true;
}

void CacheWriter::put(std::string_view bytes) {
  m_block.append(bytes);
  if (m_block.size() >= BlockSize) flush();
}

void CacheWriter::add(std::string_view name, const FileState& state, const MessageItem& item) {
  AppendCacheEntry(m_block, name, state, item);
  if (m_block.size() >= BlockSize) flush();
}

void CacheWriter::add_encoded(std::string_view entries) {
  for (size_t at = 0; at < entries.size(); at += BlockSize) put(entries.substr(at, BlockSize));
}

bool CacheWriter::flush() {
  m_checksum.add(reinterpret_cast<const BYTE*>(m_block.data()), m_block.size());
  DWORD written = 0;
  if (!m_failed && !m_block.empty() &&
      (!WriteFile(m_file, m_block.data(), static_cast<DWORD>(m_block.size()), &written, nullptr) ||
       written != m_block.size()))
    m_failed = true;
  m_block.clear();
  return !m_failed;
}

// Not flushed to the disk: after a crash of the machine a cut or empty cache is found out
// by its checksum and made anew, and waiting for the disk would cost every listing that
// writes one.
bool CacheWriter::finish(const std::string& path) {
  if (m_file == INVALID_HANDLE_VALUE) return false;
  bool whole = flush();
  ULONGLONG sum = m_checksum.value();
  for (int i = 0; i < 8; ++i) m_block.push_back(static_cast<char>(sum >> (8 * i)));
  DWORD written = 0;
  whole = whole && WriteFile(m_file, m_block.data(), static_cast<DWORD>(m_block.size()), &written, nullptr) &&
          written == m_block.size();
  whole = CloseHandle(m_file) && whole;
  m_file = INVALID_HANDLE_VALUE;
  if (whole && MoveFileExA(m_tempPath, path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  DeleteFileA(m_tempPath);
  return false;
}
