// The "Edit" control on the headless display, driven by injected keys and mouse input:
// what it tells its parent for each action, its text and selection after each step,
// undo, the text limit and EN_MAXTEXT, word wrap at several widths, the line messages on
// CR LF text, the clipboard keys, the dialog keys, and the pixels of caret and selection.
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "support/modal_script.h"
#include "support/window_fixture.h"

using xrtest::Expected;
using xrtest::Recorder;
namespace t = platform::testing;

namespace {

// Passed as the child's menu handle, which for a child window is its id, and returned in the low
// word of the parent's WM_COMMAND, where notices() looks for it.
constexpr int kId = 7;

class EditControl : public xrtest::WindowTest {
 protected:
  // Each call makes a new parent and stores it in parent_, so notices() hears the latest control
  // alone. Tests that loop destroy parent_ after each round, which takes the edit control with it.
  HWND make(DWORD style, int w = 200, int h = 60, const char* text = "") {
    parent_ = top(0, 0, 400, 300, WS_POPUP | WS_VISIBLE);
    HWND e = CreateWindowExA(0, "Edit", text, WS_CHILD | WS_VISIBLE | style, 10, 10, w, h, parent_,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kId)), instance(), nullptr);
    // With a fixed-pitch font a column's position is a multiple of char_width(); the tests of
    // wrapping, mouse and pixels calculate with that.
    SendMessageA(e, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), FALSE);
    SetFocus(e);
    t::run_until_idle();
    // Setting the focus has already sent EN_SETFOCUS to the parent. Clearing after the loop has
    // run lets each test begin with an empty record.
    Recorder::clear();
    return e;
  }
  // The EN_ codes the parent heard since the last clear, in order.
  std::vector<WPARAM> notices() const {
    std::vector<WPARAM> out;
    for (const xrtest::Recorded& r : Recorder::log())
      if (r.hwnd == parent_ && r.msg == WM_COMMAND && LOWORD(r.wp) == kId) out.push_back(HIWORD(r.wp));
    return out;
  }
  HWND parent_ = nullptr;
};

std::string text_of(HWND e) {
  // One byte more than the length, for the terminating zero that GetWindowTextA writes. The second
  // resize cuts the string to the count returned, so an empty control gives an empty string.
  std::string s(static_cast<size_t>(GetWindowTextLengthA(e)) + 1, '\0');
  s.resize(static_cast<size_t>(GetWindowTextA(e, s.data(), static_cast<int>(s.size()))));
  return s;
}

std::pair<DWORD, DWORD> selection(HWND e) {
  DWORD a = 0, b = 0;
  // The ends are fetched through the pointers because the return value packs both into 16 bits
  // each, too few for positions past 65535.
  SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  return {a, b};
}

int char_width() {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
  SIZE s{};
  GetTextExtentPoint32A(dc, "x", 1, &s);
  // The old font goes back into the screen's device context before it is released, as the context
  // is shared and must not keep the selection.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return s.cx;
}

// One action with everything expected after it. Steps build on one another: text and selection are
// what all steps so far have led to, while notices holds just this step's codes.
struct Step {
  const char* what;
  std::function<void()> act;
  const char* text;
  DWORD sel_start, sel_end;
  std::vector<WPARAM> notices;
};

// The codes come in through a function because notices() is protected in the fixture; a test body,
// being a derived class, can wrap it in a lambda and hand it over.
void run_steps(EditControl* test, HWND e, const std::vector<Step>& steps,
               const std::function<std::vector<WPARAM>()>& heard) {
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    Recorder::clear();
    s.act();
    // The actions queue input without handling it, so the loop must run before anything is
    // compared.
    t::run_until_idle();
    EXPECT_EQ(text_of(e), s.text);
    EXPECT_EQ(selection(e), std::make_pair(s.sel_start, s.sel_end));
    EXPECT_EQ(heard(), s.notices);
  }
  (void)test;
}

// What one edit by the user sends: EN_UPDATE before the new text is drawn, EN_CHANGE after.
// Comparing whole vectors also catches a wrong order or a doubled notice.
const std::vector<WPARAM> kChanged{EN_UPDATE, EN_CHANGE};
const std::vector<WPARAM> kNothing{};

// For several characters typed in one step: "eins zwei" has 9, each an edit of its own, so 18
// codes are expected.
std::vector<WPARAM> repeated(const std::vector<WPARAM>& v, int times) {
  std::vector<WPARAM> out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), v.begin(), v.end());
  return out;
}

TEST_F(EditControl, TypingAndEditingKeysChangeTextSelectionAndTellTheParent) {
  HWND e = make(ES_AUTOHSCROLL | WS_BORDER);
  // Returns an action rather than typing at once, since the step list is built before its first
  // step runs. The cast to BYTE keeps characters above 0x7F from turning into negative numbers.
  auto type = [](const char* s) {
    return [s] {
      for (const char* p = s; *p; ++p) t::type_char(static_cast<BYTE>(*p));
    };
  };
  auto key = [](UINT vk, unsigned mods = t::none) { return [=] { t::press(vk, mods); }; };
  // Replacing a selection counts as one edit: "X" over the two selected characters sends a single
  // pair of notices, not one for the deletion and one for the insertion.
  run_steps(this, e,
            {
                {"typing", type("ab"), "ab", 2, 2, {EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}},
                {"an umlaut", [] { t::type_char(0xE4); }, "ab\xE4", 3, 3, kChanged},
                {"Left moves", key(VK_LEFT), "ab\xE4", 2, 2, kNothing},
                {"Shift+Home selects to the start", key(VK_HOME, t::shift), "ab\xE4", 0, 2, kNothing},
                {"typing replaces the selection", type("X"), "X\xE4", 1, 1, kChanged},
                {"Backspace", key(VK_BACK), "\xE4", 0, 0, kChanged},
                {"Backspace at the start does nothing", key(VK_BACK), "\xE4", 0, 0, kNothing},
                {"Delete", key(VK_DELETE), "", 0, 0, kChanged},
                {"words", type("eins zwei"), "eins zwei", 9, 9, repeated(kChanged, 9)},
            },
            [this] { return notices(); });
}

