// PaintViewer on the headless display: line colours by kind with UseColour and without,
// the window colour behind and below the text, the scroll position mapping with the
// header hidden and several parts, and long lines drawn only as far as they show.
#include <gtest/gtest.h>

#include <set>

#include "mainwin/messages.h"
#include "viewer/paint.h"
#include "viewer_fixture.h"

namespace {

using xrtest::PaneStyle;
namespace t = platform::testing;

const COLORREF Blue = RGB(0, 0, 255), Red = RGB(255, 0, 0);

class PaintTest : public xrtest::ViewerTest {
 protected:
  // A pane with the monospaced font, lines 16 pixels high, `rows` of them in the client
  // area, wide enough for every line here, with the given switches.
  HWND ColouredPane(int rows, DWORD flags) {
    HWND pane = Pane(600, rows * 16 + 2, PaneStyle);
    SendMessageA(pane, WM_SETFONT, reinterpret_cast<WPARAM>(MonoFont(16)), 0);
    SendMessageA(pane, XRM_REPLACEVIEWFLAGS, 0, static_cast<LPARAM>(flags));
    return pane;
  }
  void Paint(HWND pane) {
    InvalidateRect(pane, nullptr, TRUE);
    t::run_until_idle();
  }
  // Every colour in band `band` of the client area.
  std::set<COLORREF> BandColours(HWND pane, int band) {
    RECT client;
    GetClientRect(pane, &client);
    std::set<COLORREF> colours;
    for (int y = band * 16; y < band * 16 + 16 && y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) colours.insert(t::client_pixel(pane, x, y));
    return colours;
  }
  bool BandIsWindowColour(HWND pane, int band) {
    return BandColours(pane, band) == std::set<COLORREF>{GetSysColor(COLOR_WINDOW)};
  }
};

const char kKinds[] =
    "From: HHHH\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\nHHHH\r\n"
    "--b\r\nX-Part: HHHH\r\n\r\nHHHH\r\n";
// Bands: 0 "From" (message header), 1 Content-Type, 2 empty, 3 body, 4 empty, 5 "X-Part"
// (part header), 6 empty, 7 body, 8 empty; 9 and on below the end.

TEST_F(PaintTest, HeaderLinesAreColouredByKindWithUseColour) {
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  struct {
    DWORD flags;
    int band;
    COLORREF ink;
  } rows[] = {
      {UseColour, 0, Blue}, {UseColour, 1, Blue}, {UseColour, 3, text}, {UseColour, 5, Red}, {UseColour, 7, text},
      {0, 0, text},         {0, 1, text},         {0, 3, text},         {0, 5, text},        {0, 7, text},
  };
  for (auto& row : rows) {
    HWND pane = ColouredPane(12, row.flags);
    Show(pane, kKinds);
    t::run_until_idle();
    std::set<COLORREF> colours = BandColours(pane, row.band);
    EXPECT_TRUE(colours.count(row.ink)) << "band " << row.band << " flags " << row.flags;
    for (COLORREF other : {Blue, Red, text}) {
      if (other == row.ink) continue;
      EXPECT_FALSE(colours.count(other)) << "band " << row.band << " flags " << row.flags;
    }
    for (int empty : {2, 4, 6, 8, 9, 10, 11}) EXPECT_TRUE(BandIsWindowColour(pane, empty)) << "band " << empty;
    DestroyWindow(pane);
  }
}

TEST_F(PaintTest, WhatTheTextLeavesIsFilledWithTheWindowColour) {
  HWND pane = ColouredPane(8, 0);
  std::string full = "\r\n";
  for (int i = 0; i < 10; ++i) full += std::string(40, 'M') + "\r\n";
  Show(pane, full);
  t::run_until_idle();
  ASSERT_FALSE(BandIsWindowColour(pane, 5));
  Show(pane, "\r\nM\r\n");  // the class has no background brush: only the painting erases
  t::run_until_idle();
  EXPECT_TRUE(BandIsWindowColour(pane, 0));
  std::set<COLORREF> line = BandColours(pane, 1);
  EXPECT_TRUE(line.count(GetSysColor(COLOR_WINDOWTEXT)));
  int advance = Advance(MonoFont(16));
  for (int x = advance; x < 598; ++x)
    ASSERT_EQ(t::client_pixel(pane, x, 16 + 8), GetSysColor(COLOR_WINDOW)) << "right of the text, x " << x;
  for (int band = 2; band < 8; ++band) EXPECT_TRUE(BandIsWindowColour(pane, band)) << "band " << band;
}

TEST_F(PaintTest, AnEmptyPaneShowsOnlyTheWindowColour) {
  HWND pane = ColouredPane(6, UseColour);
  Show(pane, kKinds);
  t::run_until_idle();
  SendMessageA(pane, XRM_SHOWMESSAGE, 0, 0);
  t::run_until_idle();
  for (int band = 0; band < 6; ++band) EXPECT_TRUE(BandIsWindowColour(pane, band)) << "band " << band;
}

// With the header hidden: 11 body lines of the first part, 13 lines of the second,
// 2 of the third (its red header and the empty line that ends it): 26 visible lines,
// 5 to a page, positions 0 .. 21.
std::string SeveralParts() {
  std::string m = "From: a\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n";
  for (int i = 0; i < 10; ++i) m += "M\r\n";
  m += "--b\r\nX-A: M\r\n\r\n";
  for (int i = 0; i < 10; ++i) m += "M\r\n";
  return m + "--b\r\nX-Last: MMMM\r\n";
}

TEST_F(PaintTest, TheLargestPositionShowsTheLastVisibleLine) {
  HWND pane = ColouredPane(5, HideHeader | UseColour);
  Show(pane, SeveralParts());
  ViewerDocument* document = Document(pane);
  ASSERT_EQ(document->visibleLines, 26);
  ASSERT_EQ(document->pageLines, 5);
  int low = 0, high = 0;
  GetScrollRange(pane, SB_VERT, &low, &high);
  ASSERT_EQ(high, 21);
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);

