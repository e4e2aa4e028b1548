// VirtualAlloc and VirtualFree, and IsBadWritePtr against the process's real mappings.
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include <gtest/gtest.h>

#include "platform/testing.h"
#include "platform/win32.h"

namespace {

TEST(KernelMemory, AllocatesZeroFilledWritableRegions) {
  // Three pages of 4096 bytes and 17 bytes more, 12305 in all, so the zero check and the fill both
  // run past a page boundary into a partly used last page.
  const SIZE_T size = 3 * 4096 + 17;
  auto* p = static_cast<unsigned char*>(VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  ASSERT_NE(p, nullptr);
  for (SIZE_T i = 0; i < size; ++i) ASSERT_EQ(p[i], 0) << i;
  std::memset(p, 0xAB, size);
  EXPECT_FALSE(IsBadWritePtr(p, size));
  EXPECT_TRUE(VirtualFree(p, 0, MEM_RELEASE));
  EXPECT_TRUE(IsBadWritePtr(p, 1)) << "the whole region is gone";
}

TEST(KernelMemory, InjectedFaultsRunMemoryOutAfterAFewAllocations) {
  // The limit outlives this call: the first two allocations pass and later ones fail until
  // clear_memory_faults. Only EXPECT checks stand in between, because a failed ASSERT would return
  // early and leave the fault set for the tests that follow.
  platform::testing::fail_allocations_after(2);
  void* regions[4] = {};
  for (void*& p : regions) p = VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  EXPECT_NE(regions[0], nullptr);
  EXPECT_NE(regions[1], nullptr);
  EXPECT_EQ(regions[2], nullptr);
  // The loop has already made all four calls, so this reads the error as it stands after the
  // fourth one, not straight after the third.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(regions[3], nullptr) << "gone memory stays gone";
  platform::testing::clear_memory_faults();
  void* again = VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  EXPECT_NE(again, nullptr);
  for (void* p : {regions[0], regions[1], again})
    if (p) VirtualFree(p, 0, MEM_RELEASE);
}

TEST(KernelMemory, RefusesWhatItCannotDo) {
  // Each row breaks one rule and keeps the rest valid: first a size of zero, then a protection
  // other than PAGE_READWRITE.
  struct Row {
    SIZE_T size;
    DWORD type;
    DWORD protect;
  } rows[] = {{0, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE}, {4096, MEM_RESERVE | MEM_COMMIT, 0x40}};
  for (const Row& row : rows) {
    EXPECT_EQ(VirtualAlloc(nullptr, row.size, row.type, row.protect), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  void* p = VirtualAlloc(nullptr, 8192, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(VirtualFree(p, 8192, MEM_RELEASE)) << "release takes size 0";
  EXPECT_FALSE(VirtualFree(p, 0, MEM_DECOMMIT));
  EXPECT_FALSE(VirtualFree(static_cast<char*>(p) + 4096, 0, MEM_RELEASE)) << "only the base releases";
  // A stack address was never handed out by VirtualAlloc, so it is no base to release.
  int local = 0;
  EXPECT_FALSE(VirtualFree(&local, 0, MEM_RELEASE));
  EXPECT_FALSE(IsBadWritePtr(p, 8192)) << "refused releases leave the region";
  EXPECT_TRUE(VirtualFree(p, 0, MEM_RELEASE));
  EXPECT_FALSE(VirtualFree(p, 0, MEM_RELEASE)) << "twice is once too many";
}

TEST(KernelMemory, BadWritePtrFollowsTheMappings) {
  const long page = ::sysconf(_SC_PAGESIZE);
  // Three pages: writable, read-only, writable.
  auto* base = static_cast<char*>(::mmap(nullptr, 3 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(base, MAP_FAILED);
  ::mprotect(base + page, page, PROT_READ);
  // Static constant data normally lands in a mapping without write permission, which the "constant
  // data" row depends on.
  static const char constant[] = "read only data";
  char on_stack[64];
  // The third row starts at the last byte of the first page with size 2, so one byte is writable
  // and the next is not; a check of the first byte alone would miss it. Null with no bytes is not
  // bad, since nothing would be written, while the largest size makes the end of the range
  // overflow the address space.
  struct Row {
    const char* label;
    void* pointer;
    UINT_PTR size;
    BOOL bad;
  } rows[] = {
      {"stack", on_stack, sizeof on_stack, FALSE},
      {"first page", base, static_cast<UINT_PTR>(page), FALSE},
      {"into the read-only page", base + page - 1, 2, TRUE},
      {"read-only page", base + page, 1, TRUE},
      {"constant data", const_cast<char*>(constant), sizeof constant, TRUE},
      {"null", nullptr, 1, TRUE},
      {"null, no bytes", nullptr, 0, FALSE},
      {"wrapping around", base, ~static_cast<UINT_PTR>(0), TRUE},
  };
  for (const Row& row : rows) EXPECT_EQ(IsBadWritePtr(row.pointer, row.size), row.bad) << row.label;
  ::munmap(base, 3 * page);
}

}  // namespace