TEST_F(EditControl, WordKeysAndCtrlBackspace) {
  HWND e = make(ES_AUTOHSCROLL, 300, 30, "eins zwei  drei");
  // Position 15 is the end of the text. The words begin at 0, 5 and 11, with one blank after the
  // first and two after the second, which gives the stops 11 and 5 below.
  SendMessageA(e, EM_SETSEL, 15, 15);
  auto key = [](UINT vk, unsigned mods = t::none) { return [=] { t::press(vk, mods); }; };
  run_steps(this, e,
            {
                {"Ctrl+Left to the word's start", key(VK_LEFT, t::ctrl), "eins zwei  drei", 11, 11, kNothing},
                {"again, over the blanks", key(VK_LEFT, t::ctrl), "eins zwei  drei", 5, 5, kNothing},
                {"Ctrl+Right past the blanks", key(VK_RIGHT, t::ctrl), "eins zwei  drei", 11, 11, kNothing},
                {"Ctrl+Shift+Left selects a word", key(VK_LEFT, t::ctrl | t::shift), "eins zwei  drei", 5, 11,
                 kNothing},
                {"Left collapses to the start", key(VK_LEFT), "eins zwei  drei", 5, 5, kNothing},
                {"End", key(VK_END), "eins zwei  drei", 15, 15, kNothing},
                {"Ctrl+Backspace deletes the word", key(VK_BACK, t::ctrl), "eins zwei  ", 11, 11, kChanged},
                {"and the next with its blanks", key(VK_BACK, t::ctrl), "eins ", 5, 5, kChanged},
                {"Ctrl+A selects nothing and types nothing", key('A', t::ctrl), "eins ", 5, 5, kNothing},
            },
            [this] { return notices(); });
}

// The lines begin at 0, 8 and 12, since CR LF counts as two characters. Down from column 4 finds a
// line of two characters and stops at 8 + 2 = 10; the next Down returns to column 4, at 12 + 4 =
// 16.
TEST_F(EditControl, MultiLineKeysMoveOverCrLfLines) {
  HWND e = make(ES_MULTILINE | ES_AUTOHSCROLL | ES_WANTRETURN, 200, 100, "abcdef\r\nxy\r\nlonger line");
  SendMessageA(e, EM_SETSEL, 4, 4);
  auto key = [](UINT vk, unsigned mods = t::none) { return [=] { t::press(vk, mods); }; };
  const char* text = "abcdef\r\nxy\r\nlonger line";
  run_steps(this, e,
            {
                {"Down to a shorter line: its end", key(VK_DOWN), text, 10, 10, kNothing},
                {"Down keeps the column of the first line", key(VK_DOWN), text, 16, 16, kNothing},
                {"Up, Up back where it was", [] { t::press(VK_UP); t::press(VK_UP); }, text, 4, 4, kNothing},
                {"Right at a line end passes the CR LF at once", [] {
                   // End goes to 6, before the CR, and Right must land on 8. A stop at 7 would let
                   // the user type between CR and LF and split the pair.
                   t::press(VK_END);
                   t::press(VK_RIGHT);
                 }, text, 8, 8, kNothing},
                {"Backspace joins the lines", key(VK_BACK), "abcdefxy\r\nlonger line", 6, 6, kChanged},
                {"Enter inserts CR LF", key(VK_RETURN), text, 8, 8, kChanged},
                {"Ctrl+End", key(VK_END, t::ctrl), text, 23, 23, kNothing},
                {"Ctrl+Shift+Home selects all", key(VK_HOME, t::ctrl | t::shift), text, 0, 23, kNothing},
            },
            [this] { return notices(); });
  EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 3);
}

TEST_F(EditControl, LineMessagesOnCrLfText) {
  HWND e = make(ES_MULTILINE | ES_AUTOHSCROLL, 200, 100, "eins\r\n\r\ndrei ist lang\r\n");
  EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 4) << "a closing CR LF opens an empty last line";
  const struct {
    int line;
    LRESULT index, length;
  } rows[] = {{0, 0, 4}, {1, 6, 0}, {2, 8, 13}, {3, 23, 0}, {4, -1, 0}};
  for (auto r : rows) {
    SCOPED_TRACE(r.line);
    EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, static_cast<WPARAM>(r.line), 0), r.index);
    // An index of -1 has a meaning of its own in the other two messages, so the row for the line
    // that does not exist stops here.
    if (r.index >= 0) {
      EXPECT_EQ(SendMessageA(e, EM_LINELENGTH, static_cast<WPARAM>(r.index), 0), r.length);
      EXPECT_EQ(SendMessageA(e, EM_LINEFROMCHAR, static_cast<WPARAM>(r.index), 0), r.line);
    }
  }
  // EM_GETLINE reads the buffer's capacity from its first WORD and then overwrites it with text.
  // It adds no terminating zero, hence the comparison by an explicit length of 4.
  char buffer[16] = {};
  *reinterpret_cast<WORD*>(buffer) = 4;
  EXPECT_EQ(SendMessageA(e, EM_GETLINE, 2, reinterpret_cast<LPARAM>(buffer)), 4) << "as much as the buffer holds";
  EXPECT_EQ(std::string(buffer, 4), "drei");
  SendMessageA(e, EM_SETSEL, 10, 10);
  EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, static_cast<WPARAM>(-1), 0), 8) << "-1: the caret's line";
  EXPECT_EQ(SendMessageA(e, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 2);
  SendMessageA(e, EM_SETSEL, 0, -1);
  EXPECT_EQ(selection(e), std::make_pair(DWORD{0}, DWORD{23}));
  SendMessageA(e, EM_SETSEL, 9, 2);
  EXPECT_EQ(selection(e), std::make_pair(DWORD{2}, DWORD{9})) << "the lower is the start";
  // The selection before was set from 9 to 2, which leaves the caret at its lower end; dropping
  // the selection therefore gives 2, 2 and not 9, 9.
  SendMessageA(e, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(selection(e), std::make_pair(DWORD{2}, DWORD{2})) << "-1 takes the selection away, the caret stays";
  char whole[32];
  // The 5 includes the terminating zero, so four characters are copied, and the zero is not
  // counted in the result.
  EXPECT_EQ(SendMessageA(e, WM_GETTEXT, 5, reinterpret_cast<LPARAM>(whole)), 4);
  EXPECT_STREQ(whole, "eins");
}

// Blanks at a break stay with the line before and may hang over its edge: at 9 characters "eins
// zwei " still fits, because its tenth is a blank. At 8, "eins zwei" itself is too long and each
// word stands alone. A word wider than the line is cut, as "abcdefgh" at 3.
TEST_F(EditControl, WordWrapFollowsTheWidthAndTheText) {
  const int cw = char_width();
  ASSERT_GT(cw, 0);
  struct Row {
    int chars;  // the text area's width in characters
    const char* text;
    // As EM_GETLINE gives them: with the blanks at the break, but without the CR LF that ends a
    // line.
    std::vector<std::string> lines;
  };
  const Row rows[] = {
      {10, "eins zwei drei vier", {"eins zwei ", "drei vier"}},
      {9, "eins zwei drei vier", {"eins zwei ", "drei vier"}},
      {8, "eins zwei drei vier", {"eins ", "zwei ", "drei ", "vier"}},
      {4, "eins zwei", {"eins ", "zwei"}},
      {3, "abcdefgh", {"abc", "def", "gh"}},
      {30, "eins\r\nzwei drei", {"eins", "zwei drei"}},
      {6, "ab    cd", {"ab    ", "cd"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text + std::string(" at ") + std::to_string(r.chars));
    // The text area is inset by a pixel on each side, so 2 are added to leave exactly chars
    // columns for text.
    HWND e = make(ES_MULTILINE, r.chars * cw + 2, 200, r.text);
    // Asserted first, so that the loop below asks just for lines that exist.
    ASSERT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), static_cast<LRESULT>(r.lines.size()));
    for (size_t i = 0; i < r.lines.size(); ++i) {
      char buffer[64] = {};
      *reinterpret_cast<WORD*>(buffer) = sizeof buffer;
      LRESULT n = SendMessageA(e, EM_GETLINE, i, reinterpret_cast<LPARAM>(buffer));
      EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), r.lines[i]) << "line " << i;
    }
    EXPECT_EQ(text_of(e), r.text) << "wrapping adds nothing to the text";
    DestroyWindow(parent_);
  }
}

