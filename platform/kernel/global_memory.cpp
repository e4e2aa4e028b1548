// GlobalAlloc and its family: blocks from the C++ heap, fixed (the handle is the address)
// or moveable (the handle is a record of its own, locked to reach the address), with the
// platform's lock counts. Clipboard data travels in these blocks.
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>

#include "kernel/errors.h"

using namespace platform::kernel;

namespace {

struct Block {
  std::unique_ptr<unsigned char[]> bytes;
  size_t size = 0;
  bool moveable = false;
  unsigned locks = 0;
};

struct Blocks {
  std::mutex lock;
  std::map<uintptr_t, std::unique_ptr<Block>> by_handle;
};

// Never destroyed: blocks may be freed by other objects' destructors at exit.
Blocks& blocks() {
  static Blocks& b = *std::make_unique<Blocks>().release();
  return b;
}

Block* find_block(Blocks& b, HGLOBAL memory) {
  auto it = b.by_handle.find(reinterpret_cast<uintptr_t>(memory));
  return it == b.by_handle.end() ? nullptr : it->second.get();
}

constexpr UINT kKnownFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;

}  // namespace

extern "C" HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) {
  if (flags & ~kKnownFlags) return fail(ERROR_INVALID_PARAMETER, HGLOBAL{nullptr});
  auto block = std::make_unique<Block>();
  // A block of no bytes still has an address of its own, as every fixed block must.
  try {
    block->bytes = std::make_unique_for_overwrite<unsigned char[]>(bytes ? bytes : 1);
  } catch (const std::bad_alloc&) {
    return fail(ERROR_NOT_ENOUGH_MEMORY, HGLOBAL{nullptr});
  }
  if (flags & GMEM_ZEROINIT) std::memset(block->bytes.get(), 0, bytes ? bytes : 1);
  block->size = bytes;
  block->moveable = (flags & GMEM_MOVEABLE) != 0;
  // The record's own address names a moveable block: no live block's bytes lie there.
  auto handle = block->moveable ? reinterpret_cast<uintptr_t>(block.get())
                                : reinterpret_cast<uintptr_t>(block->bytes.get());
  Blocks& b = blocks();
  std::lock_guard guard(b.lock);
  b.by_handle[handle] = std::move(block);
  return reinterpret_cast<HGLOBAL>(handle);
}

extern "C" LPVOID WINAPI GlobalLock(HGLOBAL memory) {
  Blocks& b = blocks();
  std::lock_guard guard(b.lock);
  Block* block = find_block(b, memory);
  if (!block) return fail(ERROR_INVALID_HANDLE, LPVOID{nullptr});
  if (block->moveable) ++block->locks;
  return block->bytes.get();
}

// TRUE while the block stays locked; FALSE with ERROR_SUCCESS once it is unlocked, and
// with ERROR_NOT_LOCKED when it was not locked (a fixed block never is).
extern "C" BOOL WINAPI GlobalUnlock(HGLOBAL memory) {
  Blocks& b = blocks();
  std::lock_guard guard(b.lock);
  Block* block = find_block(b, memory);
  if (!block) return fail(ERROR_INVALID_HANDLE, FALSE);
  if (!block->moveable || block->locks == 0) return fail(ERROR_NOT_LOCKED, FALSE);
  if (--block->locks > 0) return TRUE;
  return fail(ERROR_SUCCESS, FALSE);
}

extern "C" HGLOBAL WINAPI GlobalFree(HGLOBAL memory) {
  Blocks& b = blocks();
  std::lock_guard guard(b.lock);
  auto it = b.by_handle.find(reinterpret_cast<uintptr_t>(memory));
  if (it == b.by_handle.end()) return fail(ERROR_INVALID_HANDLE, memory);
  b.by_handle.erase(it);
  return nullptr;
}

extern "C" SIZE_T WINAPI GlobalSize(HGLOBAL memory) {
  Blocks& b = blocks();
  std::lock_guard guard(b.lock);
  Block* block = find_block(b, memory);
  if (!block) return fail(ERROR_INVALID_HANDLE, SIZE_T{0});
  return block->size;
}
