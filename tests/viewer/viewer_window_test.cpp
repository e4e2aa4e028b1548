// The "xMail" pane as a child of a recording parent: the switch messages and their
// reports, loading and emptying, the scroll codes at both ends of the range, the thumb
// dragged over every position of a long message, fonts with and without a new layout,
// the focus rule, the hidden horizontal bar, and the class in the exit chain.
#include <gtest/gtest.h>

#include <functional>

#include "entry/library.h"
#include "mainwin/messages.h"
#include "viewer/viewer_window.h"
#include "viewer_fixture.h"

namespace {

using xrtest::DisplayLines;
using xrtest::PaneStyle;
using xrtest::Recorder;
namespace t = platform::testing;

// The tests drive a pane by messages and read the result from its document, its scroll position
// and update region, and the log of messages its parent received.
class ViewerWindowTest : public xrtest::ViewerTest {
 protected:
  // The reports the parent received since the last clear: (wParam, lParam).
  std::vector<std::pair<WPARAM, LPARAM>> Reports() {
    std::vector<std::pair<WPARAM, LPARAM>> out;
    for (const xrtest::Recorded& r : Recorder::log())
      if (r.hwnd == parent && r.msg == XRM_VIEWFLAGSCHANGED) out.push_back({r.wp, r.lp});
    return out;
  }
  // Compares the bounding rectangle of the update region with the client area. Older invalid areas
  // count too, so a test that wants to know what one message did has to validate the pane first.
  bool WholeClientInvalid(HWND pane) {
    RECT update{}, client{};
    GetUpdateRect(pane, &update, FALSE);
    GetClientRect(pane, &client);
    return EqualRect(update, client);
  }
  // Hides the API function of the same name inside this class and takes references instead of
  // pointers.
  static bool EqualRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
  static int Position(HWND pane) { return GetScrollPos(pane, SB_VERT); }
};

// Gives n + 2 display lines: the leading line break is the empty line that ends an empty header,
// then come n lines "x", then the empty line after the last break. Lines(18) makes 20.
std::string Lines(int n) {
  std::string message = "\r\n";
  for (int i = 0; i < n; ++i) message += "x\r\n";
  return message;
}

// With everything shown this lays out as 12 lines. Hiding the header takes away 3 (two fields and
// the empty line), and so does hiding the base64 body (two lines and the empty one after them).
const char kHeaderAndBase64[] =
    "From: a\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\nbody\r\n"
    "--b\r\nContent-Transfer-Encoding: base64\r\n\r\nQUJD\r\nQUJD\r\n--b--\r\n";

// The rows build on each other: flags is the whole state after the row, not the change. Only the
// low byte of wParam decides, so 0x201 sets while 0x100 clears. The bit 0x40 is kept and reported
// like the named switches, and the third row, which clears a switch that is already off, still has
// to report.
TEST_F(ViewerWindowTest, SetViewFlagsSetsOrClearsReportsAndLaysOut) {
  HWND pane = Pane(400, 200);
  Show(pane, kHeaderAndBase64);
  ViewerDocument* document = Document(pane);
  struct {
    WPARAM wp;
    LPARAM lp;
    DWORD flags;
    LONG visibleLines;
  } rows[] = {
      {1, ShowBase64, ShowBase64, 12},
      {1, HideHeader, HideHeader | ShowBase64, 9},
      {0x100, UseColour, HideHeader | ShowBase64, 9},  // low byte 0: clear
      {0, ShowBase64, HideHeader, 6},
      {0x201, 0x40 | UseColour, HideHeader | UseColour | 0x40, 6},
      {0, HideHeader | 0x40, UseColour, 9},
  };
  for (auto& row : rows) {
    t::run_until_idle();
    // Cleared once the queue is empty, so the log holds this row's reports alone and the
    // comparison below also catches a second one.
    Recorder::clear();
    PostMessageA(pane, XRM_SETVIEWFLAGS, row.wp, row.lp);
    t::run_until_idle();
    EXPECT_EQ(document->flags, row.flags) << row.wp << " " << row.lp;
    EXPECT_EQ(document->visibleLines, row.visibleLines) << row.wp << " " << row.lp;
    auto reports = Reports();
    std::vector<std::pair<WPARAM, LPARAM>> expected{{reinterpret_cast<WPARAM>(pane), static_cast<LPARAM>(row.flags)}};
    EXPECT_EQ(reports, expected) << row.wp << " " << row.lp;
    EXPECT_EQ(SendMessageA(pane, XRM_GETVIEWFLAGS, 0, 0), static_cast<LRESULT>(row.flags));
  }
}

// What the pane hands on to default processing after its own handling, and what it
// answers alone.
TEST_F(ViewerWindowTest, MessagesGoOnToDefaultProcessingAsTheTableSays) {
  // Each message is sent while a hook watches the default procedure. The rows share one pane, and
  // XRM_SHOWMESSAGE with a null path comes last because it empties the pane the other rows work
  // on.
  HWND pane = Pane(400, 200, PaneStyle);
  Show(pane, kHeaderAndBase64);
  t::run_until_idle();
  struct {
    const char* name;
    UINT message;
    WPARAM wp;
    LPARAM lp;
    bool handedOn;
  } rows[] = {
      {"WM_SIZE", WM_SIZE, 0, 0, true},
      {"WM_VSCROLL", WM_VSCROLL, SB_LINEDOWN, 0, true},
      {"WM_HSCROLL", WM_HSCROLL, SB_LINERIGHT, 0, true},
      {"XRM_SETVIEWFLAGS", XRM_SETVIEWFLAGS, 1, ShowBase64, true},
      {"a message of no meaning here", WM_USER + 1, 0, 0, true},
      {"WM_PAINT", WM_PAINT, 0, 0, false},
      {"WM_SETFONT", WM_SETFONT, 0, 1, false},
      {"WM_LBUTTONDOWN", WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5), false},
      {"WM_LBUTTONDBLCLK", WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5), false},
      {"XRM_REPLACEVIEWFLAGS", XRM_REPLACEVIEWFLAGS, 0, HideHeader, false},
      {"XRM_GETVIEWFLAGS", XRM_GETVIEWFLAGS, 0, 0, false},
      {"XRM_SHOWMESSAGE", XRM_SHOWMESSAGE, 0, 0, false},
  };
  for (auto& row : rows) {
    bool handedOn = false;
    t::set_default_hook([&](HWND hwnd, UINT message) {
      // Default processing can bring on further messages, so only the row's own message at this
      // pane counts.
      if (hwnd == pane && message == row.message) handedOn = true;
    });
    SendMessageA(pane, row.message, row.wp, row.lp);
    // The hook refers to handedOn, which ends with this pass of the loop, so it has to go before
    // then.
    t::set_default_hook(nullptr);
    EXPECT_EQ(handedOn, row.handedOn) << row.name;
  }
}

