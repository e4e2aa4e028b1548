// XRM_FINDTEXT in the viewer pane: from the message's start, after the occurrence the
// pane selects, from the beginning of a selection of the user's own and from where the
// user clicked; only among the lines the switches show, across the blank where a line is
// wrapped; the occurrence scrolled into view; nothing changed when there is none.
#include <gtest/gtest.h>

#include <cstdio>

#include "common/vocabulary.h"
#include "viewer/selection.h"
#include "viewer_fixture.h"

namespace {

namespace t = platform::testing;

class FindInPaneTest : public xrtest::ViewerTest {
 protected:
  BOOL Find(HWND pane, const char* text, WPARAM start, bool matchCase = false) {
    FindRequest request{};
    std::snprintf(request.text, sizeof request.text, "%s", text);
    request.matchCase = matchCase ? 1 : 0;
    return static_cast<BOOL>(SendMessageA(pane, XRM_FINDTEXT, start, reinterpret_cast<LPARAM>(&request)));
  }
  // The selection as offsets.
  std::pair<DWORD, DWORD> Selection(HWND pane) {
    TextRange r = SelectedRange(Document(pane)->selection);
    return {r.from, r.to};
  }
};

const std::string kText =
    "From: Bake\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"  // header: "Bake" at 6
    "eine Bake, noch eine BAKE\r\n"                                        // body: 64, 80
    "--b\r\nContent-Transfer-Encoding: base64\r\n\r\nBake\r\n"              // a hidden body: 128
    "--b\r\nX: 1\r\n\r\nletzte bake\r\n";                                   // 154

TEST_F(FindInPaneTest, FindsWhereTheTextShowsFromWhereTheSearchBegins) {
  HWND pane = PaneForColumns(MonoFont(), 60, 400, HideHeader);
  Show(pane, kText);
  ASSERT_EQ(kText.substr(64, 4), "Bake");
  ASSERT_EQ(kText.substr(154, 4), "bake");
  EXPECT_TRUE(Find(pane, "bake", FindFromStart));
  EXPECT_EQ(Selection(pane), std::make_pair(DWORD{64}, DWORD{68})) << "the hidden header's is passed over";
  EXPECT_TRUE(Find(pane, "bake", FindAfterCurrent));
  EXPECT_EQ(Selection(pane), std::make_pair(DWORD{80}, DWORD{84}));
  EXPECT_TRUE(Find(pane, "bake", FindAfterCurrent));
  EXPECT_EQ(Selection(pane), std::make_pair(DWORD{154}, DWORD{158})) << "the hidden base64 body's is passed over";
  EXPECT_FALSE(Find(pane, "bake", FindAfterCurrent));
  EXPECT_EQ(Selection(pane), std::make_pair(DWORD{154}, DWORD{158})) << "nothing changes when there is none";
  EXPECT_FALSE(Find(pane, "bAKE", FindFromStart, true));
  EXPECT_TRUE(Find(pane, "BAKE", FindFromStart, true));
  EXPECT_EQ(Selection(pane), std::make_pair(DWORD{80}, DWORD{84})) << "with the case counting";
  SendMessageA(pane, XRM_SETVIEWFLAGS, 0, HideHeader);
  EXPECT_TRUE(Find(pane, "bake", FindFromStart));
  EXPECT_EQ(Selection(pane), std::make_pair(DWORD{6}, DWORD{10})) << "the header while it shows";
}

TEST_F(FindInPaneTest, TheSearchBeginsAtTheUsersSelectionOrClick) {
  HFONT font = MonoFont();
  const int a = Advance(font);
  HWND pane = PaneForColumns(font, 60, 400, HideHeader);
  Show(pane, kText);
  // Band 0 is "eine Bake, noch eine BAKE".
  t::drag(pane, POINT{5 * a + 1, 8}, POINT{20 * a + 1, 8});
  t::run_until_idle();
  ASSERT_EQ(Selection(pane), std::make_pair(DWORD{64}, DWORD{79})) << "the user's own selection";
  EXPECT_TRUE(Find(pane, "bake", FindAfterCurrent));
  EXPECT_EQ(Selection(pane), std::make_pair(DWORD{64}, DWORD{68})) << "found at its beginning";
  t::click(pane, POINT{8 * a + 1, 8});
  t::run_until_idle();
  EXPECT_TRUE(Find(pane, "bake", FindAfterCurrent));
  EXPECT_EQ(Selection(pane), std::make_pair(DWORD{80}, DWORD{84})) << "the first after the click";
}

TEST_F(FindInPaneTest, ATextAcrossAWrapIsFoundAndAFarOneScrolledIntoView) {
  HWND pane = PaneForColumns(MonoFont(16), 10, 6 * 16);
  std::string text = "\r\n";
  for (int i = 0; i < 80; ++i) text += "Zeile\r\n";
  const DWORD at = static_cast<DWORD>(text.size());
  text += "aaaa bbbb cccc\r\n";  // wrapped as "aaaa bbbb" and "cccc"
  for (int i = 0; i < 20; ++i) text += "Zeile\r\n";
  Show(pane, text);
  ASSERT_EQ(xrtest::VisibleLines(Document(pane))[82], "B:cccc");
  EXPECT_TRUE(Find(pane, "bbbb cc", FindFromStart));
  EXPECT_EQ(Selection(pane), std::make_pair(at + 5, at + 12));
  const int position = GetScrollPos(pane, SB_VERT);
  EXPECT_LE(position, 81);
  EXPECT_GT(position + Document(pane)->pageLines, 81) << "the occurrence's line is in view";
}

}  // namespace
