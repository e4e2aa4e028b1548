// Fonts: cell and em heights, the metrics of proportional and fixed-pitch faces, styles,
// substitutes for missing faces, and the enumeration of installed families.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "gdi_canvas.h"

namespace {

using gditest::Canvas;
using gditest::make_font;
using gditest::metrics;

// Selects `font` into `c` for the lifetime of the object and deletes it afterwards.
class Selected {
 public:
  // Takes over the font: the caller must not delete it. The font it replaces is kept for the
  // destructor to put back.
  Selected(Canvas& c, HFONT font) : m_c(c), m_font(font), m_previous(SelectObject(c.dc, font)) {}
  // The old font goes back first, because DeleteObject refuses a font that is still selected into
  // a context.
  ~Selected() {
    SelectObject(m_c.dc, m_previous);
    DeleteObject(m_font);
  }

 private:
  // Held by reference, so the canvas must outlive this object; the tests declare the canvas first
  // for that reason.
  Canvas& m_c;
  HFONT m_font;
  HGDIOBJ m_previous;
};

// These families must be installed where the tests run, as a substitute would have other metrics
// or another name.
const char* const kFaces[] = {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"};

// A positive lfHeight asks for the whole cell, ascent plus descent, and the height reported by the
// text extent must agree with it.
TEST(GdiFonts, PositiveHeightIsTheExactCellHeight) {
  Canvas c(4, 4);
  for (const char* face : kFaces) {
    for (LONG height : {6, 8, 10, 12, 13, 14, 20, 24, 30, 72}) {
      SCOPED_TRACE(std::string(face) + " " + std::to_string(height));
      HFONT font = make_font(face, height);
      ASSERT_NE(font, nullptr);
      Selected s(c, font);
      TEXTMETRICA tm = metrics(c.dc);
      EXPECT_EQ(tm.tmHeight, height);
      EXPECT_EQ(tm.tmAscent + tm.tmDescent, height);
      EXPECT_GT(tm.tmAscent, tm.tmDescent);
      EXPECT_GE(tm.tmInternalLeading, 0);
      // Integer division: for a height of 13 the bound is 13 / 3 + 1 = 5, so the leading may be at
      // most 4.
      EXPECT_LT(tm.tmInternalLeading, height / 3 + 1);
      SIZE size{};
      GetTextExtentPoint32A(c.dc, "A", 1, &size);
      EXPECT_EQ(size.cy, height);
    }
  }
}

// A negative height asks for the em alone. The cell adds the internal leading on top, so tmHeight
// comes out larger than the number requested.
TEST(GdiFonts, NegativeHeightIsTheEmHeight) {
  Canvas c(4, 4);
  for (LONG em : {8, 10, 13, 20, 30}) {
    SCOPED_TRACE(em);
    HFONT font = make_font("DejaVu Sans", -em);
    Selected s(c, font);
    TEXTMETRICA tm = metrics(c.dc);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, em);
    EXPECT_GT(tm.tmHeight, em) << "the cell holds accents above the em";
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
  }
}

TEST(GdiFonts, ZeroHeightIsTheStockCellHeight) {
  Canvas c(4, 4);
  Selected s(c, make_font("", 0));
  // The same 13 pixels as the cell of ANSI_VAR_FONT.
  EXPECT_EQ(metrics(c.dc).tmHeight, 13);
}

TEST(GdiFonts, StockVariableFontIsThirteenPixelsOfDejaVuSans) {
  Canvas c(4, 4);
  SelectObject(c.dc, GetStockObject(ANSI_VAR_FONT));
  TEXTMETRICA stock = metrics(c.dc);
  EXPECT_EQ(stock.tmHeight, 13);
  EXPECT_EQ(stock.tmWeight, FW_NORMAL);
  EXPECT_EQ(stock.tmCharSet, ANSI_CHARSET);
  EXPECT_EQ(stock.tmPitchAndFamily & 0x01, 0x01) << "set means variable pitch";
  EXPECT_GT(stock.tmAveCharWidth, 0);
  EXPECT_GE(stock.tmMaxCharWidth, stock.tmAveCharWidth);
  // A narrow and a wide letter differ, which confirms in the measurements what the pitch bit
  // claims.
  EXPECT_LT(gditest::text_width(c.dc, "i"), gditest::text_width(c.dc, "W"));
  // The same face made anew measures the same.
  HFONT again = make_font("DejaVu Sans", 13);
  SelectObject(c.dc, again);
  TEXTMETRICA made = metrics(c.dc);
  EXPECT_EQ(made.tmAscent, stock.tmAscent);
  EXPECT_EQ(made.tmAveCharWidth, stock.tmAveCharWidth);
  // Another font must be selected before the deletion, or DeleteObject would refuse.
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(again);
}

TEST(GdiFonts, FixedPitchFaceHasOneAdvanceForEveryByte) {
  Canvas c(4, 4);
  for (LONG height : {13, 16, 20}) {
    Selected s(c, make_font("DejaVu Sans Mono", height));
    TEXTMETRICA tm = metrics(c.dc);
    EXPECT_EQ(tm.tmPitchAndFamily & 0x01, 0) << "clear means fixed pitch";
    EXPECT_EQ(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    // The range takes in control bytes and bytes without a character in the code page; the shape
    // drawn in their place must keep the common advance too.
    for (int b = 1; b < 256; ++b) {
      std::string one(1, static_cast<char>(b));
      ASSERT_EQ(gditest::text_width(c.dc, one), tm.tmAveCharWidth) << "byte " << b << " at " << height;
    }
  }
}

TEST(GdiFonts, WeightAndItalicReachTheMetricsAndTheInk) {
  Canvas c(80, 30);
  // Counts the pixels left white, so a smaller result means more ink. Selected takes over the font
  // passed in, which is gone when the lambda returns.
  auto ink = [&](HFONT font) {
    Selected s(c, font);
    c.clear();
    SetBkMode(c.dc, TRANSPARENT);
    TextOutA(c.dc, 2, 2, "Wmm", 3);
    return c.count(RGB(255, 255, 255));
  };
  HFONT bold = make_font("DejaVu Sans", 20, FW_BOLD);
  HFONT italic = make_font("DejaVu Sans", 20, FW_NORMAL, true);
  SelectObject(c.dc, bold);
  EXPECT_GE(metrics(c.dc).tmWeight, FW_BOLD);
  SelectObject(c.dc, italic);
  EXPECT_NE(metrics(c.dc).tmItalic, 0);
  // Takes the italic font out of the context so that it can be deleted below; the bold one was
  // already replaced by it.
  SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
  // Each call clears the canvas itself, so the order in which the two arguments are evaluated does
  // not matter. Both fonts are deleted inside ink.
  EXPECT_LT(ink(bold), ink(make_font("DejaVu Sans", 20))) << "bold covers more pixels";
  // Only the italic font is left to delete, since it was never passed to ink.
  DeleteObject(italic);
}

TEST(GdiFonts, MissingFaceGetsASubstituteThatDraws) {
  Canvas c(60, 30);
  Selected s(c, make_font("Quite Certainly Not Installed", 16));
  // The substitute keeps the requested height even though the face differs.
  EXPECT_EQ(metrics(c.dc).tmHeight, 16);
  EXPECT_TRUE(TextOutA(c.dc, 0, 0, "Hello", 5));
  RECT ink = c.ink_bounds();
  EXPECT_GT(ink.right - ink.left, 10);
}

TEST(GdiFonts, HugeAndExtremeHeightsAreHeldToARange) {
  Canvas c(4, 4);
  // INT32_MIN has no positive counterpart in 32 bits, so the em height cannot be had by simply
  // negating it.
  for (LONG height : {INT32_MIN, -100000, 100000, INT32_MAX}) {
    HFONT font = make_font("DejaVu Sans", height);
    ASSERT_NE(font, nullptr) << height;
    Selected s(c, font);
    TEXTMETRICA tm = metrics(c.dc);
    EXPECT_GT(tm.tmHeight, 0);
    EXPECT_LE(tm.tmHeight, 4096);
  }
}

struct Enumerated {
  std::vector<std::string> names;
  std::vector<LOGFONTA> logfonts;
  std::vector<DWORD> types;
  // The default of -1 matches no count of names, so the enumeration runs to its end.
  int stop_after = -1;
};

// The LPARAM carries the address of the caller's Enumerated. Returning 0 ends the enumeration, and
// the current family is stored before that is decided: with stop_after at 1, one name is kept.
int CALLBACK collect(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM param) {
  auto* e = reinterpret_cast<Enumerated*>(param);
  e->names.push_back(lf->lfFaceName);
  // Stored by value, so the descriptions can still be used after the enumeration has returned.
  e->logfonts.push_back(*lf);
  e->types.push_back(type);
  EXPECT_EQ(tm->tmHeight, lf->lfHeight);
  return static_cast<int>(e->names.size()) == e->stop_after ? 0 : 1;
}

// Orders names without regard to case, which is the order the enumeration is expected to deliver.
bool ci_less(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return std::tolower(x) < std::tolower(y); });
}