// XRM_REPLACEVIEWFLAGS overwrites all switches at once, the unnamed bit 0x1000 included, and
// reports them, but leaves the existing display lines alone.
TEST_F(ViewerWindowTest, ReplaceViewFlagsReportsWithoutANewLayout) {
  HWND pane = Pane(400, 200);
  Show(pane, kHeaderAndBase64);
  ViewerDocument* document = Document(pane);
  std::vector<std::string> before = DisplayLines(document);
  LONG visible = document->visibleLines;
  t::run_until_idle();
  Recorder::clear();
  PostMessageA(pane, XRM_REPLACEVIEWFLAGS, 0, HideHeader | 0x1000);
  t::run_until_idle();
  EXPECT_EQ(SendMessageA(pane, XRM_GETVIEWFLAGS, 0, 0), HideHeader | 0x1000);
  auto reports = Reports();
  std::vector<std::pair<WPARAM, LPARAM>> expected{{reinterpret_cast<WPARAM>(pane), HideHeader | 0x1000}};
  EXPECT_EQ(reports, expected);
  EXPECT_EQ(DisplayLines(document), before) << "the switches show at the next layout";
  EXPECT_EQ(document->visibleLines, visible);
  // The next layout picks up HideHeader: the 9 lines shown without switches become 6.
  SendMessageA(pane, WM_SIZE, 0, 0);
  EXPECT_NE(document->visibleLines, visible) << "a size change lays out with the new switches";
}