TEST_F(EditControl, WrapFollowsEditsAndResizing) {
  const int cw = char_width();
  HWND e = make(ES_MULTILINE, 10 * cw + 2, 200, "eins zwei drei vier");
  ASSERT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 2);
  SendMessageA(e, EM_SETSEL, 0, 5);
  // Removes "eins " and leaves "zwei drei vier". Ten columns hold "zwei drei ", so the second line
  // now starts at 10, where "vier" begins: the break moved although the change was in the first
  // line.
  SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(""));
  EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 2) << "zwei drei vier";
  EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, 1, 0), 10) << "a word moved up to the first line";
  MoveWindow(e, 10, 10, 30 * cw + 2, 200, TRUE);
  EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 1);
  // At five columns no two of the words fit together, so there are three lines. Resizing alone,
  // with the text unchanged, has to lay it out again.
  MoveWindow(e, 10, 10, 5 * cw + 2, 200, TRUE);
  EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 3);
}

TEST_F(EditControl, TheUsersTextLimitAndEnMaxText) {
  HWND e = make(ES_AUTOHSCROLL);
  EXPECT_EQ(SendMessageA(e, EM_GETLIMITTEXT, 0, 0), 30000) << "the platform's control starts with 30000";
  SendMessageA(e, EM_SETLIMITTEXT, 3, 0);
  Recorder::clear();
  // The limit is 3, so the fourth character is refused. It sends EN_MAXTEXT alone, without an
  // EN_UPDATE or EN_CHANGE, as the text did not change.
  for (char c : std::string("abcd")) t::type_char(static_cast<BYTE>(c));
  t::run_until_idle();
  EXPECT_EQ(text_of(e), "abc");
  EXPECT_EQ(notices(), (std::vector<WPARAM>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE,
                                            EN_MAXTEXT}));
  SetWindowTextA(e, "länger als drei");
  EXPECT_EQ(text_of(e), "länger als drei") << "WM_SETTEXT is not limited";
  // With everything selected the paste replaces the whole text, so the room is the full 3
  // characters. The old text, longer than the limit, must not count against it.
  SendMessageA(e, EM_SETSEL, 0, -1);
  ASSERT_TRUE(t::set_clipboard_text("12345"));
  Recorder::clear();
  t::press('V', t::ctrl);
  t::run_until_idle();
  EXPECT_EQ(text_of(e), "123") << "a paste is cut at the limit";
  EXPECT_EQ(notices(), (std::vector<WPARAM>{EN_UPDATE, EN_CHANGE, EN_MAXTEXT}));
  // Zero asks for the largest limit, which differs by kind: 0x7FFFFFFE for a single line,
  // 0xFFFFFFFF for several.
  SendMessageA(e, EM_SETLIMITTEXT, 0, 0);
  EXPECT_EQ(SendMessageA(e, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
  HWND m = make(ES_MULTILINE);
  SendMessageA(m, EM_SETLIMITTEXT, 0, 0);
  // Narrowed to 32 bits, so the comparison holds whether a wider LRESULT carries the value
  // sign-extended or not.
  EXPECT_EQ(static_cast<DWORD>(SendMessageA(m, EM_GETLIMITTEXT, 0, 0)), 0xFFFFFFFFu);
}

TEST_F(EditControl, ASingleLineControlWithoutAutoScrollTakesWhatFits) {
  const int cw = char_width();
  // Room for exactly four characters. Without ES_AUTOHSCROLL the width is the limit, and the fifth
  // character is refused with EN_MAXTEXT just as at a text limit.
  HWND e = make(0, 4 * cw + 2, 30);
  Recorder::clear();
  for (char c : std::string("abcdef")) t::type_char(static_cast<BYTE>(c));
  t::run_until_idle();
  EXPECT_EQ(text_of(e), "abcd");
  EXPECT_EQ(notices().back(), static_cast<WPARAM>(EN_MAXTEXT));
}

// The buffer holds one change, and undoing it stores the reverse change in its place; a second
// Ctrl+Z therefore redoes. The nine characters of " und mehr" come back at 6 to 15 in one piece.
TEST_F(EditControl, OneLevelOfUndoThatUndoesItself) {
  HWND e = make(ES_AUTOHSCROLL, 200, 30, "Anfang");
  EXPECT_FALSE(SendMessageA(e, EM_CANUNDO, 0, 0)) << "WM_SETTEXT leaves nothing to undo";
  SendMessageA(e, EM_SETSEL, 6, 6);
  for (char c : std::string(" und mehr")) t::type_char(static_cast<BYTE>(c));
  t::run_until_idle();
  EXPECT_TRUE(SendMessageA(e, EM_CANUNDO, 0, 0));
  EXPECT_TRUE(SendMessageA(e, EM_GETMODIFY, 0, 0));
  t::press('Z', t::ctrl);
  t::run_until_idle();
  EXPECT_EQ(text_of(e), "Anfang") << "the typing is one step";
  t::press('Z', t::ctrl);
  t::run_until_idle();
  EXPECT_EQ(text_of(e), "Anfang und mehr") << "undoing the undo";
  EXPECT_EQ(selection(e), std::make_pair(DWORD{6}, DWORD{15})) << "what came back is selected";
  // Deletes the text that the redo left selected. That deletion is now the change in the buffer,
  // which WM_UNDO then reverses.
  t::press(VK_DELETE);
  t::run_until_idle();
  EXPECT_EQ(text_of(e), "Anfang");
  SendMessageA(e, WM_UNDO, 0, 0);
  EXPECT_EQ(text_of(e), "Anfang und mehr");
  SendMessageA(e, EM_EMPTYUNDOBUFFER, 0, 0);
  EXPECT_FALSE(SendMessageA(e, EM_UNDO, 0, 0));
  SendMessageA(e, EM_SETMODIFY, FALSE, 0);
  EXPECT_FALSE(SendMessageA(e, EM_GETMODIFY, 0, 0));
}

// Covers both sets of keys: Ctrl+C, X and V, and the older Ctrl+Insert, Shift+Delete and
// Shift+Insert. The call sign lies at 11 to 17, and every later position follows from the text the
// step before left.
TEST_F(EditControl, ClipboardKeysCopyCutAndPaste) {
  HWND e = make(ES_AUTOHSCROLL, 200, 30, "Rufzeichen DL1ABC");
  SendMessageA(e, EM_SETSEL, 11, 17);
  t::press('C', t::ctrl);
  t::run_until_idle();
  EXPECT_EQ(t::clipboard_text(), std::string("DL1ABC"));
  t::press(VK_HOME);
  t::press(VK_INSERT, t::shift);
  t::run_until_idle();
  EXPECT_EQ(text_of(e), "DL1ABCRufzeichen DL1ABC");
  SendMessageA(e, EM_SETSEL, 0, 3);
  t::press(VK_DELETE, t::shift);
  t::run_until_idle();
  EXPECT_EQ(t::clipboard_text(), std::string("DL1"));
  EXPECT_EQ(text_of(e), "ABCRufzeichen DL1ABC");
  SendMessageA(e, EM_SETSEL, 0, 3);
  t::press(VK_INSERT, t::ctrl);
  t::press('X', t::ctrl);
  t::run_until_idle();
  EXPECT_EQ(t::clipboard_text(), std::string("ABC"));
  EXPECT_EQ(text_of(e), "Rufzeichen DL1ABC");
  ASSERT_TRUE(t::set_clipboard_text("zwei\r\nZeilen"));
  // The cut left the caret at 0, so the paste goes in front of the text. It ends at the CR LF;
  // "Zeilen" is dropped.
  t::press('V', t::ctrl);
  t::run_until_idle();
  EXPECT_EQ(text_of(e), "zweiRufzeichen DL1ABC") << "a single-line control takes the first line";
}

// All four characters are selected, so any of the three edits let through would change the text.
// The copy comes last and needs the selection still intact.
TEST_F(EditControl, ReadOnlyCopiesButTakesNoEdits) {
  HWND e = make(ES_AUTOHSCROLL | ES_READONLY, 200, 30, "fest");
  SendMessageA(e, EM_SETSEL, 0, 4);
  t::type_char('x');
  t::press(VK_DELETE);
  t::press('X', t::ctrl);
  t::press('C', t::ctrl);
  t::run_until_idle();
  EXPECT_EQ(text_of(e), "fest");
  EXPECT_EQ(t::clipboard_text(), std::string("fest"));
  // A point to the right of the short text, so the colour is the background's: a read-only control
  // is drawn in the button colour, not the window's.
  EXPECT_EQ(t::client_pixel(e, 150, 20), GetSysColor(COLOR_BTNFACE));
  // EM_REPLACESEL is the program's own edit and passes the read-only style, which stops just the
  // user's.
  SendMessageA(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("vom Programm"));
  EXPECT_EQ(text_of(e), "vom Programm") << "the program may still change it";
}

TEST_F(EditControl, MouseClickDragDoubleClickAndShiftClick) {
  const int cw = char_width();
  HWND e = make(ES_AUTOHSCROLL, 300, 30, "eins zwei drei");
  // Moves the focus away so that the click has to bring it back; make() had already given it to
  // the control.
  SetFocus(parent_);
  // Text starts at x = 1, so 1 + n * cw + 1 is one pixel into column n. That is the left half of
  // the character, which places the caret before it, at position n.
  t::click(e, POINT{1 + 2 * cw + 1, 5});
  t::run_until_idle();
  EXPECT_EQ(GetFocus(), e) << "a click gives the focus";
  EXPECT_EQ(selection(e), std::make_pair(DWORD{2}, DWORD{2}));
  t::drag(e, POINT{1 + 5 * cw + 1, 5}, POINT{1 + 9 * cw + 1, 5});
  t::run_until_idle();
  EXPECT_EQ(selection(e), std::make_pair(DWORD{5}, DWORD{9}));
  t::mouse_down(e, POINT{1 + 12 * cw + 1, 5});
  t::mouse_up(e, POINT{1 + 12 * cw + 1, 5});
  t::run_until_idle();
  // Waits until a further click can't be joined to the last one as a double click, which would
  // select a word instead of extending from the caret at 12.
  std::this_thread::sleep_for(std::chrono::milliseconds(GetDoubleClickTime() + 50));
  t::key_down(VK_SHIFT);
  t::click(e, POINT{1 + 1 * cw + 1, 5});
  t::key_up(VK_SHIFT);
  t::run_until_idle();
  EXPECT_EQ(selection(e), std::make_pair(DWORD{1}, DWORD{12})) << "Shift+click extends from the caret";
  // Column 6 is inside "zwei", from 5 to 9. The blank after the word is not part of the selection.
  t::double_click(e, POINT{1 + 6 * cw + 1, 5});
  t::run_until_idle();
  EXPECT_EQ(selection(e), std::make_pair(DWORD{5}, DWORD{9})) << "a double click selects the word";
  // Each press captures the mouse; after the last release nothing may still hold it.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(EditControl, DraggingPastTheBottomScrollsAndSelectsOn) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "Zeile " + std::to_string(i) + "\r\n";
  HWND e = make(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 200, 60, text.c_str());
  t::mouse_down(e, POINT{1, 2});
  // The control is 60 high, so y = 100 is below it. The move arrives there because the press on
  // the line before has captured the mouse.
  t::mouse_move(e, POINT{5, 100});
  t::run_until_idle();
  // The pointer does not move again, so further scrolling has to come with the passing of time.
  // Each round waits and then lets the loop handle what has fallen due.
  for (int i = 0; i < 5; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(110));
    t::run_until_idle();
  }
  t::mouse_up(e, POINT{5, 100});
  t::run_until_idle();
  EXPECT_GT(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "the text scrolled under the pointer";
  auto [a, b] = selection(e);
  EXPECT_EQ(a, 0u);
  // The end that moves must follow the scrolling: it lies below the first visible line, while the
  // other end stays at 0, where the button went down.
  EXPECT_GT(SendMessageA(e, EM_LINEFROMCHAR, b, 0), SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0));
}

