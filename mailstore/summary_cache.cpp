// The cache's place and names, the settling rule, one listing's use of the cache and the
// renewal of entries after marking.
//
// Why a settled change time is enough: every change to a file sets its change time to the
// clock of the moment (a rename over it brings another file id, or a reused one with a
// new change time). The file system's clock ticks coarsely, so a change right after the
// state was taken may keep the same change time; but once the clock has passed that
// change time by more than a tick, any later change gets a later one. So an entry is kept
// only when its change time lies well before the moment its state was taken.
#include "mailstore/summary_cache.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "mailstore/cache_sweep.h"
#include "mailstore/path_text.h"
#include "mailstore/summary.h"

namespace {

constexpr ULONGLONG TicksPerSecond = 10000000;
// File systems that keep whole (or two) seconds: three seconds. Others, whose clock
// ticks every few milliseconds: a tenth of a second.
constexpr ULONGLONG CoarseSettling = 3 * TicksPerSecond;
constexpr ULONGLONG FineSettling = TicksPerSecond / 10;
// A folder listed just after it was filled would have every message read again when the
// list goes; beyond this many they are left to the next listing.
constexpr size_t RenewalLimit = 4096;

constexpr DWORD EnvironmentValueSize = 1024;

// What GetEnvironmentVariableA answered into `value`; empty when unset or too long.
std::string EnvironmentValue(DWORD length, const CHAR* value) {
  return length == 0 || length >= EnvironmentValueSize ? std::string() : std::string(value, length);
}

std::string WithSeparator(std::string path) {
  if (path.empty() || !IsPathSeparator(path.back())) path.push_back(PathSeparator());
  return path;
}

ULONGLONG PathHash(std::string_view path) {
  ULONGLONG h = 0xCBF29CE484222325ull;
  for (char c : path) h = (h ^ static_cast<BYTE>(c)) * 0x100000001B3ull;
  return h;
}

// The messages whose entries wait for renewal: of the folder listed last.
struct PendingRenewals {
  std::string folderPath;
  FolderIdentity folder;
  std::vector<std::string> names;
};

PendingRenewals& Pending() {
  static PendingRenewals pending;
  return pending;
}

}  // namespace

std::string CacheFolder() {
  // A relative value is no cache folder of the user's; the next in line is taken.
  CHAR value[EnvironmentValueSize];
  std::string base = EnvironmentValue(GetEnvironmentVariableA("XDG_CACHE_HOME", value, sizeof value), value);
  if (base.empty() || !IsPathSeparator(base[0])) {
    std::string home = EnvironmentValue(GetEnvironmentVariableA("HOME", value, sizeof value), value);
    if (home.empty() || !IsPathSeparator(home[0])) return std::string();
    base = WithSeparator(home) + ".cache";
  }
  return WithSeparator(WithSeparator(base) + "depeschenhaus");
}

std::string CacheFilePath(const std::string& cacheFolder, const FolderIdentity& folder) {
  char name[80];
  std::snprintf(name, sizeof name, "summaries-%08X-%016llX-%016llX", static_cast<unsigned>(folder.volume),
                static_cast<unsigned long long>(folder.index), static_cast<unsigned long long>(PathHash(folder.path)));
  return cacheFolder + name;
}

bool IdentifyFolder(HANDLE folder, LPCSTR path, FolderIdentity& identity) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(folder, &info)) return false;
  identity.volume = info.dwVolumeSerialNumber;
  identity.index = static_cast<ULONGLONG>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
  identity.path = path;
  return true;
}

FileState StateOfEntry(const FILE_ID_EXTD_DIR_INFO& entry) {
  FileState state;
  std::memcpy(state.id, entry.FileId.Identifier, sizeof state.id);
  state.size = static_cast<ULONGLONG>(entry.EndOfFile.QuadPart);
  state.lastWrite = static_cast<ULONGLONG>(entry.LastWriteTime.QuadPart);
  state.change = static_cast<ULONGLONG>(entry.ChangeTime.QuadPart);
  return state;
}

bool Settled(ULONGLONG change, ULONGLONG now) {
  ULONGLONG settling = change % TicksPerSecond == 0 ? CoarseSettling : FineSettling;
  return change < now && now - change > settling;
}

ULONGLONG CurrentTicks() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return static_cast<ULONGLONG>(now.dwHighDateTime) << 32 | now.dwLowDateTime;
}

// ---------------------------------------------------------------- one listing

ListingCache::ListingCache(LPCSTR folderPath, HANDLE folder, ULONGLONG listingStart) : m_start(listingStart) {
  m_cacheFolder = CacheFolder();
  if (m_cacheFolder.empty() || !IdentifyFolder(folder, folderPath, m_folder)) return;
  m_cachePath = CacheFilePath(m_cacheFolder, m_folder);
  m_usable = true;
  if (m_reader.open(m_cachePath, m_folder)) m_sameUpTo = m_reader.entries_begin();
  PendingRenewals& pending = Pending();
  pending.folderPath = folderPath;
  pending.folder = m_folder;
  pending.names.clear();
}