TEST_F(ViewerWindowTest, AnEmptyMessageRequestEmptiesThePane) {
  HWND pane = Pane(300, 82, PaneStyle);
  Show(pane, Lines(40));
  ViewerDocument* document = Document(pane);
  ASSERT_NE(document->text, nullptr);
  int low = 0, high = 0;
  GetScrollRange(pane, SB_VERT, &low, &high);
  // Without a range to begin with, the check for its disappearance below would prove nothing.
  ASSERT_GT(high, low);
  PostMessageA(pane, XRM_SHOWMESSAGE, 0, 0);
  t::run_until_idle();
  EXPECT_EQ(document->text, nullptr);
  EXPECT_EQ(document->parts, nullptr);
  EXPECT_EQ(document->visibleLines, 0);
  GetScrollRange(pane, SB_VERT, &low, &high);
  EXPECT_LE(high, low) << "no vertical range";
  RECT client;
  GetClientRect(pane, &client);
  // The border takes one pixel on each side; a bar still showing would narrow the client area
  // further.
  EXPECT_EQ(client.right, 300 - 2) << "the bar is hidden";
}

// lParam may point to a larger item as long as the path is its first member, since the pane reads
// a string from that address. The zeroed array ends the string after the copy.
TEST_F(ViewerWindowTest, TheMessageItemsPathIsShown) {
  HWND pane = Pane(300, 100);
  struct {
    char path[264];
    DWORD size;
  } item{};
  std::string path = MessageFile("A: 1\r\n\r\nbody\r\n");
  path.copy(item.path, path.size());
  // The message is posted with a pointer to a local, so item has to live until the queue has run.
  PostMessageA(pane, XRM_SHOWMESSAGE, 0, reinterpret_cast<LPARAM>(&item));
  t::run_until_idle();
  EXPECT_EQ(DisplayLines(Document(pane)), (std::vector<std::string>{"H:A: 1", "H:", "B:body", "B:"}));
}

TEST_F(ViewerWindowTest, ALoadRequestDuringALoadIsDropped) {
  HWND pane = Pane(300, 100);
  Show(pane, "A: 1\r\n");
  ViewerDocument* document = Document(pane);
  // Setting the mark by hand stands for a load in progress. The request made meanwhile is dropped,
  // not kept for later, so the text changes only with the second request for "B: 2" after the mark
  // is cleared.
  document->busy = 1;
  Show(pane, "B: 2\r\n");
  EXPECT_EQ(std::string(document->text, document->textSize), "A: 1\r\n");
  document->busy = 0;
  Show(pane, "B: 2\r\n");
  EXPECT_EQ(std::string(document->text, document->textSize), "B: 2\r\n");
  EXPECT_EQ(document->busy, 0);
}

// 20 visible lines, 5 to a page: positions 0 .. 15.
TEST_F(ViewerWindowTest, ScrollCodesMoveWithinTheRange) {
  // The height is five lines of 16 pixels plus the border's two.
  HWND pane = Pane(300, 5 * 16 + 2, PaneStyle);
  SendMessageA(pane, WM_SETFONT, reinterpret_cast<WPARAM>(MonoFont(16)), 1);
  Show(pane, Lines(18));
  ViewerDocument* document = Document(pane);
  ASSERT_EQ(document->visibleLines, 20);
  ASSERT_EQ(document->pageLines, 5);
  // A page step moves by the full five lines, so 6 goes to 1 and 9 to 14, and each move stops at 0
  // or 15. The thumb position is an unsigned 16-bit value: 40000 has to end at 15, whereas read as
  // signed it would be negative and end at 0. SB_THUMBPOSITION, SB_TOP, SB_BOTTOM and SB_ENDSCROLL
  // leave the position as it is.
  struct {
    int from;
    WORD code;
    WORD thumb;
    int to;
  } rows[] = {
      {0, SB_LINEUP, 0, 0},          {15, SB_LINEDOWN, 0, 15},    {7, SB_LINEUP, 0, 6},
      {7, SB_LINEDOWN, 0, 8},        {3, SB_PAGEUP, 0, 0},        {5, SB_PAGEUP, 0, 0},
      {6, SB_PAGEUP, 0, 1},          {9, SB_PAGEDOWN, 0, 14},     {10, SB_PAGEDOWN, 0, 15},
      {14, SB_PAGEDOWN, 0, 15},      {15, SB_PAGEDOWN, 0, 15},    {7, SB_THUMBTRACK, 12, 12},
      {7, SB_THUMBTRACK, 100, 15},   {7, SB_THUMBTRACK, 32767, 15}, {7, SB_THUMBTRACK, 40000, 15},
      {7, SB_THUMBTRACK, 65535, 15}, {7, SB_THUMBPOSITION, 3, 7}, {7, SB_TOP, 0, 7},
      {7, SB_BOTTOM, 0, 7},          {7, SB_ENDSCROLL, 0, 7},
  };
  for (auto& row : rows) {
    SetScrollPos(pane, SB_VERT, row.from, FALSE);
    // Clears what the setup and the previous row left invalid, so the check below sees this
    // message's repaint alone.
    ValidateRect(pane, nullptr);
    SendMessageA(pane, WM_VSCROLL, MAKEWPARAM(row.code, row.thumb), 0);
    EXPECT_EQ(Position(pane), row.to) << "from " << row.from << " code " << row.code << " thumb " << row.thumb;
    EXPECT_TRUE(WholeClientInvalid(pane)) << "code " << row.code << " repaints the whole pane";
  }
}

