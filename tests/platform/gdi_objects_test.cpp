// Drawing objects: the stock fonts, what SelectObject hands back, GetObjectA, and the
// rules under which DeleteObject frees or refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gdi_canvas.h"

namespace {

using gditest::Canvas;

struct StockFontRow {
  int id;
  const char* face;
  LONG height;
  // Pitch and family bits combined in one byte and compared as a whole.
  BYTE pitch_and_family;
};

TEST(GdiObjects, StockFontsDescribeThemselvesAndMeasureTheirCell) {
  const StockFontRow rows[] = {
      {ANSI_VAR_FONT, "DejaVu Sans", 13, VARIABLE_PITCH | FF_SWISS},
      {DEFAULT_GUI_FONT, "DejaVu Sans", 13, VARIABLE_PITCH | FF_SWISS},
      {ANSI_FIXED_FONT, "DejaVu Sans Mono", 13, FIXED_PITCH | FF_MODERN},
      {SYSTEM_FONT, "DejaVu Sans", 16, VARIABLE_PITCH | FF_SWISS},
      {SYSTEM_FIXED_FONT, "DejaVu Sans Mono", 16, FIXED_PITCH | FF_MODERN},
      {OEM_FIXED_FONT, "DejaVu Sans Mono", 16, FIXED_PITCH | FF_MODERN},
  };
  Canvas c(4, 4);
  for (const StockFontRow& row : rows) {
    SCOPED_TRACE(row.id);
    HGDIOBJ font = GetStockObject(row.id);
    ASSERT_NE(font, nullptr);
    LOGFONTA lf{};
    // On success GetObjectA returns the number of bytes written.
    EXPECT_EQ(GetObjectA(font, sizeof lf, &lf), static_cast<int>(sizeof(LOGFONTA)));
    EXPECT_STREQ(lf.lfFaceName, row.face);
    EXPECT_EQ(lf.lfHeight, row.height);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(lf.lfPitchAndFamily, row.pitch_and_family);
    SelectObject(c.dc, font);
    // The stock heights are positive, so the description and the measured cell height must be the
    // same number.
    EXPECT_EQ(gditest::metrics(c.dc).tmHeight, row.height);
  }
}

// A context holds one font, one brush and one pen side by side. Each expected value is what was
// last put in the slot of that kind, beginning with the defaults of a new context.
TEST(GdiObjects, NewContextUsesTheSystemFontAndSelectObjectReturnsThePreviousOfEachKind) {
  Canvas c(4, 4);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(4, 5, 6));
  EXPECT_EQ(SelectObject(c.dc, GetStockObject(ANSI_VAR_FONT)), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(SelectObject(c.dc, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(c.dc, pen), GetStockObject(BLACK_PEN));
  // Putting a stock brush in its place releases the test's own brush, without which the deletion
  // at the end would be refused.
  EXPECT_EQ(SelectObject(c.dc, GetStockObject(NULL_BRUSH)), brush);
  EXPECT_EQ(SelectObject(c.dc, GetStockObject(NULL_PEN)), pen);
  EXPECT_EQ(SelectObject(c.dc, GetStockObject(SYSTEM_FONT)), GetStockObject(ANSI_VAR_FONT));
  EXPECT_EQ(SelectObject(c.dc, nullptr), nullptr);
  // Without a context nothing is selected, and the result is null.
  EXPECT_EQ(SelectObject(nullptr, brush), nullptr);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(pen));
}

TEST(GdiObjects, DeleteObjectRefusesSelectedAndUnknownObjects) {
  HFONT font = gditest::make_font("DejaVu Sans", 20);
  ASSERT_NE(font, nullptr);
  {
    Canvas c(4, 4);
    HGDIOBJ previous = SelectObject(c.dc, font);
    EXPECT_FALSE(DeleteObject(font)) << "selected into a context";
    SelectObject(c.dc, previous);
    // Selected once more on purpose: the canvas then goes out of scope with the font still in its
    // context, and that alone must release it.
    SelectObject(c.dc, font);
  }
  EXPECT_TRUE(DeleteObject(font)) << "released with its context";
  EXPECT_FALSE(DeleteObject(font)) << "already gone";
  // A deleted handle no longer describes anything, so even the size query gives 0.
  EXPECT_EQ(GetObjectA(font, 0, nullptr), 0);
  EXPECT_FALSE(DeleteObject(nullptr));
  // A handle value that no call in this test returned.
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(uintptr_t{0x2ABC0FFF})));

  HGDIOBJ stock = GetStockObject(DEFAULT_GUI_FONT);
  // Deleting a stock object reports success but removes nothing, as the size query after it shows.
  EXPECT_TRUE(DeleteObject(stock));
  EXPECT_EQ(GetObjectA(stock, 0, nullptr), static_cast<int>(sizeof(LOGFONTA))) << "stock objects stay";
}