TEST(GdiFonts, EnumerationListsEachLatinFamilyOnceSorted) {
  Canvas c(4, 4);
  Enumerated all;
  // The enumeration returns what the callback returned last, here 1 because collect did not ask to
  // stop.
  EXPECT_EQ(EnumFontFamiliesA(c.dc, nullptr, collect, reinterpret_cast<LPARAM>(&all)), 1);
  auto has = [&](const char* name) { return std::find(all.names.begin(), all.names.end(), name) != all.names.end(); };
  EXPECT_TRUE(has("DejaVu Sans"));
  EXPECT_TRUE(has("DejaVu Sans Mono"));
  EXPECT_TRUE(std::is_sorted(all.names.begin(), all.names.end(), ci_less));
  // In a sorted list equal names stand side by side, so comparing neighbours is enough to find a
  // repeat.
  EXPECT_EQ(std::adjacent_find(all.names.begin(), all.names.end()), all.names.end());
  for (DWORD type : all.types) EXPECT_EQ(type, static_cast<DWORD>(TRUETYPE_FONTTYPE));

  LOGFONTA any{};
  any.lfCharSet = DEFAULT_CHARSET;
  Enumerated ex;
  EnumFontFamiliesExA(c.dc, &any, collect, reinterpret_cast<LPARAM>(&ex), 0);
  // The Ex form with no face chosen must deliver the same families in the same order.
  EXPECT_EQ(ex.names, all.names);

  // Each family's description makes a font of that cell height.
  for (const LOGFONTA& lf : all.logfonts) {
    HFONT font = CreateFontIndirectA(&lf);
    ASSERT_NE(font, nullptr) << lf.lfFaceName;
    Selected s(c, font);
    EXPECT_EQ(metrics(c.dc).tmHeight, lf.lfHeight) << lf.lfFaceName;
  }
}