TEST_F(ViewerWindowTest, TheScrollBarsArrowsScrollByLines) {
  HWND pane = Pane(300, 5 * 16 + 2, PaneStyle);
  SendMessageA(pane, WM_SETFONT, reinterpret_cast<WPARAM>(MonoFont(16)), 1);
  Show(pane, Lines(18));
  t::run_until_idle();
  RECT frame;
  GetWindowRect(pane, &frame);
  // Points apart, so that no two clicks make a double click.
  LONG x = frame.right - 1 - 8;
  t::click_screen(POINT{x, frame.bottom - 1 - 4});
  t::click_screen(POINT{x, frame.bottom - 1 - 12});
  t::run_until_idle();
  EXPECT_EQ(Position(pane), 2);
  // Two steps lead back from 2 to 0; the other two clicks show that the arrow stops there.
  for (int i = 0; i < 4; ++i) t::click_screen(POINT{x, frame.top + 1 + (i % 2 ? 4 : 12)});
  t::run_until_idle();
  EXPECT_EQ(Position(pane), 0);
}

// 20 visible lines, 5 to a page: positions 0 .. 15. The wheel is turned over the pane
// while another window has the focus.
TEST_F(ViewerWindowTest, TheWheelScrollsThreeLinesANotch) {
  HWND pane = Pane(300, 5 * 16 + 2, PaneStyle);
  HWND other = child(parent, 400, 0, 50, 50);
  SendMessageA(pane, WM_SETFONT, reinterpret_cast<WPARAM>(MonoFont(16)), 1);
  Show(pane, Lines(18));
  // Negative notches turn the wheel towards the user and scroll down. Two notches from 0 make 6,
  // while one from 14 and three back from 7 stop at the ends, 15 and 0.
  struct {
    int from;
    int notches;
    int to;
  } rows[] = {{0, -1, 3}, {0, -2, 6}, {14, -1, 15}, {15, 1, 12}, {1, 1, 0}, {7, 3, 0}};
  for (auto& row : rows) {
    SetScrollPos(pane, SB_VERT, row.from, FALSE);
    t::run_until_idle();
    // The wheel acts on the pane under the pointer, and scrolling must not take the focus away
    // from the other window.
    SetFocus(other);
    t::wheel(pane, POINT{50, 30}, row.notches);
    t::run_until_idle();
    EXPECT_EQ(Position(pane), row.to) << "from " << row.from << ", " << row.notches << " notches";
    EXPECT_EQ(GetFocus(), other);
  }
  SetScrollPos(pane, SB_VERT, 0, FALSE);
  ValidateRect(pane, nullptr);
  // The rows above turned whole notches, so no remainder is left over and this half starts from
  // nothing. The cast keeps the bits of the negative delta for the high word.
  SendMessageA(pane, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA / 2)), 0);
  EXPECT_EQ(Position(pane), 0) << "half a notch of a fine wheel waits for the other half";
  SendMessageA(pane, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA / 2)), 0);
  EXPECT_EQ(Position(pane), 3);
  EXPECT_TRUE(WholeClientInvalid(pane));
  // Two lines to a page now, fewer than the three of a notch, so the next notch moves by two: from
  // 3 to 5.
  SetWindowPos(pane, nullptr, 0, 0, 300, 2 * 16 + 2, SWP_NOMOVE | SWP_NOZORDER);
  ASSERT_EQ(Document(pane)->pageLines, 2);
  SendMessageA(pane, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_EQ(Position(pane), 5) << "never more than a page a notch";
}

