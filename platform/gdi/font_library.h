// FreeType, fontconfig and libpng are a module of their own beside libplatform.so
// (libplatform_fonts.so), loaded at the first font or picture, so that a program that
// draws nothing (a delivery) loads neither them nor the libraries they need. The module
// holds font_face.cpp, font_match.cpp and png.cpp; the layer reaches them through its
// table.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gdi/font_face.h"
#include "gdi/font_match.h"
#include "gdi/surface.h"

namespace platform::gdi {

// The module's entries.
struct FontLibrary {
  std::shared_ptr<FontFace> (*open_face)(const FaceFile& file, const FaceSize& size);
  std::optional<FaceFile> (*match_face)(const FaceRequest& request);
  std::vector<FamilyEntry> (*list_families)();
  bool (*write_png)(const Surface& s, const RECT& area, const std::string& path);
};

// FontFace::open through the module; none when the module cannot be loaded (as for a
// face that cannot be opened).
std::shared_ptr<FontFace> open_font_face(const FaceFile& file, const FaceSize& size);

// The module's own definitions, under names of their own so that the layer's
// match_face, list_families and write_png, which call them, stay the only ones.
std::optional<FaceFile> match_face_with_fontconfig(const FaceRequest& request);
std::vector<FamilyEntry> list_families_with_fontconfig();
bool write_png_with_libpng(const Surface& s, const RECT& area, const std::string& path);

}  // namespace platform::gdi

// The module's table, looked up by name when the layer loads it.
extern "C" const platform::gdi::FontLibrary* platform_font_library();