// Enter is claimed with DLGC_WANTALLKEYS only if ES_WANTRETURN is set, both as a key and as a
// character. Otherwise the dialog uses it for its default button. Tab is left to the dialog in
// either case.
TEST_F(EditControl, DialogCodeAsThePlatformAnswers) {
  const DWORD base = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  const struct {
    DWORD style;
    UINT msg;
    WPARAM key;
    LRESULT code;
  } rows[] = {
      {ES_AUTOHSCROLL, WM_KEYDOWN, VK_RETURN, base},
      {ES_MULTILINE, WM_KEYDOWN, VK_RETURN, base},
      {ES_MULTILINE | ES_WANTRETURN, WM_KEYDOWN, VK_RETURN, base | DLGC_WANTALLKEYS},
      {ES_MULTILINE | ES_WANTRETURN, WM_KEYDOWN, VK_TAB, base},
      {ES_MULTILINE | ES_WANTRETURN, WM_CHAR, '\r', base | DLGC_WANTALLKEYS},
  };
  for (auto r : rows) {
    HWND e = make(r.style);
    // The message being asked about travels in lParam, as the dialog manager sends it; the answer
    // depends on it as well as on the style.
    MSG m{e, r.msg, r.key, 0, 0, {0, 0}};
    EXPECT_EQ(SendMessageA(e, WM_GETDLGCODE, r.key, reinterpret_cast<LPARAM>(&m)), r.code)
        << std::hex << r.style << " " << r.key;
    DestroyWindow(parent_);
  }
}