// From the first difference on the cache is written anew: the entries taken in order up
// to here are copied as they stand, the rest follow as the listing goes.
void ListingCache::start_writing() {
  if (m_changed) return;
  m_changed = true;
  if (!EnsureCacheFolder(m_cacheFolder) || !m_writer.begin(m_cacheFolder, m_folder)) return;
  if (!m_reader.is_open()) return;
  std::string same;
  if (m_reader.bytes(m_reader.entries_begin(), m_sameUpTo, same)) m_writer.add_encoded(same);
}

bool ListingCache::take(std::string_view name, const FileState& state, MessageItem* item) {
  if (!m_reader.is_open()) return false;
  CacheEntry entry;
  size_t before = m_reader.position();
  bool inOrder = m_reader.next(entry) && entry.name == name;
  if (!inOrder) {
    m_reader.seek(before);
    if (!m_reader.find(name, entry)) return false;
  }
  if (!SameState(entry.state, state)) {
    start_writing();
    return false;
  }
  FillFromCacheEntry(entry, item);
  if (inOrder && !m_changed) {
    m_sameUpTo = m_reader.position();
    return true;
  }
  start_writing();
  if (m_writer.started()) m_writer.add(name, state, *item);
  return true;
}

void ListingCache::keep(std::string_view name, const FileState& state, const MessageItem& item) {
  if (!m_usable || name.size() > CacheNameLimit) return;
  if (!Settled(state.change, m_start)) {
    Pending().names.emplace_back(name);
    return;
  }
  start_writing();
  if (m_writer.started()) m_writer.add(name, state, item);
}

void ListingCache::finish() {
  // Entries left over belong to messages that are gone.
  if (m_reader.is_open() && !m_changed && m_reader.position() != m_reader.entries_end()) start_writing();
  m_reader.close();
  if (m_writer.started() && m_writer.finish(m_cachePath)) SweepCacheFolder(m_cacheFolder);
}

// ---------------------------------------------------------------- renewals

void NoteChangedMessage(LPCSTR path) {
  PendingRenewals& pending = Pending();
  size_t folder = FolderPartLength(path);
  std::string_view name(path + folder);
  if (pending.folderPath.empty() || std::string_view(path, folder) != pending.folderPath || name.empty() ||
      name.size() > CacheNameLimit)
    return;
  pending.names.emplace_back(name);
}

namespace {

// The state of the file at `path` as its entry will show it; false for a link (whose
// target may change without it) and for anything but a file.
bool StateOfPath(LPCSTR path, FileState& state) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  FILE_BASIC_INFO basic;
  FILE_STANDARD_INFO standard;
  FILE_ID_INFO id;
  bool known = GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) &&
               GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard) &&
               GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id) &&
               !(basic.FileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY));
  CloseHandle(file);
  if (!known) return false;
  std::memcpy(state.id, id.FileId.Identifier, sizeof state.id);
  state.size = static_cast<ULONGLONG>(standard.EndOfFile.QuadPart);
  state.lastWrite = static_cast<ULONGLONG>(basic.LastWriteTime.QuadPart);
  state.change = static_cast<ULONGLONG>(basic.ChangeTime.QuadPart);
  return true;
}

struct Renewal {
  FileState state;
  MessageItem item;
};

// The renewed entries of the pending names whose files have settled, read as a listing
// reads them: the moment first, then the state, then the summary.
std::map<std::string, Renewal> ReadRenewals(const PendingRenewals& pending) {
  std::map<std::string, Renewal> renewals;
  for (const std::string& name : pending.names) {
    if (renewals.size() >= RenewalLimit) break;
    Renewal r{};
    ULONGLONG now = CurrentTicks();
    std::string path = pending.folderPath + name;
    if (path.size() >= sizeof r.item.path || !StateOfPath(path.c_str(), r.state) || !Settled(r.state.change, now))
      continue;
    SetPathText(r.item.path, sizeof r.item.path, path);
    if (ReadSummary(&r.item)) renewals[name] = r;
  }
  return renewals;
}

}  // namespace

void RenewPendingEntries() {
  PendingRenewals& pending = Pending();
  if (pending.names.empty()) return;
  std::map<std::string, Renewal> renewals = ReadRenewals(pending);
  pending.names.clear();
  std::string cacheFolder = CacheFolder();
  if (renewals.empty() || cacheFolder.empty()) return;
  std::string cachePath = CacheFilePath(cacheFolder, pending.folder);
  CacheReader reader;
  CacheWriter writer;
  reader.open(cachePath, pending.folder);
  if (!EnsureCacheFolder(cacheFolder) || !writer.begin(cacheFolder, pending.folder)) return;
  CacheEntry entry;
  while (reader.next(entry)) {
    auto renewed = renewals.find(std::string(entry.name));
    if (renewed != renewals.end()) {
      writer.add(renewed->first, renewed->second.state, renewed->second.item);
      renewals.erase(renewed);
      continue;
    }
    MessageItem item{};
    FillFromCacheEntry(entry, &item);
    writer.add(entry.name, entry.state, item);
  }
  for (const auto& [name, r] : renewals) writer.add(name, r.state, r.item);
  reader.close();
  writer.finish(cachePath);
}