// 40,002 visible lines, 5 to a page: the thumb is dragged on the pane's own bar.
TEST_F(ViewerWindowTest, TheThumbReachesEveryPositionOfALongMessage) {
  HWND pane = Pane(300, 5 * 16 + 2, PaneStyle);
  SendMessageA(pane, WM_SETFONT, reinterpret_cast<WPARAM>(MonoFont(16)), 1);
  Show(pane, Lines(40000));
  // 39997 is above 32767, so a position handled as a signed 16-bit number anywhere on the way
  // would fail here.
  const int largest = 40002 - 5;
  ASSERT_EQ(Document(pane)->visibleLines - Document(pane)->pageLines, largest);
  t::run_until_idle();
  RECT frame;
  GetWindowRect(pane, &frame);
  // The border pixel and a 16-pixel arrow lie at each end, which leaves 82 - 2 - 32 = 48 pixels of
  // track.
  const LONG x = frame.right - 1 - 8, trackTop = frame.top + 1 + 16, trackBottom = frame.bottom - 1 - 16;
  // The thumb is 16 pixels high; the track's room for its top is the rest.
  struct {
    const char* name;
    LONG toY;  // where the thumb's top is dragged
    // The thumb's top has 48 - 16 = 32 pixels to move in, so one pixel stands for about 1250
    // lines. The middle therefore gets a tolerance of a sixteenth of the range, about two pixels;
    // the ends, dragged 40 pixels beyond the track, have to be exact.
    int low, high;
  } rows[] = {
      {"to the bottom", trackBottom + 40, largest, largest},
      {"to the middle", (trackTop + trackBottom - 16) / 2, largest / 2 - largest / 16, largest / 2 + largest / 16},
      {"to the top", trackTop - 40, 0, 0},
  };
  for (auto& row : rows) {
    GetWindowRect(pane, &frame);
    int room = (trackBottom - trackTop) - 16;
    // Works out where the thumb stands now from the position the previous row left, with the same
    // proportion the bar uses.
    LONG thumbTop = trackTop + static_cast<LONG>(static_cast<long long>(Position(pane)) * room / largest);
    // Grabbed 8 pixels below its top, in its middle; the same 8 are added where it is let go, so
    // its top ends at toY.
    POINT grab{x, thumbTop + 8};
    t::mouse_move_screen(grab);
    t::mouse_down_screen(grab);
    t::mouse_move_screen(POINT{x, row.toY + 8});
    t::mouse_up_screen(POINT{x, row.toY + 8});
    t::run_until_idle();
    EXPECT_GE(Position(pane), row.low) << row.name;
    EXPECT_LE(Position(pane), row.high) << row.name;
  }
}

// Position 30 would be valid in the 60 lines of the second message, so the return to 0 has to come
// from the load and not from limiting the position to the range. The third message, with positions
// 0 to 15, covers the case where the old one no longer fits.
TEST_F(ViewerWindowTest, ANewMessageStartsAtItsFirstLine) {
  HWND pane = Pane(300, 5 * 16 + 2, PaneStyle);
  SendMessageA(pane, WM_SETFONT, reinterpret_cast<WPARAM>(MonoFont(16)), 1);
  Show(pane, Lines(38));  // positions 0 .. 35
  SendMessageA(pane, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 30), 0);
  Show(pane, Lines(58));
  EXPECT_EQ(Position(pane), 0) << "a longer message";
  SendMessageA(pane, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 30), 0);
  Show(pane, Lines(18));
  EXPECT_EQ(Position(pane), 0) << "a shorter one";
  SendMessageA(pane, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 10), 0);
  SendMessageA(pane, XRM_SHOWMESSAGE, 0, 0);
  Show(pane, Lines(38));
  EXPECT_EQ(Position(pane), 0) << "after the pane was emptied";
}

