// Handle tables: every layer object is reached through a small integer that carries its
// kind, a generation and a slot, so handles fit the host's 32-bit fields and a stale
// handle never finds the object that reused its slot.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

enum class HandleKind : uint32_t {
  window = 1,
  gdi_object = 2,
  device_context = 3,
  menu = 4,
  accelerators = 5,
  kernel_object = 6,  // files and directory searches
  module = 7,
};

// Value layout: bit 31 clear, bits 28-30 kind, bits 16-27 generation, bits 0-15 slot + 1.
template <typename T, HandleKind Kind>
class HandleTable {
 public:
  uint32_t add(std::unique_ptr<T> object) {
    uint32_t slot = 0;
    if (!m_free.empty()) {
      slot = m_free.back();
      m_free.pop_back();
    } else {
      if (m_entries.size() >= 0xFFFE) return 0;
      slot = static_cast<uint32_t>(m_entries.size());
      m_entries.push_back({});
    }
    Entry& e = m_entries[slot];
    e.generation = (e.generation + 1) & 0xFFF;
    if (e.generation == 0) e.generation = 1;
    e.object = std::move(object);
    return encode(slot, e.generation);
  }

  T* get(uint32_t handle) const {
    if ((handle >> 28) != static_cast<uint32_t>(Kind)) return nullptr;
    uint32_t slot = (handle & 0xFFFF);
    if (slot == 0 || slot > m_entries.size()) return nullptr;
    const Entry& e = m_entries[slot - 1];
    if (e.generation != ((handle >> 16) & 0xFFF)) return nullptr;
    return e.object.get();
  }

  std::unique_ptr<T> remove(uint32_t handle) {
    if (!get(handle)) return nullptr;
    uint32_t slot = (handle & 0xFFFF) - 1;
    m_free.push_back(slot);
    return std::move(m_entries[slot].object);
  }

  template <typename F>
  void for_each(F&& f) const {
    for (size_t i = 0; i < m_entries.size(); ++i)
      if (m_entries[i].object) f(encode(static_cast<uint32_t>(i), m_entries[i].generation), *m_entries[i].object);
  }

 private:
  struct Entry {
    uint32_t generation = 0;
    std::unique_ptr<T> object;
  };
  static uint32_t encode(uint32_t slot, uint32_t generation) {
    return (static_cast<uint32_t>(Kind) << 28) | (generation << 16) | (slot + 1);
  }
  std::vector<Entry> m_entries;
  std::vector<uint32_t> m_free;
};

template <typename H>
inline uint32_t handle_value(H h) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h));
}
template <typename H>
inline H to_handle(uint32_t value) {
  return reinterpret_cast<H>(static_cast<uintptr_t>(value));
}

}  // namespace platform