TEST_F(EditControl, FocusNotificationsAndACaretOnlyWhileFocused) {
  HWND e = make(ES_AUTOHSCROLL, 200, 30, "abc");
  POINT p{};
  EXPECT_TRUE(GetCaretPos(&p));
  SetFocus(parent_);
  // One code, although clicks and keys are not involved: a focus change made by the program is
  // announced in the same way as one made by the user.
  EXPECT_EQ(notices(), (std::vector<WPARAM>{EN_KILLFOCUS}));
  EXPECT_FALSE(GetCaretPos(&p)) << "the caret went with the focus";
  Recorder::clear();
  SetFocus(e);
  EXPECT_EQ(notices(), (std::vector<WPARAM>{EN_SETFOCUS}));
  EXPECT_TRUE(GetCaretPos(&p));
}

// The caret: inverted pixels at the caret's position, on and off at the blink time.
TEST_F(EditControl, CaretAndSelectionPixels) {
  const int cw = char_width();
  HWND e = make(ES_AUTOHSCROLL, 200, 30, "abcdef");
  SendMessageA(e, EM_SETSEL, 3, 3);
  t::run_until_idle();
  POINT p{};
  ASSERT_TRUE(GetCaretPos(&p));
  // Three columns of text after the one-pixel margin.
  EXPECT_EQ(p.x, 1 + 3 * cw);
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  // Each channel is subtracted from 255, which is what inverting the pixel does; the caret's
  // colour thus follows the window's colour.
  const COLORREF inverted = RGB(255 - GetRValue(window), 255 - GetGValue(window), 255 - GetBValue(window));
  // The row below the glyphs' bottom is blank: only the caret shows there.
  EXPECT_EQ(t::client_pixel(e, p.x, p.y + 12), inverted);
  // One pixel further right is background again, so the caret is one pixel wide.
  EXPECT_EQ(t::client_pixel(e, p.x + 1, p.y + 12), window);
  // It blinks off after the blink time, and on again.
  bool seen_off = false;
  // Looks four times per blink time, for up to five blink times, and stops at the first sight of
  // the caret turned off. A single look could fall into the phase in which it is on.
  for (int i = 0; i < 20 && !seen_off; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(GetCaretBlinkTime() / 4));
    t::run_until_idle();
    seen_off = t::client_pixel(e, p.x, p.y + 12) == window;
  }
  EXPECT_TRUE(seen_off);
  // Selects columns 1 to 3. The pixel tested first is in column 2, inside; the second is in column
  // 5, outside. Both are at y = 12, below the glyphs, so no letter's colour can interfere.
  SendMessageA(e, EM_SETSEL, 1, 4);
  t::run_until_idle();
  EXPECT_EQ(t::client_pixel(e, 1 + 2 * cw, 12), GetSysColor(COLOR_HIGHLIGHT)) << "the selection's background";
  EXPECT_EQ(t::client_pixel(e, 1 + 5 * cw, 12), window);
  // The control lacks ES_NOHIDESEL, so losing the focus takes the highlight away while the
  // selection itself remains.
  SetFocus(parent_);
  t::run_until_idle();
  EXPECT_EQ(t::client_pixel(e, 1 + 2 * cw, 12), window) << "hidden without the focus";
}

