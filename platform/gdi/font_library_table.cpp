// The table of libplatform_fonts.so, the module of the font and picture libraries.
#include "gdi/font_library.h"

extern "C" const platform::gdi::FontLibrary* platform_font_library() {
  using namespace platform::gdi;
  static const FontLibrary table{&FontFace::open, &match_face_with_fontconfig, &list_families_with_fontconfig,
                                 &write_png_with_libpng};
  return &table;
}
