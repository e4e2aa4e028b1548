// LineMeter against the platform's tabbed measurement of the whole line from its start:
// equal for every piece of texts with tabs, runs of tabs and every byte value, both
// measured at once and added up byte by byte as the wrapping does.
#include <gtest/gtest.h>

#include "viewer/line_width.h"
#include "viewer_fixture.h"

namespace {

class LineWidthTest : public xrtest::ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    dc = GetDC(parent);
  }
  void TearDown() override {
    ReleaseDC(parent, dc);
    ViewerTest::TearDown();
  }
  LONG Anew(const std::string& text, DWORD from, DWORD to) {
    return LOWORD(GetTabbedTextExtentA(dc, text.data() + from, static_cast<int>(to - from), 0, nullptr));
  }
  HDC dc = nullptr;
};

std::string EveryByte() {
  std::string text;
  for (int c = 1; c < 256; ++c) text += static_cast<char>(c);
  return text + '\0' + "\tW";
}

const std::string kTexts[] = {
    "Wie\tbereits mitgeteilt,\t\tQRV ab 18 Uhr i\tW\x84hrend  der\tTest\tphase iii  MMM\t.",
    "\t\t\t\t\ti",
    "iiiiiii\tl\t\tWWWWWWWWW\tx",
    EveryByte(),
};

// Every start and end of a piece: a line may begin anywhere a break can put it.
TEST_F(LineWidthTest, EqualsMeasuringAnewForEveryPiece) {
  for (HGDIOBJ font : {GetStockObject(ANSI_VAR_FONT), static_cast<HGDIOBJ>(MonoFont(17))}) {
    SelectObject(dc, font);
    LineMeter meter = NewLineMeter(dc);
    for (const std::string& text : kTexts) {
      for (DWORD start = 0; start < text.size(); ++start) {
        int64_t added = 0;
        for (DWORD end = start; end <= text.size(); ++end) {
          LONG anew = Anew(text, start, end);
          ASSERT_EQ(MeasureLine(meter, text.data() + start, end - start), anew) << "from " << start << " to " << end;
          ASSERT_EQ(added, anew) << "added up, from " << start << " to " << end;
          if (end < text.size()) added = Advanced(meter, added, static_cast<BYTE>(text[end]));
        }
      }
    }
  }
}

}  // namespace