// Runs without the fixture, so it creates its own window and resets the window system itself at
// the end.
TEST(Caret, ShowsOnceShownAsOftenAsHidden) {
  HWND w = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  t::run_until_idle();
  EXPECT_FALSE(ShowCaret(w)) << "no caret yet";
  // A new caret starts hidden, with a count of one. HideCaret makes it two, the first ShowCaret
  // one, and the second ShowCaret zero, which is when it appears.
  ASSERT_TRUE(CreateCaret(w, nullptr, 2, 10));
  EXPECT_TRUE(SetCaretPos(5, 6));
  POINT p{};
  EXPECT_TRUE(GetCaretPos(&p));
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 6);
  // Taken while the caret is still hidden; it serves as the background for the three comparisons
  // that follow.
  const COLORREF before = t::client_pixel(w, 5, 6);
  EXPECT_TRUE(HideCaret(w));
  EXPECT_TRUE(ShowCaret(w));
  t::run_until_idle();
  EXPECT_EQ(t::client_pixel(w, 5, 6), before) << "hidden twice, shown once";
  EXPECT_TRUE(ShowCaret(w));
  t::run_until_idle();
  EXPECT_NE(t::client_pixel(w, 5, 6), before);
  EXPECT_TRUE(DestroyCaret());
  t::run_until_idle();
  EXPECT_EQ(t::client_pixel(w, 5, 6), before) << "destroyed, the pixels are back";
  EXPECT_FALSE(GetCaretPos(&p));
  DestroyWindow(w);
  t::reset_window_system();
}

TEST_F(EditControl, TenMebibytesCanBeSetAndScrolled) {
  // A line is 65 bytes with its CR LF, so 10 MiB take about 161,000 of them, well above the
  // 100,000 checked. Wrapping can add lines but not remove any.
  std::string text;
  while (text.size() < 10u << 20) text += "Eine Zeile mit etwas Text darin, wie in einer langen Nachricht.\r\n";
  HWND e = make(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 300, 100);
  // Far beyond the 30000 characters a user may type at first; that limit does not hold for text
  // set by the program.
  SetWindowTextA(e, text.c_str());
  EXPECT_EQ(static_cast<size_t>(GetWindowTextLengthA(e)), text.size());
  LRESULT lines = SendMessageA(e, EM_GETLINECOUNT, 0, 0);
  EXPECT_GT(lines, 100000);
  t::press(VK_END, t::ctrl);
  t::run_until_idle();
  // Compared loosely, because how many lines fit into the control depends on the font: the view
  // has to begin within ten lines of the end.
  EXPECT_GE(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), lines - 10);
  SendMessageA(e, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

}  // namespace

namespace {

constexpr int kName = 201, kBody = 202;
constexpr DWORD kItem = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// The order is the tab order: name, body, button. IDOK is the default button, the one Enter
// presses when the focused control does not claim the key.
const DLGITEMTEMPLATEA kFindItems[] = {
    {"Edit", "DL1ABC", kName, kItem | WS_BORDER | ES_AUTOHSCROLL, 0, 5, 5, 100, 12},
    {"Edit", "Zeile", kBody, kItem | WS_BORDER | ES_MULTILINE | ES_WANTRETURN, 0, 5, 20, 100, 30},
    {"Button", "&Suchen", IDOK, kItem | BS_DEFPUSHBUTTON, 0, 5, 55, 40, 14},
};
// The last value counts the entries of kFindItems and has to follow when one is added or removed.
const DLGTEMPLATEA kFindDialog = {WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT, 0, 0, 0, 120, 80, "Suchen",
                                  "MS Sans Serif", 8, kFindItems, 3};

// A snapshot taken between two steps of the dialog. commands is the number of button clicks up to
// then, which shows that a key did not press the button.
struct Seen {
  int focus;  // the focus control's id
  DWORD sel_start, sel_end;
  std::string body;
  size_t commands;
};
// Global because the dialog procedure is a plain function and can't reach a test's members. The
// test clears both lists before it opens the dialog.
std::vector<Seen> g_seen;
std::vector<int> g_commands;


intptr_t CALLBACK find_dialog(HWND h, UINT msg, WPARAM wp, LPARAM) {
  // TRUE leaves the first focus to the dialog manager, which gives it to the first control with a
  // tab stop.
  if (msg == WM_INITDIALOG) return TRUE;
  // Edit controls send their notices as WM_COMMAND too; the check for BN_CLICKED keeps those out
  // of g_commands.
  if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
    g_commands.push_back(LOWORD(wp));
    if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) EndDialog(h, LOWORD(wp));
    return TRUE;
  }
  return FALSE;
}

void note(HWND dialog) {
  HWND f = GetFocus();
  // Start at zero, so that a control that does not fill them in, such as a button, is noted with
  // 0, 0.
  DWORD a = 0, b = 0;
  SendMessageA(f, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  char body[64] = {};
  GetWindowTextA(GetDlgItem(dialog, kBody), body, sizeof body);
  g_seen.push_back(Seen{GetDlgCtrlID(f), a, b, body, g_commands.size()});
}

}  // namespace

// Tab goes from edit to edit to the button, selecting all of an edit it reaches; Enter
// is the multi-line control's with ES_WANTRETURN, the default button's elsewhere.
TEST_F(EditControl, TabOrderAndEnterInADialog) {
  const RESOURCEENTRYA entries[] = {{RESOURCE_DIALOG, "SUCHEN", &kFindDialog, 1}};
  RegisterModuleResources(instance(), entries, 1);
  HWND owner = top(50, 50, 400, 300);
  g_seen.clear();
  g_commands.clear();
  // Each step notes what the keys before it did, then presses the next ones.
  auto then = [](std::function<void()> keys) {
    return [keys] {
      note(t::modal_window());
      keys();
    };
  };
  xrtest::ModalScript script({
      then([] { t::press(VK_TAB); }),
      then([] { t::press(VK_END); t::press(VK_RETURN); t::type_char('2'); }),
      then([] { t::press(VK_TAB); }),
      then([] { t::press(VK_TAB); }),
      then([] { t::press(VK_TAB, t::shift); }),
      then([] { t::press(VK_TAB); t::press(VK_RETURN); }),
  });
  // Does not return until the dialog ends, so the script has to be in place beforehand; its steps
  // run inside the dialog's own loop. The result comes from the last step: Tab from the button to
  // the name, then Enter.
  EXPECT_EQ(DialogBoxParamA(instance(), "SUCHEN", owner, find_dialog, 0), IDOK);
  // Asserted because entries up to g_seen[5] are read below; fewer would mean the dialog ended
  // early.
  ASSERT_EQ(g_seen.size(), 6u);
  EXPECT_EQ(g_seen[0].sel_start, 0u) << "the first edit has the focus, all selected";
  EXPECT_EQ(g_seen[0].sel_end, 6u);
  EXPECT_EQ(g_seen[1].sel_end, 5u) << "Tab selected the body's text";
  EXPECT_EQ(g_seen[2].body, "Zeile\r\n2") << "Enter is the body's with ES_WANTRETURN";
  // Enter in the body must not have pressed the default button; the text alone would not show
  // that.
  EXPECT_EQ(g_seen[2].commands, 0u);
  EXPECT_EQ(g_seen[3].focus, IDOK);
  EXPECT_EQ(g_seen[4].sel_end, 6u) << "wrapped around to the first edit";
  EXPECT_EQ(g_seen[4].focus, kName);
  EXPECT_EQ(g_seen[5].focus, IDOK) << "Shift+Tab back to the button";
  EXPECT_EQ(g_commands, (std::vector<int>{IDOK})) << "Enter in the single-line edit presses the default button";
  UnregisterModuleResources(instance());
}

