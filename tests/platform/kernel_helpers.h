// Small helpers for the kernel call tests: an owned file handle and one-line opens.
#pragma once

#include <string>

#include "platform/win32.h"

namespace xrtest {

class FileHandle {
 public:
  explicit FileHandle(HANDLE h = INVALID_HANDLE_VALUE) : m_handle(h) {}
  ~FileHandle() {
    if (valid()) CloseHandle(m_handle);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  HANDLE get() const { return m_handle; }
  bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
  BOOL close() {
    HANDLE h = m_handle;
    m_handle = INVALID_HANDLE_VALUE;
    return CloseHandle(h);
  }

 private:
  HANDLE m_handle;
};

inline HANDLE open_file(const std::string& path, DWORD access, DWORD share, DWORD creation) {
  return CreateFileA(path.c_str(), access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace xrtest