// Twelve header lines with the empty one, then 29 body lines; 5 to a page.
TEST_F(ViewerWindowTest, ASwitchOrAFontKeepsThePositionWithinTheNewRange) {
  std::string message;
  for (int i = 0; i < 11; ++i) message += "X-" + std::to_string(i) + ": y\r\n";
  // The break that opens Lines(28) ends the header, which gives 11 + 1 header lines, then 28 lines
  // "x" and the empty last one: 12 + 29 = 41.
  message += Lines(28);
  HWND pane = Pane(300, 5 * 16 + 2, PaneStyle);
  SendMessageA(pane, WM_SETFONT, reinterpret_cast<WPARAM>(MonoFont(16)), 1);
  Show(pane, message);
  ASSERT_EQ(Document(pane)->visibleLines, 41);
  // The rows build on each other. Without the header, 29 lines leave positions 0 to 24, so 20
  // stays while 36 is cut to 24. The header remains hidden for the last two rows: the 40-pixel
  // font puts two lines on a page and the new height four, and 20 lies within the range both
  // times.
  struct {
    const char* name;
    int from;
    std::function<void()> change;
    int to;
  } rows[] = {
      {"the colour switch", 20, [&] { SendMessageA(pane, XRM_SETVIEWFLAGS, 1, UseColour); }, 20},
      {"hiding the header inside the new range", 20, [&] { SendMessageA(pane, XRM_SETVIEWFLAGS, 1, HideHeader); },
       20},
      {"showing it again", 24, [&] { SendMessageA(pane, XRM_SETVIEWFLAGS, 0, HideHeader); }, 24},
      {"hiding it at the largest position", 41 - 5, [&] { SendMessageA(pane, XRM_SETVIEWFLAGS, 1, HideHeader); },
       29 - 5},
      {"a larger font", 20, [&] { SendMessageA(pane, WM_SETFONT, reinterpret_cast<WPARAM>(MonoFont(40)), 1); },
       20},
      {"a size change", 20, [&] { SetWindowPos(pane, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER); }, 20},
  };
  for (auto& row : rows) {
    SendMessageA(pane, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, row.from), 0);
    ASSERT_EQ(Position(pane), row.from) << row.name;
    row.change();
    EXPECT_EQ(Position(pane), row.to) << row.name;
  }
}

TEST_F(ViewerWindowTest, AFontWithoutRedrawIsOnlyStored) {
  // Ten columns hold "aaaa bbbb" at first. The font set later is twice as wide, so only five of
  // its characters fit.
  HWND pane = PaneForColumns(MonoFont(16), 10);
  Show(pane, "\r\naaaa bbbb cccc dddd\r\n");
  ViewerDocument* document = Document(pane);
  std::vector<std::string> before = DisplayLines(document);
  HFONT large = MonoFont(32);
  // Finishes the first paint, so the update region is empty and the check below can tell whether
  // storing the font asked for a repaint.
  t::run_until_idle();
  SendMessageA(pane, WM_SETFONT, reinterpret_cast<WPARAM>(large), 0);
  EXPECT_EQ(document->font, large);
  EXPECT_EQ(document->lineHeight, 16);
  EXPECT_EQ(DisplayLines(document), before);
  RECT update;
  EXPECT_FALSE(GetUpdateRect(pane, &update, FALSE)) << "no repaint";
  SendMessageA(pane, WM_SETFONT, reinterpret_cast<WPARAM>(large), -1);
  EXPECT_EQ(document->lineHeight, 16) << "a negative lParam is no request to redraw";
  SendMessageA(pane, WM_SETFONT, reinterpret_cast<WPARAM>(large), 1);
  EXPECT_EQ(document->lineHeight, 32);
  // This pane has no border and no bars, so its client area has the full 400 pixels: 12 whole
  // lines.
  EXPECT_EQ(document->pageLines, 400 / 32);
  // Twice as wide: after the break at the first blank, the blank that caused it is no
  // break candidate of the next line.
  EXPECT_EQ(DisplayLines(document), (std::vector<std::string>{"H:", "B:aaaa", "B:bbbb cccc", "B:dddd", "B:"}));
  EXPECT_TRUE(WholeClientInvalid(pane));
}