TEST_F(EditControl, AMultiLineControlThatDoesNotScrollTakesTheLinesItShows) {
  // Serves only to measure the font's line height, and is destroyed before the control under test
  // is made.
  HWND probe = make(ES_MULTILINE);
  TEXTMETRICA tm{};
  HDC dc = GetDC(probe);
  SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
  GetTextMetricsA(dc, &tm);
  ReleaseDC(probe, dc);
  DestroyWindow(parent_);
  // High enough for two lines, with 3 pixels left over that are too few for a third.
  HWND e = make(ES_MULTILINE | ES_WANTRETURN, 200, 2 * tm.tmHeight + 3);
  // The '\r' stands for Enter. The second one is refused, and the letters after it go on in line
  // two, which is why "zwei" and "drei" run together.
  for (char c : std::string("eins\rzwei\rdrei")) t::type_char(static_cast<BYTE>(c));
  t::run_until_idle();
  EXPECT_EQ(text_of(e), "eins\r\nzweidrei") << "no third line";
  std::vector<WPARAM> heard = notices();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), static_cast<WPARAM>(EN_MAXTEXT)), 1) << "for the refused Enter";
  // With ES_AUTOVSCROLL the same typing gives three lines, and the view moves on by one.
  // ES_WANTRETURN is not needed here, as it matters only inside a dialog.
  HWND scrolling = make(ES_MULTILINE | ES_AUTOVSCROLL, 200, 2 * tm.tmHeight + 3);
  for (char c : std::string("eins\rzwei\rdrei")) t::type_char(static_cast<BYTE>(c));
  t::run_until_idle();
  EXPECT_EQ(text_of(scrolling), "eins\r\nzwei\r\ndrei");
  EXPECT_EQ(SendMessageA(scrolling, EM_GETFIRSTVISIBLELINE, 0, 0), 1) << "it scrolled a line up";
}

TEST_F(EditControl, SetTextTellsAsThePlatformsControlsDo) {
  // A single-line control announces a text set by the program like an edit; a multi-line one sends
  // EN_UPDATE but no EN_CHANGE. Callers that wait for EN_CHANGE depend on this difference.
  const struct {
    DWORD style;
    std::vector<WPARAM> heard;
  } rows[] = {{ES_AUTOHSCROLL, {EN_UPDATE, EN_CHANGE}}, {ES_MULTILINE, {EN_UPDATE}}};
  for (const auto& r : rows) {
    HWND e = make(r.style, 200, 60, "alt");
    // The selection and the modified flag are set first, so that the checks below show
    // SetWindowTextA resetting them and not merely their starting values.
    SendMessageA(e, EM_SETSEL, 1, 2);
    SendMessageA(e, EM_SETMODIFY, TRUE, 0);
    Recorder::clear();
    SetWindowTextA(e, "neu");
    EXPECT_EQ(notices(), r.heard) << std::hex << r.style;
    EXPECT_EQ(selection(e), std::make_pair(DWORD{0}, DWORD{0}));
    EXPECT_FALSE(SendMessageA(e, EM_GETMODIFY, 0, 0));
    DestroyWindow(parent_);
  }
}

TEST_F(EditControl, TypingIsOneUndoStepOnlyUntilTheCaretMoves) {
  HWND e = make(ES_AUTOHSCROLL);
  for (char c : std::string("ab")) t::type_char(static_cast<BYTE>(c));
  // Moves the caret between a and b and thereby closes the undo step. The c typed next begins a
  // new one, so undoing gives "ab" and not an empty text.
  t::press(VK_LEFT);
  t::type_char('c');
  t::run_until_idle();
  ASSERT_EQ(text_of(e), "acb");
  SendMessageA(e, EM_UNDO, 0, 0);
  EXPECT_EQ(text_of(e), "ab") << "only what was typed after the move";
  SendMessageA(e, EM_SETSEL, 0, -1);
  ASSERT_TRUE(t::set_clipboard_text("Einfügung"));
  // The removal of "ab" and the insertion are one step; undone, the old text returns selected,
  // from 0 to 2.
  SendMessageA(e, WM_PASTE, 0, 0);
  SendMessageA(e, EM_UNDO, 0, 0);
  EXPECT_EQ(text_of(e), "ab") << "a paste over a selection undone brings the selection back";
  EXPECT_EQ(selection(e), std::make_pair(DWORD{0}, DWORD{2}));
}

