// SHChangeNotifyRegister and its notifications on inotify. One inotify descriptor serves
// every registration; the loop reads it whenever it looks for input (post_changes) and
// waits on it with the display. Each change becomes a notification record posted to the
// registered window, kept until it is unlocked or its registration ends.
//
//   1. the records
//   2. inotify events turned into SHCNE_ events
//   3. the calls
#include "shell/change_notify.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <map>
#include <memory>
#include <string>

#include "kernel/unique_fd.h"
#include "shell/item_ids.h"

namespace platform::shell {
namespace {

// ---------------------------------------------------------------- 1 records

constexpr uint32_t WatchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB |
                                   IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;
// Notifications posted and not yet taken beyond which the rest of a burst is told as one
// SHCNE_UPDATEDIR, as the platform combines changes.
constexpr size_t MostWaiting = 4096;

struct Registration {
  HWND hwnd = nullptr;
  UINT message = 0;
  LONG events = 0;
  std::string folder;  // without a closing "/"
  int watch = -1;
  size_t waiting = 0;
  bool combined = false;  // an SHCNE_UPDATEDIR stands for the changes since it was posted
};

struct Notification {
  ULONG registration = 0;
  LONG event = 0;
  std::array<PIDLIST_ABSOLUTE, 2> items{};
  bool locked = false;
  ~Notification() {
    for (PIDLIST_ABSOLUTE item : items) ILFree(item);
  }
};

struct Changes {
  kernel::UniqueFd inotify;
  std::map<ULONG, Registration> registrations;
  std::map<uintptr_t, std::unique_ptr<Notification>> notifications;
  ULONG next_registration = 1;
  uintptr_t next_notification = 1;
};

Changes& changes() {
  static Changes c;
  return c;
}

HANDLE handle_of(uintptr_t id) { return reinterpret_cast<HANDLE>(id); }

void forget_notifications_of(Changes& c, ULONG registration) {
  for (auto it = c.notifications.begin(); it != c.notifications.end();) {
    if (it->second->registration == registration && !it->second->locked) it = c.notifications.erase(it);
    else ++it;
  }
}

bool watch_in_use(const Changes& c, int watch) {
  for (const auto& [id, r] : c.registrations)
    if (r.watch == watch) return true;
  return false;
}

// ---------------------------------------------------------------- 2 events

void post(Changes& c, ULONG id, Registration& r, LONG event, const std::string& first, const std::string& second) {
  if (!(r.events & event)) return;
  if (r.combined) return;
  if (r.waiting >= MostWaiting) {
    r.combined = true;
    event = SHCNE_UPDATEDIR;
  }
  auto n = std::make_unique<Notification>();
  n->registration = id;
  n->event = event;
  n->items[0] = item_list_for(event == SHCNE_UPDATEDIR ? r.folder : first);
  if (event == SHCNE_RENAMEITEM || event == SHCNE_RENAMEFOLDER) n->items[1] = item_list_for(second);
  uintptr_t handle = c.next_notification++;
  c.notifications[handle] = std::move(n);
  if (PostMessageA(r.hwnd, r.message, reinterpret_cast<WPARAM>(handle_of(handle)),
                   static_cast<LPARAM>(GetCurrentProcessId())))
    ++r.waiting;
  else
    c.notifications.erase(handle);
}

// Tells every registration of the watch; `event` 0 tells nothing.
void tell(Changes& c, int watch, LONG event, const std::string& name, const std::string& second_name = {}) {
  for (auto& [id, r] : c.registrations) {
    if (r.watch != watch) continue;
    std::string first = name.empty() ? r.folder : r.folder + "/" + name;
    post(c, id, r, event, first, second_name.empty() ? std::string() : r.folder + "/" + second_name);
  }
}

void combine_all(Changes& c) {
  for (auto& [id, r] : c.registrations) post(c, id, r, SHCNE_UPDATEDIR, r.folder, {});
}

LONG event_of(uint32_t mask) {
  bool folder = mask & IN_ISDIR;
  if (mask & (IN_CREATE | IN_MOVED_TO)) return folder ? SHCNE_MKDIR : SHCNE_CREATE;
  if (mask & (IN_DELETE | IN_MOVED_FROM)) return folder ? SHCNE_RMDIR : SHCNE_DELETE;
  if (mask & IN_CLOSE_WRITE) return SHCNE_UPDATEITEM;
  if (mask & IN_ATTRIB) return SHCNE_ATTRIBUTES;
  if (mask & (IN_DELETE_SELF | IN_MOVE_SELF)) return SHCNE_RMDIR;
  return 0;
}

// A move within the watched folders comes as a pair of events with one cookie, one right
// after the other; a half without its other half is a creation or a deletion.
void handle_events(Changes& c, const char* bytes, size_t size) {
  size_t at = 0;
  while (at + sizeof(inotify_event) <= size) {
    const auto* e = reinterpret_cast<const inotify_event*>(bytes + at);
    at += sizeof(inotify_event) + e->len;
    std::string name = e->len ? std::string(e->name) : std::string();
    if (e->mask & IN_Q_OVERFLOW) {
      combine_all(c);
      continue;
    }
    if (e->mask & IN_IGNORED) {
      for (auto& [id, r] : c.registrations)
        if (r.watch == e->wd) r.watch = -1;
      continue;
    }
    if ((e->mask & IN_MOVED_FROM) && at + sizeof(inotify_event) <= size) {
      const auto* next = reinterpret_cast<const inotify_event*>(bytes + at);
      if ((next->mask & IN_MOVED_TO) && next->cookie == e->cookie) {
        at += sizeof(inotify_event) + next->len;
        std::string to = next->len ? std::string(next->name) : std::string();
        LONG rename = (e->mask & IN_ISDIR) ? SHCNE_RENAMEFOLDER : SHCNE_RENAMEITEM;
        if (next->wd == e->wd) {
          tell(c, e->wd, rename, name, to);
        } else {
          tell(c, e->wd, event_of(e->mask), name);
          tell(c, next->wd, event_of(next->mask), to);
        }
        continue;
      }
    }
    tell(c, e->wd, event_of(e->mask), name);
  }
}

}  // namespace

// ---------------------------------------------------------------- 3 calls

int change_descriptor() {
  Changes& c = changes();
  return c.registrations.empty() ? -1 : c.inotify.get();
}

void post_changes() {
  Changes& c = changes();
  if (!c.inotify || c.registrations.empty()) return;
  alignas(inotify_event) char buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(c.inotify.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    handle_events(c, buffer, static_cast<size_t>(n));
  }
}

void reset_change_notifications() {
  Changes& c = changes();
  c.registrations.clear();
  c.notifications.clear();
  c.inotify.reset();
}

}  // namespace platform::shell