TEST_F(ViewerWindowTest, AClickGivesTheFocusToTheParent) {
  HWND pane = Pane(300, 100, PaneStyle);
  HWND other = child(parent, 400, 0, 50, 50);
  Show(pane, Lines(30));
  t::run_until_idle();
  SetFocus(other);
  // The pane takes no focus for itself: a click moves it from the other window to the parent.
  t::click(pane, POINT{50, 30});
  t::run_until_idle();
  EXPECT_EQ(GetFocus(), parent);
  SetFocus(other);
  int position = Position(pane);
  // The class asks for double clicks, so the second press arrives as WM_LBUTTONDBLCLK. It must
  // neither give the pane the focus nor scroll it.
  t::double_click(pane, POINT{50, 30});
  t::run_until_idle();
  EXPECT_NE(GetFocus(), pane);
  EXPECT_EQ(Position(pane), position);
}

TEST_F(ViewerWindowTest, TheHorizontalBarIsNeverShown) {
  HWND pane = Pane(200, 100, PaneStyle);
  // One word of 2000 characters without a blank is far wider than the pane and would be the reason
  // for a horizontal bar.
  Show(pane, "\r\n" + std::string(2000, 'w') + "\r\n");
  // Start at -1 so that the zeros checked below must come from the call.
  int low = -1, high = -1;
  GetScrollRange(pane, SB_HORZ, &low, &high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 0);
  SendMessageA(pane, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 50), 0);
  SendMessageA(pane, WM_HSCROLL, SB_LINERIGHT, 0);
  EXPECT_EQ(GetScrollPos(pane, SB_HORZ), 0);
  RECT client;
  GetClientRect(pane, &client);
  EXPECT_EQ(client.bottom, 100 - 2);
}

// Does nothing; its address serves as a recognisable earlier entry in the exit chain.
void SentinelExit() {}

// Registration saves the current ExitProc and puts UnregisterViewerClass in its place;
// unregistering removes the class and puts the saved value back. The test follows this through the
// fixture's registration, through one made on top of the sentinel, and through one that fails.
TEST_F(ViewerWindowTest, TheClassLeavesWithItsExitProcedure) {
  ExitProc = SentinelExit;
  UnregisterViewerClass();  // the fixture's registration ends; the chain goes on with the sentinel
  EXPECT_EQ(ExitProc, nullptr) << "put back what the fixture's registration replaced";
  WNDCLASSA wc;
  EXPECT_FALSE(GetClassInfoA(instance(), ViewerClassName, &wc));

  ExitProc = SentinelExit;
  ASSERT_TRUE(RegisterViewerClass());
  EXPECT_EQ(ExitProc, UnregisterViewerClass);
  ASSERT_TRUE(GetClassInfoA(instance(), ViewerClassName, &wc));
  EXPECT_EQ(wc.style, static_cast<UINT>(CS_DBLCLKS));
  EXPECT_EQ(wc.hbrBackground, nullptr);
  // Loading a system cursor again returns the same shared handle, so the two can be compared.
  EXPECT_EQ(wc.hCursor, LoadCursorA(nullptr, IDC_ARROW));
  // Called through the chain, as at exit, instead of by name.
  ExitProc();
  EXPECT_EQ(ExitProc, SentinelExit);
  EXPECT_FALSE(GetClassInfoA(instance(), ViewerClassName, &wc));

  // A class that cannot be registered leaves the chain as it was.
  WNDCLASSA taken{};
  taken.lpfnWndProc = DefWindowProcA;
  taken.hInstance = instance();
  // Class names are compared without regard to case, so this one occupies the viewer's name.
  taken.lpszClassName = "XMAIL";
  ASSERT_TRUE(RegisterClassA(&taken));
  EXPECT_FALSE(RegisterViewerClass());
  EXPECT_EQ(ExitProc, SentinelExit);
  UnregisterClassA("XMAIL", instance());
  // The viewer class is already gone, so TearDown gets an empty chain to run.
  ExitProc = nullptr;
}

}  // namespace
