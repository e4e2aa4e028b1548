// GetFileInformationByHandleEx: a file's times, size and identity, and a folder's
// entries with each one's identity, times, size and attributes (getdents once, then one
// fstatat per entry, or the open that a following CreateFileA takes over).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "kernel/attributes.h"
#include "kernel/codepage_1252.h"
#include "kernel/errors.h"
#include "kernel/folder_names.h"
#include "kernel/objects.h"
#include "kernel/write_access.h"

using namespace platform::kernel;

namespace {

LARGE_INTEGER ticks_of(const struct timespec& t) {
  FILETIME f = file_time_of(t);
  LARGE_INTEGER l;
  l.QuadPart = static_cast<LONGLONG>(static_cast<uint64_t>(f.dwHighDateTime) << 32 | f.dwLowDateTime);
  return l;
}

LARGE_INTEGER quad(uint64_t value) {
  LARGE_INTEGER l;
  l.QuadPart = static_cast<LONGLONG>(value);
  return l;
}

FILE_ID_128 id_of(const struct stat& st) {
  FILE_ID_128 id{};
  auto inode = static_cast<uint64_t>(st.st_ino), device = static_cast<uint64_t>(st.st_dev);
  for (int i = 0; i < 8; ++i) {
    id.Identifier[i] = static_cast<BYTE>(inode >> (8 * i));
    id.Identifier[8 + i] = static_cast<BYTE>(device >> (8 * i));
  }
  return id;
}

// A link opened as itself, or listed, is a reparse point and nothing else; another file
// is read-only also where this process may not write it.
DWORD attributes_with_links(const struct stat& st, bool process_may_write) {
  return S_ISLNK(st.st_mode) ? FILE_ATTRIBUTE_REPARSE_POINT : attributes_of(st, process_may_write);
}

uint64_t end_of_file(const struct stat& st) { return S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0; }

// ---------------------------------------------------------------- one file

bool describe_file(int fd, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID buffer, DWORD size) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(error_from_errno(errno), false);
  switch (kind) {
    case FileBasicInfo: {
      if (size < sizeof(FILE_BASIC_INFO)) return fail(ERROR_BAD_LENGTH, false);
      FILE_BASIC_INFO info{ticks_of(st.st_mtim), ticks_of(st.st_atim), ticks_of(st.st_mtim), ticks_of(st.st_ctim),
                           attributes_with_links(st, S_ISLNK(st.st_mode) || descriptor_writable(fd))};
      std::memcpy(buffer, &info, sizeof info);
      return true;
    }
    case FileStandardInfo: {
      if (size < sizeof(FILE_STANDARD_INFO)) return fail(ERROR_BAD_LENGTH, false);
      FILE_STANDARD_INFO info{quad(static_cast<uint64_t>(st.st_blocks) * 512), quad(end_of_file(st)),
                              static_cast<DWORD>(st.st_nlink), 0, static_cast<BOOLEAN>(S_ISDIR(st.st_mode))};
      std::memcpy(buffer, &info, sizeof info);
      return true;
    }
    default: {
      if (size < sizeof(FILE_ID_INFO)) return fail(ERROR_BAD_LENGTH, false);
      FILE_ID_INFO info{static_cast<ULONGLONG>(st.st_dev), id_of(st)};
      std::memcpy(buffer, &info, sizeof info);
      return true;
    }
  }
}

// ---------------------------------------------------------------- a folder's entries

size_t entry_size(size_t name_length) {
  size_t size = offsetof(FILE_ID_EXTD_DIR_INFO, FileName) + name_length * sizeof(WCHAR);
  return (size + 7) & ~size_t{7};
}

void write_entry(BYTE* at, std::string_view name, const struct stat& st, bool process_may_write) {
  auto* e = reinterpret_cast<FILE_ID_EXTD_DIR_INFO*>(at);
  std::memset(e, 0, offsetof(FILE_ID_EXTD_DIR_INFO, FileName));
  e->CreationTime = ticks_of(st.st_mtim);
  e->LastAccessTime = ticks_of(st.st_atim);
  e->LastWriteTime = ticks_of(st.st_mtim);
  e->ChangeTime = ticks_of(st.st_ctim);
  e->EndOfFile = quad(end_of_file(st));
  e->AllocationSize = quad(static_cast<uint64_t>(st.st_blocks) * 512);
  e->FileAttributes = attributes_with_links(st, process_may_write);
  e->ReparsePointTag = S_ISLNK(st.st_mode) ? IO_REPARSE_TAG_SYMLINK : 0;
  e->FileId = id_of(st);
  e->FileNameLength = static_cast<DWORD>(name.size() * sizeof(WCHAR));
  for (size_t i = 0; i < name.size(); ++i) {
    WCHAR c = unicode_of_1252(static_cast<unsigned char>(name[i]));
    std::memcpy(at + offsetof(FILE_ID_EXTD_DIR_INFO, FileName) + i * sizeof(WCHAR), &c, sizeof c);
  }
}