TEST(GdiObjects, GetObjectGivesBackTheLogfontAsMade) {
  LOGFONTA made{};
  made.lfHeight = -17;
  made.lfWeight = FW_BOLD;
  made.lfItalic = 1;
  made.lfUnderline = 1;
  made.lfQuality = 5;
  made.lfPitchAndFamily = FF_ROMAN;
  std::strcpy(made.lfFaceName, "No Such Face Anywhere");
  HFONT font = CreateFontIndirectA(&made);
  ASSERT_NE(font, nullptr) << "a missing face gets a substitute";
  LOGFONTA back{};
  EXPECT_EQ(GetObjectA(font, sizeof back, &back), 60);
  // Comparing raw bytes works because made starts zeroed, including the characters after the end
  // of the name, and LOGFONTA has no padding: 20 bytes of LONGs, 8 single bytes and 32 for the
  // name make 60. The missing face name must come back as given, not as its substitute.
  EXPECT_EQ(std::memcmp(&made, &back, sizeof made), 0);
  EXPECT_EQ(GetObjectA(font, 0, nullptr), 60);
  LONG height = 0;
  // A short buffer receives just the leading bytes. lfHeight is the first field, so four bytes
  // give the height.
  EXPECT_EQ(GetObjectA(font, sizeof height, &height), static_cast<int>(sizeof height));
  EXPECT_EQ(height, -17);
  DeleteObject(font);
  EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
}

TEST(GdiObjects, BrushesAndPensDescribeTheirColour) {
  HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(40, 50, 60));
  // Laid out like the platform's LOGBRUSH, and the next one like LOGPEN. GetObjectA fills them by
  // position, so order and types of the fields matter.
  struct {
    UINT style;
    COLORREF colour;
    ULONG_PTR hatch;
  } lb{};
  struct {
    UINT style;
    POINT width;
    COLORREF colour;
  } lp{};
  EXPECT_EQ(GetObjectA(brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.colour, RGB(10, 20, 30));
  EXPECT_EQ(GetObjectA(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.colour, RGB(40, 50, 60));
  // The pen width is carried in a POINT, of which x holds the value.
  EXPECT_EQ(lp.width.x, 1);
  DeleteObject(brush);
  DeleteObject(pen);
}

TEST(GdiObjects, ContextsComeAndGo) {
  // An arbitrary handle; the test just checks that the context gives it back.
  HWND window = reinterpret_cast<HWND>(uintptr_t{0x10000001});
  platform::gdi::DcTarget screen;  // no surface: measures, draws nothing
  screen.window = window;
  HDC dc = platform::gdi::create_dc(screen);
  EXPECT_TRUE(platform::gdi::is_dc(dc));
  EXPECT_EQ(platform::gdi::dc_window(dc), window);
  RECT r{0, 0, 10, 10};
  // With no surface the drawing calls still report success.
  EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
  EXPECT_TRUE(TextOutA(dc, 0, 0, "x", 1));
  platform::gdi::release_dc(dc);
  // The second release meets a handle that is already invalid. The checks after it expect the
  // answers given for an unknown context: false, null and CLR_INVALID.
  platform::gdi::release_dc(dc);
  EXPECT_FALSE(platform::gdi::is_dc(dc));
  EXPECT_EQ(platform::gdi::dc_window(dc), nullptr);
  EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
}

}  // namespace
