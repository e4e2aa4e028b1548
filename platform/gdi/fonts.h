// Shared by the font files: the cache of opened faces and the text metrics record.
#pragma once

#include <memory>

#include "gdi/font_face.h"

namespace platform::gdi {

// The cell height of the stock variable-pitch font, also what lfHeight 0 asks for.
constexpr int kStockCellHeight = 13;

// Faces are shared by every font made with the same file, styles and size, so that a
// font made again (the options panel does so on each change) finds its glyphs cached.
std::shared_ptr<FontFace> cached_face(const FaceFile& file, const FaceSize& size);

void fill_text_metrics(const FontMetrics& m, bool underline, bool strikeout, TEXTMETRICA& tm);

}  // namespace platform::gdi