// Files the last call opened and the caller did not open are closed; whether this call
// opens ahead follows what the caller did with the last call's regular files.
void start_batch(DirectoryListing& listing) {
  if (listing.batch_regular > 0) listing.opens_entries = listing.batch_opened * 2 > listing.batch_regular;
  listing.opened.clear();
  listing.batch_begin = listing.probe = listing.next;
  listing.batch_regular = listing.batch_opened = 0;
}

// The entry's stat(2) data, from the open that a CreateFileA may take over where this
// call opens ahead; false when the entry has gone since the folder was read.
bool stat_entry(DirectoryListing& listing, int folder, size_t index, struct stat& st) {
  const char* name = listing.c_name(index);
  if (listing.opens_entries && listing.types[index] == DT_REG) {
    ListedFile listed;
    if (open_listed(folder, name, listed)) {
      st = listed.st;
      if (listed.fd) listing.opened.emplace_back(index, std::move(listed));
      return true;
    }
  }
  return ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// The sorted names moved into the listing's pool; the strings go before the listing's
// caller allocates what it makes of the entries.
void pool_names(std::vector<std::string>& names, DirectoryListing& listing) {
  size_t total = 0;
  for (const std::string& n : names) total += n.size() + 1;
  listing.name_pool.reserve(total);
  listing.name_at.reserve(names.size());
  for (const std::string& n : names) {
    listing.name_at.push_back(static_cast<uint32_t>(listing.name_pool.size()));
    listing.name_pool.append(n);
    listing.name_pool.push_back('\0');
  }
  std::vector<std::string>().swap(names);
}

bool hand_out_entries(FileObject& folder, bool restart, BYTE* buffer, DWORD size) {
  if (!folder.listing || restart) {
    folder.listing = std::make_unique<DirectoryListing>();
    folder.listing->effective_user = ::geteuid();
  }
  DirectoryListing& listing = *folder.listing;
  if (!listing.read) {
    std::vector<std::string> names;
    if (!read_folder_names(folder.fd.get(), {}, names, listing.types)) return fail(error_from_errno(errno), false);
    pool_names(names, listing);
    listing.read = true;
  }
  start_batch(listing);
  size_t used = 0;
  BYTE* last = nullptr;
  size_t limit = listing.next == 0 ? DirectoryListing::first_call : listing.count();
  while (listing.next < listing.count() && listing.next - listing.batch_begin < limit &&
         listing.opened.size() < DirectoryListing::open_ahead) {
    std::string_view name = listing.name(listing.next);
    size_t need = entry_size(name.size());
    if (used + need > size) break;
    struct stat st {};
    size_t index = listing.next++;
    if (!stat_entry(listing, folder.fd.get(), index, st)) continue;
    if (listing.types[index] == DT_REG) ++listing.batch_regular;
    write_entry(buffer + used, name, st,
                listed_entry_writable(folder.fd.get(), listing.c_name(index), st, listing.effective_user));
    if (last) reinterpret_cast<FILE_ID_EXTD_DIR_INFO*>(last)->NextEntryOffset = static_cast<DWORD>(buffer + used - last);
    last = buffer + used;
    used += need;
  }
  if (last) return true;
  if (listing.next < listing.count()) return fail(ERROR_MORE_DATA, false);
  return fail(ERROR_NO_MORE_FILES, false);
}

}  // namespace

// The entries of a folder are written at 8-byte boundaries of the buffer, which must be
// aligned for them; a buffer too small for the next entry fails with ERROR_MORE_DATA and
// hands nothing out.
extern "C" BOOL WINAPI GetFileInformationByHandleEx(HANDLE file, FILE_INFO_BY_HANDLE_CLASS informationClass,
                                                    LPVOID buffer, DWORD size) {
  if (!buffer) return fail(ERROR_INVALID_PARAMETER, FALSE);
  KernelObjects& objects = kernel_objects();
  std::lock_guard guard(objects.lock);
  FileObject* f = find_file(objects, file);
  if (!f) return fail(ERROR_INVALID_HANDLE, FALSE);
  switch (informationClass) {
    case FileBasicInfo:
    case FileStandardInfo:
    case FileIdInfo:
      return describe_file(f->fd.get(), informationClass, buffer, size) ? TRUE : FALSE;
    case FileIdExtdDirectoryInfo:
    case FileIdExtdDirectoryRestartInfo:
      if (f->folder_path.empty()) return fail(ERROR_INVALID_PARAMETER, FALSE);
      if (reinterpret_cast<uintptr_t>(buffer) % 8 != 0) return fail(ERROR_INVALID_PARAMETER, FALSE);
      return hand_out_entries(*f, informationClass == FileIdExtdDirectoryRestartInfo, static_cast<BYTE*>(buffer), size)
                 ? TRUE
                 : FALSE;
  }
  return fail(ERROR_INVALID_PARAMETER, FALSE);
}