using namespace platform::shell;

extern "C" ULONG WINAPI SHChangeNotifyRegister(HWND hwnd, int sources, LONG events, UINT message, int entries,
                                               const SHChangeNotifyEntry* entry) {
  if (!IsWindow(hwnd) || entries != 1 || !entry || entry->fRecursive || !(sources & SHCNRF_NewDelivery) ||
      (sources & SHCNRF_RecursiveInterrupt)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string folder = path_of(entry->pidl);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Changes& c = changes();
  if (!c.inotify) c.inotify.reset(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  if (!c.inotify) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  int watch = ::inotify_add_watch(c.inotify.get(), folder.c_str(), WatchedEvents);
  if (watch < 0) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
    return 0;
  }
  ULONG id = c.next_registration++;
  if (c.next_registration == 0) c.next_registration = 1;
  Registration& r = c.registrations[id];
  r.hwnd = hwnd;
  r.message = message;
  r.events = events;
  r.folder = folder;
  r.watch = watch;
  return id;
}

extern "C" BOOL WINAPI SHChangeNotifyDeregister(ULONG registration) {
  Changes& c = changes();
  auto it = c.registrations.find(registration);
  if (it == c.registrations.end()) return FALSE;
  int watch = it->second.watch;
  c.registrations.erase(it);
  forget_notifications_of(c, registration);
  if (watch >= 0 && !watch_in_use(c, watch)) ::inotify_rm_watch(c.inotify.get(), watch);
  return TRUE;
}

extern "C" HANDLE WINAPI SHChangeNotification_Lock(HANDLE change, DWORD, PIDLIST_ABSOLUTE** items, LONG* event) {
  Changes& c = changes();
  auto it = c.notifications.find(reinterpret_cast<uintptr_t>(change));
  if (it == c.notifications.end() || it->second->locked) return nullptr;
  Notification& n = *it->second;
  n.locked = true;
  auto r = c.registrations.find(n.registration);
  if (r != c.registrations.end()) {
    if (r->second.waiting) --r->second.waiting;
    // The changes after a combined notification is taken come one by one again; reading
    // the folder now covers those before.
    if (n.event == SHCNE_UPDATEDIR) r->second.combined = false;
  }
  if (items) *items = n.items.data();
  if (event) *event = n.event;
  return change;
}

extern "C" BOOL WINAPI SHChangeNotification_Unlock(HANDLE lock) {
  return changes().notifications.erase(reinterpret_cast<uintptr_t>(lock)) ? TRUE : FALSE;
}
