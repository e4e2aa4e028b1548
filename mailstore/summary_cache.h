// The summary cache: per mail folder, the summary of each message together with the
// state of its file (identity, size, modification and change time) when it was read. A
// listing takes the summary of a message whose file is in the same state from the cache
// without opening it; any other it reads, and the cache is renewed. The cache lives in
// the user's cache folder, never in the mail store, one file per folder.
#pragma once

#include <string>
#include <string_view>

#include "mailstore/cache_file.h"

// The cache folder: $XDG_CACHE_HOME/depeschenhaus/, else $HOME/.cache/depeschenhaus/
// (with the closing separator); empty when neither names an absolute folder.
std::string CacheFolder();
// The file of a folder's cache in `cacheFolder`, named from its volume, index and path.
std::string CacheFilePath(const std::string& cacheFolder, const FolderIdentity& folder);
// The identity of the folder open as `folder`, listed by `path`.
bool IdentifyFolder(HANDLE folder, LPCSTR path, FolderIdentity& identity);
// The state of the entry as the folder's entries report it.
FileState StateOfEntry(const FILE_ID_EXTD_DIR_INFO& entry);
// True when a file of this change time may be kept: whatever changes it after `now` gets
// a later change time, also on a file system whose clock ticks coarsely.
bool Settled(ULONGLONG change, ULONGLONG now);
// The system time as FILETIME ticks.
ULONGLONG CurrentTicks();

// One listing's use of its folder's cache: entries are asked for in the listing's order;
// the cache file is written anew at the end only when it would differ.
class ListingCache {
 public:
  ListingCache(LPCSTR folderPath, HANDLE folder, ULONGLONG listingStart);
  ListingCache(const ListingCache&) = delete;
  ListingCache& operator=(const ListingCache&) = delete;

  // Fills the summary of `item` (not its path) when the cache holds the message named
  // `name` in this state.
  bool take(std::string_view name, const FileState& state, MessageItem* item);
  // A summary read from the file that had `state` before it was read: kept when that
  // state is settled, else read again once it is (RenewPendingEntries).
  void keep(std::string_view name, const FileState& state, const MessageItem& item);
  void finish();

 private:
  void start_writing();

  bool m_usable = false;
  std::string m_cacheFolder, m_cachePath;
  FolderIdentity m_folder;
  ULONGLONG m_start;
  CacheReader m_reader;
  CacheWriter m_writer;
  bool m_changed = false;
  size_t m_sameUpTo = 0;  // the old entries before this offset were taken in order
};

// After MarkRead rewrote the message at `path`: its entry is renewed, once its new file
// has settled, by RenewPendingEntries.
void NoteChangedMessage(LPCSTR path);
// Reads the messages of the folder listed last that were changed by marking, or were too
// new to be kept, once they have settled, and writes them into that folder's cache. Runs
// before the next listing and when the message list goes.
void RenewPendingEntries();