  SendMessageA(pane, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 20), 0);
  t::run_until_idle();
  EXPECT_TRUE(BandColours(pane, 4).count(Red)) << "one step before the end the last header is at the bottom";
  SendMessageA(pane, WM_VSCROLL, SB_LINEDOWN, 0);
  t::run_until_idle();
  EXPECT_EQ(GetScrollPos(pane, SB_VERT), 21);
  EXPECT_TRUE(BandColours(pane, 1).count(text));
  EXPECT_TRUE(BandIsWindowColour(pane, 2)) << "the empty line that ends the second part";
  EXPECT_TRUE(BandColours(pane, 3).count(Red)) << "a line step moves the view by one line";
  EXPECT_TRUE(BandIsWindowColour(pane, 4)) << "the empty line that ends the message";

  SendMessageA(pane, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), 0);
  t::run_until_idle();
  std::set<COLORREF> top = BandColours(pane, 0);
  EXPECT_TRUE(top.count(text) && !top.count(Blue)) << "position 0: the first visible line, a body line";
}

TEST_F(PaintTest, EveryPositionStartsAtThatVisibleLine) {
  HWND pane = ColouredPane(5, HideHeader);
  Show(pane, SeveralParts());
  ViewerDocument* document = Document(pane);
  std::vector<const DisplayLine*> visible;
  for (const MessagePart* part = document->parts; part; part = part->next)
    for (const DisplayLine* line = part->lines; line; line = line->next)
      if (line->visible) visible.push_back(line);
  ASSERT_EQ(visible.size(), 26u);
  for (int p = 0; p <= 21; ++p) {
    DWORD first = FirstBandLine(document, p);
    ASSERT_LT(first, document->lineIndexCount);
    EXPECT_EQ(document->lineIndex[first], visible[p]) << "position " << p;
  }
  EXPECT_EQ(FirstBandLine(document, -3), 0u);
  EXPECT_EQ(FirstBandLine(document, 1000), document->lineIndexCount) << "beyond the end: no line";
}

// The layout's index of visible lines comes from memory of its own; without it the
// pane shows what it shows with it, at every position.
TEST_F(PaintTest, WithoutMemoryForTheIndexEveryLineStillShows) {
  std::string message = "From: a\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n";
  for (int i = 0; i < 12; ++i) message += "Zeile " + std::to_string(i) + "\r\n";
  message += "--b\r\nX-A: M\r\n\r\n";
  for (int i = 12; i < 24; ++i) message += "Zeile " + std::to_string(i) + "\r\n";
  HWND reference = ColouredPane(5, HideHeader | UseColour);
  Show(reference, message);
  ASSERT_NE(Document(reference)->lineIndex, nullptr);
  HWND pane = ColouredPane(5, HideHeader | UseColour);
  t::fail_allocations_after(1);  // the text, then no more
  Show(pane, message);
  t::clear_memory_faults();
  ASSERT_EQ(Document(pane)->lineIndex, nullptr);
  EXPECT_EQ(Document(pane)->visibleLines, Document(reference)->visibleLines);
  int low = 0, high = 0, referenceHigh = 0;
  GetScrollRange(pane, SB_VERT, &low, &high);
  GetScrollRange(reference, SB_VERT, &low, &referenceHigh);
  ASSERT_EQ(high, referenceHigh);
  auto pixels = [](HWND h) {
    RECT client;
    GetClientRect(h, &client);
    std::vector<COLORREF> out;
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) out.push_back(t::client_pixel(h, x, y));
    return out;
  };
  for (int position = 0; position <= high; ++position) {
    for (HWND h : {reference, pane}) {
      SetScrollPos(h, SB_VERT, position, FALSE);
      Paint(h);
    }
    EXPECT_TRUE(pixels(pane) == pixels(reference)) << "position " << position;
  }
}

TEST_F(PaintTest, ALongLineIsDrawnAsFarAsItShows) {
  HWND pane = ColouredPane(4, 0);
  std::string pattern;
  for (int i = 0; i < 100; ++i) pattern += "M\tlx";
  std::string huge;
  while (huge.size() < 65000) huge += "Mi\tl";  // nearly the longest a display line gets
  Show(pane, "\r\n" + pattern.substr(0, 120) + "\r\n" + huge.substr(0, 120) + "\r\n");
  t::run_until_idle();
  std::vector<COLORREF> shortLines;
  for (int y = 16; y < 48; ++y)
    for (int x = 0; x < 598; ++x) shortLines.push_back(t::client_pixel(pane, x, y));
  DestroyWindow(pane);
  HWND wide = ColouredPane(4, 0);
  Show(wide, "\r\n" + pattern + "\r\n" + huge + "\r\n");
  t::run_until_idle();
  std::vector<COLORREF> longLines;
  for (int y = 16; y < 48; ++y)
    for (int x = 0; x < 598; ++x) longLines.push_back(t::client_pixel(wide, x, y));
  EXPECT_TRUE(longLines == shortLines) << "long lines show as their first characters do";
}

}  // namespace
