// The process's table of file and search handles.
#include "kernel/objects.h"

#include <memory>

namespace platform::kernel {

// Never destroyed: handles may still be closed by other objects' destructors at exit.
KernelObjects& kernel_objects() {
  // Initialisation of a function-local static is thread-safe, so the first callers may race here
  // before there is a lock to take.
  static KernelObjects& objects = *std::make_unique<KernelObjects>().release();
  return objects;
}

HANDLE add_object(KernelObjects& objects, KernelObject object) {
  // The table takes ownership of the object; its 0 for "not added" becomes INVALID_HANDLE_VALUE,
  // so a caller testing for null would miss the failure.
  uint32_t value = objects.table.add(std::make_unique<KernelObject>(std::move(object)));
  return value ? to_handle<HANDLE>(value) : INVALID_HANDLE_VALUE;
}

namespace {
// A handle of another kind gives null just like an unknown one, so a search handle passed to
// find_file is refused. The pointer reaches into the table's own object: use it only under the
// lock.
template <typename T>
T* find_item(KernelObjects& objects, HANDLE handle) {
  KernelObject* object = objects.table.get(handle_value(handle));
  return object ? std::get_if<T>(&object->item) : nullptr;
}
}  // namespace

FileObject* find_file(KernelObjects& objects, HANDLE handle) { return find_item<FileObject>(objects, handle); }

SearchObject* find_search(KernelObjects& objects, HANDLE handle) { return find_item<SearchObject>(objects, handle); }

ProcessObject* find_process(KernelObjects& objects, HANDLE handle) { return find_item<ProcessObject>(objects, handle); }

SearchObject* listing_search(KernelObjects& objects, std::string_view folder) {
  SearchObject* found = nullptr;
  objects.table.for_each([&](uint32_t, KernelObject& object) {
    auto* search = std::get_if<SearchObject>(&object.item);
    // The visit runs on after a match, so `!found` keeps the first of several searches. Paths are
    // compared as text: "mail" does not match "./mail".
    if (!found && search && search->folder_path == folder) found = search;
  });
  return found;
}

FileObject* listing_folder(KernelObjects& objects, std::string_view folder) {
  FileObject* found = nullptr;
  objects.table.for_each([&](uint32_t, KernelObject& object) {
    auto* file = std::get_if<FileObject>(&object.item);
    // `listing` is null for a handle whose entries are not being handed out, so a folder merely
    // open is passed over.
    if (!found && file && file->listing && file->folder_path == folder) found = file;
  });
  return found;
}

}  // namespace platform::kernel
