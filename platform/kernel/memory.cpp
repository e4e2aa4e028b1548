// VirtualAlloc and VirtualFree: whole regions of zero-filled anonymous memory, released
// as a whole.
#include <sys/mman.h>

#include <map>
#include <memory>
#include <mutex>

#include "kernel/errors.h"
#include "kernel/fault_hooks.h"

using namespace platform::kernel;

namespace {

struct Regions {
  std::mutex lock;
  std::map<uintptr_t, size_t> sizes;  // base -> length of every region handed out
};

// Never destroyed, so regions can be released by other objects' destructors at exit.
Regions& regions() {
  static Regions& r = *std::make_unique<Regions>().release();
  return r;
}

int protection_of(DWORD protect) {
  switch (protect) {
    case PAGE_READWRITE: return PROT_READ | PROT_WRITE;
    case PAGE_READONLY: return PROT_READ;
    case PAGE_NOACCESS: return PROT_NONE;
    default: return -1;
  }
}

}  // namespace

// Only fresh, committed regions at an address of our choice: reserving first and
// committing pieces later is more than the message centre needs.
extern "C" LPVOID WINAPI VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect) {
  int prot = protection_of(protect);
  if (address || size == 0 || prot < 0 || !(allocationType & MEM_COMMIT))
    return fail(ERROR_INVALID_PARAMETER, LPVOID{nullptr});
  if (!platform::kernel::before_allocation()) return fail(ERROR_NOT_ENOUGH_MEMORY, LPVOID{nullptr});
  void* p = ::mmap(nullptr, size, prot, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) return fail(ERROR_NOT_ENOUGH_MEMORY, LPVOID{nullptr});
  Regions& r = regions();
  std::lock_guard guard(r.lock);
  r.sizes[reinterpret_cast<uintptr_t>(p)] = size;
  return p;
}

extern "C" BOOL WINAPI VirtualFree(LPVOID address, SIZE_T size, DWORD freeType) {
  if (freeType != MEM_RELEASE || size != 0) return fail(ERROR_INVALID_PARAMETER, FALSE);
  Regions& r = regions();
  std::lock_guard guard(r.lock);
  auto it = r.sizes.find(reinterpret_cast<uintptr_t>(address));
  if (it == r.sizes.end()) return fail(ERROR_INVALID_ADDRESS, FALSE);
  ::munmap(address, it->second);
  r.sizes.erase(it);
  return TRUE;
}
