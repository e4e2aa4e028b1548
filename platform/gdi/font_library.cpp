// The layer's side of the fonts module: loading it from the layer's folder at the first
// font or picture, and the calls that go to it. A module that cannot be loaded is named
// once on standard error; fonts then cannot be opened and pictures not written.
#include "gdi/font_library.h"

#include <dlfcn.h>

#include <cstdio>

#include "kernel/modules.h"

namespace platform::gdi {
namespace {

const FontLibrary* load() {
  std::string path = kernel::layer_folder() + "/" PLATFORM_FONTS_MODULE;
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  using Table = const FontLibrary* (*)();
  auto table = module ? reinterpret_cast<Table>(::dlsym(module, "platform_font_library")) : nullptr;
  if (!table) {
    std::fprintf(stderr, "platform: cannot load the fonts (%s)\n", module ? "no table" : ::dlerror());
    return nullptr;
  }
  return table();
}

const FontLibrary* library() {
  static const FontLibrary* table = load();
  return table;
}

}  // namespace

std::shared_ptr<FontFace> open_font_face(const FaceFile& file, const FaceSize& size) {
  const FontLibrary* l = library();
  return l ? l->open_face(file, size) : nullptr;
}

std::optional<FaceFile> match_face(const FaceRequest& request) {
  const FontLibrary* l = library();
  return l ? l->match_face(request) : std::nullopt;
}

std::vector<FamilyEntry> list_families() {
  const FontLibrary* l = library();
  return l ? l->list_families() : std::vector<FamilyEntry>{};
}

}  // namespace platform::gdi

namespace platform {

bool write_png(const Surface& s, const RECT& area, const std::string& path) {
  const gdi::FontLibrary* l = gdi::library();
  return l && l->write_png(s, area, path);
}

}  // namespace platform
