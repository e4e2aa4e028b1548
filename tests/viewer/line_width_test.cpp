// LineMeter against the platform's tabbed measurement of the whole line from its start:
// equal at every blank, after new lines begun behind text already passed, and the
// narrower-than answers with and without measuring.
#include <gtest/gtest.h>

#include "viewer/line_width.h"
#include "viewer_fixture.h"

namespace {

class LineWidthTest : public xrtest::ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    dc = GetDC(parent);
    SelectObject(dc, GetStockObject(ANSI_VAR_FONT));  // uneven advances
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

const std::string kText = "Wie\tbereits mitgeteilt,\t\tQRV ab 18 Uhr i\tW\x84hrend  der\tTest\tphase iii  MMM\t.";

TEST_F(LineWidthTest, EqualsMeasuringAnewAtEveryBlank) {
  for (DWORD start : {0u, 4u, 11u, 25u}) {
    LineMeter meter = NewLineMeter(dc, kText.data());
    StartLine(meter, start, start);
    for (DWORD i = start; i < kText.size(); ++i) {
      if (kText[i] == '\t') NoteTab(meter);
      if (kText[i] != ' ') continue;
      EXPECT_EQ(WidthUpTo(meter, i), Anew(kText, start, i)) << "line from " << start << " up to " << i;
    }
  }
}

TEST_F(LineWidthTest, ALineBegunBehindTheScanFindsItsTabs) {
  const DWORD scanned = 60;
  for (DWORD start = 0; start < scanned; ++start) {
    LineMeter meter = NewLineMeter(dc, kText.data());
    StartLine(meter, 0, 0);
    WidthUpTo(meter, start);
    StartLine(meter, start, scanned);  // as after a break at a blank passed earlier
    EXPECT_EQ(WidthUpTo(meter, scanned), Anew(kText, start, scanned)) << "line from " << start;
  }
}

// Tabs advance further than the widest character does: a run of them is measured.
TEST_F(LineWidthTest, NarrowerThanAnswersAsTheWidthDoes) {
  for (const std::string& text : {kText, std::string("\t\t\t\t\ti")}) {
    for (DWORD end = 1; end <= text.size(); ++end) {
      LONG width = Anew(text, 0, end);
      for (LONG limit : {width - 1, width, width + 1, width * 3 + 50}) {
        LineMeter meter = NewLineMeter(dc, text.data());
        StartLine(meter, 0, end);
        EXPECT_EQ(NarrowerThan(meter, end, limit), width < limit) << "up to " << end << " limit " << limit;
      }
    }
  }
}

}  // namespace