TEST_F(EditControl, ScrollBarWheelAndPagesOfAMultiLineControl) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "Zeile " + std::to_string(i) + "\r\n";
  HWND e = make(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 200, 100, text.c_str());
  int lo = 0, hi = 0;
  GetScrollRange(e, SB_VERT, &lo, &hi);
  // Forty lines and the empty one after the last CR LF make 41. The scroll range ends at the last
  // possible first line, so the difference is the number of lines shown.
  const int page = static_cast<int>(41 - hi);  // lines shown
  EXPECT_GT(page, 2);
  EXPECT_EQ(lo, 0);
  t::wheel(e, POINT{20, 20}, -1);
  t::run_until_idle();
  EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 3) << "three lines a notch";
  EXPECT_EQ(GetScrollPos(e, SB_VERT), 3);
  Recorder::clear();
  SendMessageA(e, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 4);
  EXPECT_EQ(notices(), (std::vector<WPARAM>{EN_VSCROLL}));
  SendMessageA(e, EM_SETSEL, 0, 0);
  SendMessageA(e, EM_SCROLLCARET, 0, 0);
  EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  t::press(VK_NEXT);
  t::run_until_idle();
  EXPECT_EQ(SendMessageA(e, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), page) << "a page down";
  LRESULT at = SendMessageA(e, EM_POSFROMCHAR, SendMessageA(e, EM_LINEINDEX, page, 0), 0);
  // EM_POSFROMCHAR packs x into the low word and y into the high one. Two pixels are added to y so
  // that the point is inside the line, not on its upper edge.
  LRESULT back = SendMessageA(e, EM_CHARFROMPOS, 0, MAKELPARAM(LOWORD(at), HIWORD(at) + 2));
  EXPECT_EQ(HIWORD(back), page) << "EM_CHARFROMPOS finds the line EM_POSFROMCHAR placed";
  // The answer has the line in its high word and the character's index in the low one; both must
  // lead back to where the trip began.
  EXPECT_EQ(LOWORD(back), SendMessageA(e, EM_LINEINDEX, page, 0));
}

// Lines laid out again only around each change are the lines a fresh layout of the same
// text gives, over a long run of edits of every kind.
TEST_F(EditControl, LinesAfterEditsAreTheLinesOfAFreshLayout) {
  const int cw = char_width();
  HWND e = make(ES_MULTILINE, 12 * cw + 2, 100);
  // The control to compare with has the same style, width and font but is not visible. Since its
  // whole text is set anew in every round, its lines come from a complete layout.
  HWND fresh = CreateWindowExA(0, "Edit", "", WS_CHILD | ES_MULTILINE, 0, 0, 12 * cw + 2, 100, parent_, nullptr,
                               instance(), nullptr);
  SendMessageA(fresh, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), FALSE);
  // Chosen to disturb the breaks: blanks alone, a line end, a tab, a word of 19 letters that can't
  // fit into 12 columns, and the empty string, which makes the step a pure deletion.
  const char* pieces[] = {"a", " ", "wort ", "\r\n", "langeswortohnepause", "", "  ", "x y z ", "\t"};
  // A fixed start makes every run perform the same edits, so the round number in a failure is
  // enough to find it again.
  unsigned seed = 7;
  auto next = [&](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after a short period; shifting them out gives a
    // better mixture.
    return (seed >> 8) % n;
  };
  for (int round = 0; round < 400; ++round) {
    std::string text = text_of(e);
    // May equal the text's length, for an insertion at the end; the range after it is up to five
    // characters long and is cut at the end of the text.
    auto from = static_cast<unsigned>(next(static_cast<unsigned>(text.size()) + 1));
    auto to = std::min<unsigned>(static_cast<unsigned>(text.size()), from + next(6));
    // In "a\r\nb" a start of 2 lies between CR and LF and moves back to 1; on the next line an end
    // of 2 moves on to 3. The pair is thus replaced whole or not at all.
    if (from > 0 && text[from - 1] == '\r') --from;  // keep CR LF pairs whole
    if (to > 0 && to < text.size() && text[to - 1] == '\r') ++to;
    SendMessageA(e, EM_SETSEL, from, to);
    SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pieces[next(9)]));
    SetWindowTextA(fresh, text_of(e).c_str());
    LRESULT lines = SendMessageA(e, EM_GETLINECOUNT, 0, 0);
    ASSERT_EQ(lines, SendMessageA(fresh, EM_GETLINECOUNT, 0, 0)) << "round " << round << ": " << text_of(e);
    // Comparing the start of every line, and not just the count, also finds a break that is in the
    // wrong place while the total happens to agree.
    for (LRESULT i = 0; i < lines; ++i)
      ASSERT_EQ(SendMessageA(e, EM_LINEINDEX, i, 0), SendMessageA(fresh, EM_LINEINDEX, i, 0))
          << "round " << round << " line " << i << ": " << text_of(e);
  }
}

TEST_F(EditControl, ClipboardMessagesAndPageUp) {
  HWND e = make(ES_AUTOHSCROLL, 200, 30, "Text zum Kopieren");
  SendMessageA(e, EM_SETSEL, 0, 5);
  SendMessageA(e, WM_COPY, 0, 0);
  EXPECT_EQ(t::clipboard_text(), std::string("Text "));
  SendMessageA(e, WM_CLEAR, 0, 0);
  EXPECT_EQ(text_of(e), "zum Kopieren");
  EXPECT_EQ(t::clipboard_text(), std::string("Text ")) << "WM_CLEAR leaves the clipboard alone";
  SendMessageA(e, EM_SETSEL, 0, 4);
  SendMessageA(e, WM_CUT, 0, 0);
  EXPECT_EQ(text_of(e), "Kopieren");
  EXPECT_EQ(t::clipboard_text(), std::string("zum "));
  // Puts the caret at the end of "Kopieren", so the paste appends the "zum " that was cut before.
  SendMessageA(e, EM_SETSEL, 8, 8);
  SendMessageA(e, WM_PASTE, 0, 0);
  EXPECT_EQ(text_of(e), "Kopierenzum ");

  std::string text;
  for (int i = 0; i < 30; ++i) text += "Zeile\r\n";
  HWND m = make(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 200, 60, text.c_str());
  t::press(VK_END, t::ctrl);
  t::press(VK_PRIOR);
  // The first Page Up only moves the caret; this one selects upwards from there, so the caret is
  // at the selection's lower end, a.
  t::press(VK_PRIOR, t::shift);
  t::run_until_idle();
  LRESULT page = SendMessageA(m, EM_GETFIRSTVISIBLELINE, 0, 0);
  auto [a, b] = selection(m);
  EXPECT_LT(SendMessageA(m, EM_LINEFROMCHAR, a, 0), SendMessageA(m, EM_LINEFROMCHAR, b, 0));
  // Asking with -1 gives the caret's line; that it equals the line of a shows which end of the
  // selection moves.
  EXPECT_EQ(SendMessageA(m, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), SendMessageA(m, EM_LINEFROMCHAR, a, 0));
  EXPECT_LT(page, 30) << "Page Up scrolled back";
  EXPECT_GE(SendMessageA(m, EM_LINEFROMCHAR, a, 0), page) << "the caret is in view";
}