TEST(GdiFonts, EnumerationStopsOnZeroAndNarrowsToAGivenFamily) {
  Canvas c(4, 4);
  Enumerated first;
  first.stop_after = 1;
  // The 0 that collect returned to stop comes back as the result.
  EXPECT_EQ(EnumFontFamiliesA(c.dc, nullptr, collect, reinterpret_cast<LPARAM>(&first)), 0);
  EXPECT_EQ(first.names.size(), 1u);

  Enumerated mono;
  // The lower-case spelling checks that the family is matched without regard to case, while the
  // name reported keeps its own spelling.
  EnumFontFamiliesA(c.dc, "dejavu sans mono", collect, reinterpret_cast<LPARAM>(&mono));
  ASSERT_EQ(mono.names.size(), 1u);
  EXPECT_EQ(mono.names[0], "DejaVu Sans Mono");
  // The low two bits hold the pitch. Here FIXED_PITCH is a value to compare with, unlike
  // tmPitchAndFamily, whose lowest bit is set for variable pitch.
  EXPECT_EQ(mono.logfonts[0].lfPitchAndFamily & 0x03, FIXED_PITCH);

  LOGFONTA sans{};
  sans.lfCharSet = DEFAULT_CHARSET;
  std::strcpy(sans.lfFaceName, "DejaVu Sans");
  Enumerated one;
  EnumFontFamiliesExA(c.dc, &sans, collect, reinterpret_cast<LPARAM>(&one), 0);
  // The whole name has to match: "DejaVu Sans Mono" begins with the same words but must not be
  // listed.
  EXPECT_EQ(one.names, std::vector<std::string>{"DejaVu Sans"});

  Enumerated none;
  EnumFontFamiliesA(c.dc, "Quite Certainly Not Installed", collect, reinterpret_cast<LPARAM>(&none));
  EXPECT_TRUE(none.names.empty());
  // Without a callback there is nothing to report to, and the result is 0.
  EXPECT_EQ(EnumFontFamiliesA(c.dc, nullptr, nullptr, 0), 0);
}

}  // namespace
