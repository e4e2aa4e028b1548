// Menus: templates loaded into a bar with drop-downs, the bar in the frame, item states,
// and the tracking loop driven by real key and mouse input - the drop-down it shows, how
// keys and clicks move through it, and the one WM_COMMAND it ends with, or none.
#include <functional>

#include "support/window_fixture.h"

using xrtest::Recorder;
namespace t = platform::testing;

namespace {

// The message centre's menu.
const MENUITEMTEMPLATEA kXr[] = {
    {MF_POPUP, 0, "&Datei"},
    {MF_END, 100, "&Schlie\xDF" "en\tAlt+X"},
    {MF_POPUP, 0, "&Bearbeiten"},
    {0, 404, "Neu\tF4"},
    {0, 409, "Antworten an &Absender\tF9"},
    {0, 410, "Antworten in News&group\tF10"},
    {0, 402, "&Forward\tF2"},
    {MF_SEPARATOR, 0, nullptr},
    {0, 405, "&Kopieren\tF5"},
    {0, 406, "&Verschieben\tF6"},
    {MF_END, 408, "L&\xF6schen\tF8"},
    {MF_POPUP, 0, "&Anzeige"},
    {0, 901, "mit &Header\tF12"},
    {0, 904, "mit &Farbe"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, 902, "&base64-Encoding"},
    {MF_POPUP | MF_END, 0, "&Optionen"},
    {MF_END, 910, "&Markieren"},
};

// Entry 2 is grayed and the second title is both grayed and MF_END: that MF_END closes the bar,
// while the one on "Vier" closes the drop-down below it.
const MENUITEMTEMPLATEA kFlags[] = {
    {MF_POPUP, 0, "&Test"},
    {MF_CHECKED, 1, "&Eins"},
    {MF_GRAYED, 2, "&Zwei"},
    {MF_END, 3, "&Drei"},
    {MF_POPUP | MF_GRAYED | MF_END, 0, "&Aus"},
    {MF_END, 4, "Vier"},
};

// No MF_END anywhere: the table's end closes every open level.
const MENUITEMTEMPLATEA kCut[] = {
    {MF_POPUP, 0, "&A"},
    {0, 1, "x"},
    {0, 2, "y"},
};

// Builds `depth` levels holding one item each. Every popup carries MF_END, so it is the last of
// its level, and its drop-down is the row that follows: nested(2) gives popup, popup, command 1.
std::vector<MENUITEMTEMPLATEA> nested(int depth) {
  std::vector<MENUITEMTEMPLATEA> t(static_cast<size_t>(depth), MENUITEMTEMPLATEA{MF_POPUP | MF_END, 0, "&N"});
  // The innermost drop-down needs an entry of its own, and its MF_END closes that level.
  t.push_back({MF_END, 1, "x"});
  return t;
}

// Kept at namespace scope because SetUp hands out data() as a resource pointer, which has to stay
// valid until TearDown. A depth of 40 gives 41 rows.
const std::vector<MENUITEMTEMPLATEA> kDeep = nested(40);

// Takes the array by reference, so a pointer, whose length is unknown, does not compile here. For
// kXr the result is 18, nested rows and separators included.
template <size_t N>
int count_of(const MENUITEMTEMPLATEA (&)[N]) {
  return static_cast<int>(N);
}

// Plays one step each time a modal loop waits for input. A loop that still waits after
// the last step fails the test and is closed with Escape, so that no test hangs.
class Script {
 public:
  // The hook captures `this`: a Script must stay where it was built and be alive while the loop
  // runs. Tests therefore build it before they send the key or click that opens the menu.
  explicit Script(std::vector<std::function<void()>> steps) : m_steps(std::move(steps)) {
    t::set_wait_hook([this] { next(); });
  }
  // Removes the hook before the steps are destroyed; a later wait would otherwise call into a dead
  // object.
  ~Script() { t::set_wait_hook(nullptr); }
  // Counts steps that were started. Extra waits after the last step are not included, so comparing
  // this with the number of steps shows whether the loop ended too early.
  size_t played() const { return m_next; }

 private:
  void next() {
    if (m_next < m_steps.size()) {
      // The index advances before the step runs. Should a step itself make a loop wait, that wait
      // gets the following step and not the same one again.
      m_steps[m_next++]();
    } else if (m_extra++ < 4) {
      // Escape is pressed at up to four extra waits. One normally hides the drop-down and a second
      // leaves the bar, so four leave room for a loop that is slow to close. From the fifth wait
      // on the hook does nothing.
      ADD_FAILURE() << "a modal loop still waits after the last step";
      t::press(VK_ESCAPE);
    }
  }
  std::vector<std::function<void()>> m_steps;
  size_t m_next = 0;
  int m_extra = 0;
};

// A nonzero `ch` wins over `vk`. {0, t::none, 0xF6} types the character 0xF6, whereas {'K'}
// presses the K key.
struct Key {
  UINT vk;
  unsigned mods = t::none;
  BYTE ch = 0;  // a character typed instead of the key
};

// The input is queued, not handled here. Keys played together are all consumed before the loop
// waits again, so {VK_DOWN}, {VK_RETURN} in one call belong to one step of a Script.
void play(const std::vector<Key>& keys) {
  for (const Key& k : keys) {
    if (k.ch)
      t::type_char(k.ch, k.mods);
    else
      t::press(k.vk, k.mods);
  }
}

// RECT excludes its right and bottom edges; the rounded-down midpoint of a rectangle that is not
// empty still lies inside it.
POINT centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Reads from the desktop, in screen coordinates, so that the bar and a drop-down, which is a
// window of its own, can be examined with the same call.
COLORREF screen_pixel(int x, int y) { return t::window_pixel(GetDesktopWindow(), x, y); }

// `colour` is a system colour index such as COLOR_MENUTEXT, not a COLORREF. Only exact matches
// count, and the right and bottom edges are left out. An empty rectangle gives 0.
int count_pixels(const RECT& screen, int colour) {
  int n = 0;
  for (int y = screen.top; y < screen.bottom; ++y)
    for (int x = screen.left; x < screen.right; ++x) n += screen_pixel(x, y) == GetSysColor(colour);
  return n;
}

// Answers in screen coordinates, ready for click_screen and screen_pixel. Uses EXPECT because
// ASSERT cannot be used in a function that returns a value; the rectangle starts zeroed for the
// case that the call fails.
RECT bar_item(HWND h, int i) {
  RECT r{};
  EXPECT_TRUE(GetMenuItemRect(h, GetMenu(h), static_cast<UINT>(i), &r)) << "bar item " << i;
  return r;
}

// An entry of the drop-down that shows: screen coordinates.
RECT entry(HWND h, int bar_index, int i) {
  // Only meaningful inside a script step, while the drop-down is open. The window argument is null
  // because the drop-down is found through its menu handle, not through the owner.
  RECT r{};
  EXPECT_TRUE(GetMenuItemRect(nullptr, GetSubMenu(GetMenu(h), bar_index), static_cast<UINT>(i), &r))
      << "entry " << i << " of drop-down " << bar_index << " does not show";
  return r;
}

// For use inside a script step: the modal window exists only while the menu loop runs.
RECT dropdown_rect() {
  RECT r{};
  GetWindowRect(t::modal_window(), &r);
  return r;
}

// Both parts are needed. After Escape has hidden the drop-down the loop goes on with the bar
// alone, and the modal window then exists without being visible.
bool dropdown_shows() { return t::modal_window() && IsWindowVisible(t::modal_window()); }

// The menu commands a window received; each must come as the platform's menu sends it.
std::vector<WORD> commands(HWND h) {
  // Keeps the order of arrival, so a test that expects one id also fails when the same command
  // comes twice. An empty result means that the menu was left without a choice.
  std::vector<WORD> out;
  for (const auto& r : Recorder::log()) {
    if (r.hwnd != h || r.msg != WM_COMMAND) continue;
    EXPECT_EQ(HIWORD(r.wp), 0) << "a menu command has notification 0";
    EXPECT_EQ(r.lp, 0);
    out.push_back(LOWORD(r.wp));
  }
  return out;
}

// Serves as the filter for the log and, for a menu that ends with a choice, as the expected
// sequence: the command comes after WM_EXITMENULOOP, once the loop is over.
const std::vector<UINT> kMenuMessages{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_EXITMENULOOP, WM_COMMAND};

// Gives each test the same set of named templates under instance(), and a window whose log begins
// after its menu has been attached and painted.
class Menus : public xrtest::WindowTest {
 protected:
  void SetUp() override {
    xrtest::WindowTest::SetUp();
    // EMPTY points at real rows but has a count of 0, and NODATA has a count of 3 but no rows.
    // Together they tell an empty table, which loads, from a missing one, which does not.
    const RESOURCEENTRYA entries[] = {
        {RESOURCE_MENU, "XR", kXr, count_of(kXr)},
        {RESOURCE_MENU, "FLAGS", kFlags, count_of(kFlags)},
        {RESOURCE_MENU, "CUT", kCut, count_of(kCut)},
        {RESOURCE_MENU, "EMPTY", kXr, 0},
        {RESOURCE_MENU, "NODATA", nullptr, 3},
        {RESOURCE_MENU, "DEEP", kDeep.data(), static_cast<int>(kDeep.size())},
    };
    RegisterModuleResources(instance(), entries, static_cast<int>(std::size(entries)));
  }
  void TearDown() override {
    UnregisterModuleResources(instance());
    xrtest::WindowTest::TearDown();
  }

  // A recording window with a menu bar, painted, with an empty log.
  HWND window_with_menu(const char* name = "XR", int x = 10, int y = 10) {
    // The bar belongs to the window from SetMenu on and is destroyed with it, so callers do not
    // destroy it. Running until idle paints the bar before a test reads pixels, and clearing the
    // log afterwards removes the messages of creation, sizing and painting.
    HWND h = top(x, y, 500, 300);
    EXPECT_TRUE(SetMenu(h, LoadMenuA(instance(), name)));
    t::run_until_idle();
    Recorder::clear();
    return h;
  }
};

// ---------------------------------------------------------------- templates

TEST_F(Menus, TemplateBecomesABarWithItsDropDowns) {
  // The template is registered as "XR".
  HMENU bar = LoadMenuA(instance(), "xr");
  ASSERT_NE(bar, nullptr) << "resource names are matched without regard to case";
  ASSERT_EQ(GetMenuItemCount(bar), 4);
  // Each row gives a bar position and the ids below it in template order. Separators stay in the
  // list because they take up a position.
  const struct {
    int position;
    std::vector<UINT> ids;  // 0: a separator
  } rows[] = {{0, {100}}, {1, {404, 409, 410, 402, 0, 405, 406, 408}}, {2, {901, 904, 0, 902}}, {3, {910}}};
  for (const auto& row : rows) {
    HMENU sub = GetSubMenu(bar, row.position);
    ASSERT_NE(sub, nullptr) << row.position;
    EXPECT_EQ(GetMenuItemID(bar, row.position), static_cast<UINT>(-1)) << "a drop-down's item has no command";
    // For a popup the high byte of the low word holds the number of entries and the low byte the
    // flags. "Bearbeiten" has eight, separator included, so its state is 8 << 8 | MF_POPUP, which
    // is 0x810.
    EXPECT_EQ(GetMenuState(bar, static_cast<UINT>(row.position), MF_BYPOSITION),
              static_cast<UINT>(row.ids.size() << 8 | MF_POPUP))
        << row.position;
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(sub); ++i) {
      ids.push_back(GetMenuItemID(sub, i));
      UINT state = GetMenuState(sub, static_cast<UINT>(i), MF_BYPOSITION);
      // An id of 0 marks the separators here; any other entry of this template has no flags set.
      EXPECT_EQ(state, ids.back() ? 0u : static_cast<UINT>(MF_SEPARATOR)) << row.position << "/" << i;
    }
    EXPECT_EQ(ids, row.ids) << row.position;
  }
  EXPECT_EQ(GetMenuState(bar, 902, MF_BYCOMMAND), 0u) << "commands are found in the drop-downs";
}

TEST_F(Menus, TemplateFlagsAreKept) {
  HMENU bar = LoadMenuA(instance(), "FLAGS");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetMenuState(bar, 1, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(GetMenuState(bar, 2, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
  // This row carries MF_END in the template. The flag only ends a level while loading and must not
  // show up in the item's state.
  EXPECT_EQ(GetMenuState(bar, 3, MF_BYCOMMAND), 0u);
  // One entry below a grayed popup: 1 << 8 | MF_POPUP | MF_GRAYED.
  EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION), static_cast<UINT>(1 << 8 | MF_POPUP | MF_GRAYED));
  EXPECT_EQ(GetMenuState(bar, 4, MF_BYCOMMAND), 0u);
  // Command 7 is in no drop-down. The answer for "not found" is all bits set, which cannot be
  // confused with 0, the state of a plain entry.
  EXPECT_EQ(GetMenuState(bar, 7, MF_BYCOMMAND), static_cast<UINT>(-1));
}

TEST_F(Menus, BrokenAndMissingTemplates) {
  // `error` is compared only in rows that expect no menu. CUT and EMPTY load despite their odd
  // tables, while too many levels or missing rows make the whole load fail and not just the part
  // concerned.
  const struct {
    const char* name;
    HINSTANCE instance;
    int bar_items;    // -1: no menu
    int first_items;  // entries of the first drop-down
    DWORD error;
  } rows[] = {
      {"CUT", instance(), 1, 2, 0},
      {"EMPTY", instance(), 0, 0, 0},
      {"NODATA", instance(), -1, 0, ERROR_INVALID_PARAMETER},
      {"DEEP", instance(), -1, 0, ERROR_INVALID_PARAMETER},
      {"NONE", instance(), -1, 0, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"XR", reinterpret_cast<HINSTANCE>(0x5150), -1, 0, ERROR_RESOURCE_NAME_NOT_FOUND},
  };
  for (const auto& row : rows) {
    // Cleared for each row, so that a code left by the row before cannot pass for this one's.
    SetLastError(0);
    HMENU m = LoadMenuA(row.instance, row.name);
    if (row.bar_items < 0) {
      EXPECT_EQ(m, nullptr) << row.name;
      EXPECT_EQ(GetLastError(), row.error) << row.name;
      continue;
    }
    ASSERT_NE(m, nullptr) << row.name;
    EXPECT_EQ(GetMenuItemCount(m), row.bar_items) << row.name;
    // EMPTY gives a valid bar with no items, so there is no first drop-down to ask.
    if (row.bar_items) {
      EXPECT_EQ(GetMenuItemCount(GetSubMenu(m, 0)), row.first_items) << row.name;
    }
  }
}

TEST_F(Menus, DestroyingAMenuDestroysItsDropDowns) {
  HMENU bar = LoadMenuA(instance(), "XR");
  // Fetched while the bar still exists; afterwards the handle is the only way to ask about the
  // drop-down.
  HMENU sub = GetSubMenu(bar, 1);
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_EQ(GetMenuItemCount(sub), -1);
  EXPECT_EQ(GetMenuItemCount(bar), -1);
  EXPECT_FALSE(DestroyMenu(bar)) << "a destroyed handle is not found again";
  EXPECT_EQ(CheckMenuItem(bar, 901, MF_CHECKED), static_cast<DWORD>(-1));

  // The same rule through the window: here nobody calls DestroyMenu, and the bar and its
  // drop-downs must still go.
  HWND h = window_with_menu();
  HMENU attached = GetMenu(h);
  HMENU attached_sub = GetSubMenu(attached, 2);
  DestroyWindow(h);
  EXPECT_EQ(GetMenuItemCount(attached), -1) << "a window takes its menu bar along";
  EXPECT_EQ(GetMenuItemCount(attached_sub), -1);
}

// ---------------------------------------------------------------- the bar

TEST_F(Menus, AttachedBarMovesTheClientAreaDownAndIsDrawn) {
  HWND h = top(10, 10, 500, 300);
  t::run_until_idle();
  RECT before;
  GetClientRect(h, &before);
  POINT origin_before{0, 0};
  ClientToScreen(h, &origin_before);
  // The point (480, 30) is relative to the window. It lies in the client area now and in the bar
  // later, right of the last item, so its colour shows which of the two covers it.
  EXPECT_EQ(t::window_pixel(h, 480, 30), GetSysColor(COLOR_WINDOW)) << "client area before the bar";
  Recorder::clear();

  HMENU bar = LoadMenuA(instance(), "XR");
  ASSERT_TRUE(SetMenu(h, bar));
  EXPECT_EQ(GetMenu(h), bar);
  RECT after;
  GetClientRect(h, &after);
  POINT origin_after{0, 0};
  ClientToScreen(h, &origin_after);
  // The bar's height comes off the client area while the window keeps its size. The metric and the
  // literal 19 below pin the same height from both sides.
  EXPECT_EQ(after.bottom, before.bottom - GetSystemMetrics(SM_CYMENU));
  EXPECT_EQ(origin_after.y, origin_before.y + 19);
  // Each WM_SIZE overwrites the result, so it is the last one that must carry the new client
  // height.
  bool sized = false;
  for (const auto& r : Recorder::log())
    if (r.hwnd == h && r.msg == WM_SIZE) sized = HIWORD(r.lp) == after.bottom;
  EXPECT_TRUE(sized) << Recorder::names(Recorder::messages(h));

  // The bar is painted when messages are processed, so its pixels are read only after this.
  t::run_until_idle();
  EXPECT_EQ(t::window_pixel(h, 480, 30), GetSysColor(COLOR_MENU)) << "the bar right of its items";
  RECT first = bar_item(h, 0);
  EXPECT_EQ(first.top, origin_before.y);
  EXPECT_EQ(first.bottom, origin_after.y);
  // A lower bound is enough: it shows that text was drawn without tying the test to the shape of
  // the glyphs.
  EXPECT_GT(count_pixels(first, COLOR_MENUTEXT), 10) << "the first item's text";
  EXPECT_EQ(count_pixels(first, COLOR_HIGHLIGHT), 0) << "no item is highlighted outside a menu loop";
  RECT second = bar_item(h, 1);
  EXPECT_EQ(second.left, first.right) << "items follow one another";

  ASSERT_TRUE(SetMenu(h, nullptr));
  GetClientRect(h, &after);
  EXPECT_EQ(after.bottom, before.bottom) << "without a bar the client area grows back";
}

// A bar too narrow for its items continues in further rows, and the frame grows with
// them; an item wider than the whole bar shows its beginning.
TEST_F(Menus, ANarrowWindowWrapsTheBarOntoFurtherRows) {
  HWND h = window_with_menu();
  // `frame` is the border on one side. MoveWindow takes outer sizes, so each wanted bar width
  // below has 2 * frame added.
  const int frame = 4, row = GetSystemMetrics(SM_CYMENU);
  RECT window;
  GetWindowRect(h, &window);
  std::vector<RECT> wide;
  // Measured while all four items share one row. These rectangles are the reference for every
  // narrower layout that follows.
  for (int i = 0; i < 4; ++i) wide.push_back(bar_item(h, i));
  auto item_width = [&](int i) { return wide[i].right - wide[i].left; };
  POINT origin{0, 0};
  ClientToScreen(h, &origin);
  const int one_row_top = origin.y;
  // The pixels of item 1 in the wide bar, for the narrow bar that cuts it.
  std::vector<COLORREF> wide_label;
  // One line of pixels through the middle of item 1, as long as item 0 is wide, because the
  // narrowest bar below has exactly that width.
  for (int x = 0; x < item_width(0); ++x) wide_label.push_back(screen_pixel(wide[1].left + x, wide[1].top + row / 2));

  struct Row {
    const char* name;
    int bar_width;
    std::vector<POINT> cells;  // each item's column offset from the bar's left, and its row
  };
  // The width at which items 0 to 2 just fit. Half of item 3 on top is still too little for it, so
  // it moves to column 0 of row 1; its full width plus 10 brings it back to row 0.
  const int three = item_width(0) + item_width(1) + item_width(2);
  const Row rows[] = {
      {"three fit, the fourth goes below", three + item_width(3) / 2,
       {{0, 0}, {item_width(0), 0}, {item_width(0) + item_width(1), 0}, {0, 1}}},
      {"narrower than any item: one a row", item_width(0),
       {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
      {"wide enough again: one row", three + item_width(3) + 10,
       {{0, 0}, {item_width(0), 0}, {item_width(0) + item_width(1), 0}, {three, 0}}},
  };
  // The rows share one window and run in order. The last therefore also checks that a bar which
  // had grown to four rows shrinks to one again.
  for (const Row& r : rows) {
    Recorder::clear();
    MoveWindow(h, window.left, window.top, r.bar_width + 2 * frame, 300, TRUE);
    t::run_until_idle();
    int rows_used = 0;
    for (size_t i = 0; i < r.cells.size(); ++i) {
      // Columns are measured from the inner edge of the frame, rows from the top of the one-row
      // bar, which does not move.
      RECT item = bar_item(h, static_cast<int>(i));
      EXPECT_EQ(item.left, window.left + frame + r.cells[i].x) << r.name << ", item " << i;
      EXPECT_EQ(item.top, wide[0].top + r.cells[i].y * row) << r.name << ", item " << i;
      rows_used = std::max(rows_used, static_cast<int>(r.cells[i].y) + 1);
    }
    origin = POINT{0, 0};
    ClientToScreen(h, &origin);
    // With one item a row the bar has four rows, so the client area begins three row heights lower
    // than in the wide window.
    EXPECT_EQ(origin.y, one_row_top + (rows_used - 1) * row) << r.name << ": the client area begins below the bar";
    bool sized = false;
    for (const auto& rec : Recorder::log()) sized = sized || (rec.hwnd == h && rec.msg == WM_SIZE);
    EXPECT_TRUE(sized) << r.name;
  }

  // Back to the width where the fourth item wraps, this time to look at the drawing and to click.
  MoveWindow(h, window.left, window.top, three + item_width(3) / 2 + 2 * frame, 300, TRUE);
  t::run_until_idle();
  // The space between the end of item 2 and the bar's right edge, half as wide as item 3. Text
  // here would mean that the wrapped item was also drawn, cut off, in the first row.
  RECT first_row_rest{wide[2].right, wide[0].top, window.left + frame + three + item_width(3) / 2, wide[0].bottom};
  EXPECT_EQ(count_pixels(first_row_rest, COLOR_MENUTEXT), 0) << "no piece of a label where the row ends";
  RECT wrapped = bar_item(h, 3);
  EXPECT_GT(count_pixels(wrapped, COLOR_MENUTEXT), 10) << "the wrapped item's label";
  // The click on the title is queued first and the menu opens while messages run; by the time this
  // step is played the entry has a rectangle on the screen.
  Script script({[&] { t::click_screen(centre(entry(h, 3, 0))); }});
  t::click_screen(centre(wrapped));
  t::run_until_idle();
  EXPECT_EQ(commands(h), std::vector<WORD>{910}) << "the wrapped item drops its own menu";

  MoveWindow(h, window.left, window.top, item_width(0) + 2 * frame, 300, TRUE);
  t::run_until_idle();
  RECT cut = bar_item(h, 1);
  std::vector<COLORREF> shown;
  // Same height within the item and same length as the line saved from the wide bar, so equal
  // pixels mean that the label starts at the same offset and is cut at the right.
  for (int x = 0; x < item_width(0); ++x) shown.push_back(screen_pixel(cut.left + x, cut.top + row / 2));
  EXPECT_TRUE(shown == wide_label) << "an item wider than the bar shows its beginning";
}

TEST_F(Menus, SetMenuRefusesChildrenAndUnknownMenus) {
  HWND h = top();
  HWND kid = child(h, 0, 0, 20, 20);
  HMENU bar = LoadMenuA(instance(), "XR");
  EXPECT_FALSE(SetMenu(kid, bar));
  // A made-up handle. The check of GetMenu below covers both refusals: neither may leave something
  // attached.
  EXPECT_FALSE(SetMenu(h, reinterpret_cast<HMENU>(0x4001)));
  EXPECT_EQ(GetMenu(h), nullptr);
  EXPECT_FALSE(DrawMenuBar(h)) << "a window without a bar";
  EXPECT_FALSE(DrawMenuBar(kid));
}

TEST_F(Menus, DrawMenuBarPaintsTheBarAtOnce) {
  HWND h = window_with_menu();
  HDC dc = GetWindowDC(h);
  // A window DC covers the frame too, so this paints over the bar, in coordinates relative to the
  // window.
  RECT whole{0, 0, 500, 300};
  FillRect(dc, &whole, GetSysColorBrush(COLOR_WINDOW));
  ReleaseDC(h, dc);
  // Shows that the fill reached the bar. Without it the check below could pass on pixels that were
  // never touched.
  ASSERT_EQ(t::window_pixel(h, 480, 30), GetSysColor(COLOR_WINDOW));
  // No messages are processed between this call and the pixel reads, so the drawing has to happen
  // inside the call.
  EXPECT_TRUE(DrawMenuBar(h));
  EXPECT_EQ(t::window_pixel(h, 480, 30), GetSysColor(COLOR_MENU));
  EXPECT_GT(count_pixels(bar_item(h, 0), COLOR_MENUTEXT), 10);
}

TEST_F(Menus, CheckMenuItemAnswersWithThePreviousState) {
  HMENU bar = LoadMenuA(instance(), "XR");
  HMENU view = GetSubMenu(bar, 2);
  // The rows build on one another: each starts from the check marks the previous one left.
  // `previous` is what the call returns, the two states are what holds afterwards. Entry 1 of
  // `view` is command 904. The failing rows return -1 and must leave both marks alone; the one
  // with id 0 shows that separators cannot be addressed by command.
  const struct {
    HMENU menu;
    UINT item;
    UINT flags;
    DWORD previous;
    UINT state_of_901;
    UINT state_of_904;
  } rows[] = {
      {bar, 901, MF_BYCOMMAND | MF_CHECKED, MF_UNCHECKED, MF_CHECKED, 0},
      {bar, 901, MF_BYCOMMAND | MF_CHECKED, MF_CHECKED, MF_CHECKED, 0},
      {view, 1, MF_BYPOSITION | MF_CHECKED, MF_UNCHECKED, MF_CHECKED, MF_CHECKED},
      {bar, 901, MF_BYCOMMAND | MF_UNCHECKED, MF_CHECKED, 0, MF_CHECKED},
      {bar, 901, MF_UNCHECKED, MF_UNCHECKED, 0, MF_CHECKED},
      {bar, 999, MF_CHECKED, static_cast<DWORD>(-1), 0, MF_CHECKED},
      {view, 9, MF_BYPOSITION | MF_CHECKED, static_cast<DWORD>(-1), 0, MF_CHECKED},
      {bar, 0, MF_BYCOMMAND | MF_CHECKED, static_cast<DWORD>(-1), 0, MF_CHECKED},
  };
  int n = 0;
  for (const auto& row : rows) {
    EXPECT_EQ(CheckMenuItem(row.menu, row.item, row.flags), row.previous) << "row " << n;
    EXPECT_EQ(GetMenuState(bar, 901, MF_BYCOMMAND), row.state_of_901) << "row " << n;
    EXPECT_EQ(GetMenuState(bar, 904, MF_BYCOMMAND), row.state_of_904) << "row " << n;
    ++n;
  }
}

// ---------------------------------------------------------------- keyboard

TEST_F(Menus, AltLetterDropsTheMenuAndKeysChooseAnEntry) {
  HWND h = window_with_menu();
  HMENU edit = GetSubMenu(GetMenu(h), 1);
  RECT title = bar_item(h, 1);
  // Runs inside the menu loop, at its first wait, when the drop-down is already open and painted.
  Script script({[&] {
    EXPECT_TRUE(dropdown_shows());
    RECT r = dropdown_rect();
    EXPECT_EQ(r.left, title.left) << "the drop-down opens under its bar item";
    EXPECT_EQ(r.top, title.bottom);
    // One pixel in from the corner is background, clear of the label.
    EXPECT_EQ(screen_pixel(title.left + 1, title.top + 1), GetSysColor(COLOR_HIGHLIGHT)) << "the bar item is hot";
    EXPECT_EQ(GetCapture(), t::modal_window());
    // The first entry, 404, is hot when the keyboard opens the menu, so one Down reaches 409.
    play({{VK_DOWN}, {VK_RETURN}});
  }});
  // Only queues the key. The whole menu loop, with the step above, runs inside run_until_idle, and
  // the checks after it see the finished state.
  t::press('B', t::alt);
  t::run_until_idle();

  EXPECT_EQ(script.played(), 1u);
  EXPECT_EQ(t::modal_window(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(commands(h), std::vector<WORD>{409});
  auto seen = Recorder::messages(h, kMenuMessages);
  // Each message comes exactly once and in this order, so a second WM_INITMENUPOPUP or a command
  // sent before the loop ends would fail here.
  EXPECT_EQ(seen, kMenuMessages) << Recorder::names(seen);
  for (const auto& r : Recorder::log()) {
    if (r.msg == WM_INITMENU) {
      EXPECT_EQ(r.wp, reinterpret_cast<WPARAM>(GetMenu(h)));
    }
    if (r.msg == WM_INITMENUPOPUP) {
      EXPECT_EQ(r.wp, reinterpret_cast<WPARAM>(edit));
      // The low word is the position of the drop-down in the bar, here 1 for "Bearbeiten".
      EXPECT_EQ(LOWORD(r.lp), 1);
    }
  }
  EXPECT_EQ(screen_pixel(title.left + 1, title.top + 1), GetSysColor(COLOR_MENU)) << "the highlight goes";
}

TEST_F(Menus, KeysMoveThroughTheMenu) {
  const struct {
    const char* name;
    Key opener;
    // One inner list for each wait. Most rows need one; the letter without an entry needs two,
    // because the menu must stay open and wait again. Four Downs from 404 pass 409, 410 and 402,
    // skip the separator and reach 405. In "Anzeige" three Downs go 904, 902 and back to 901.
    std::vector<std::vector<Key>> waits;  // keys played at each wait of the menu loop
    // The results also tell nearby states apart. F10, Right, Down, Enter gives 409 only if F10 had
    // dropped the first menu; with just the bar active, Down would open the second and Enter would
    // choose 404. After Escape, Right moves along the bar without dropping: Enter then opens
    // "Anzeige", and Down reaches 904.
    std::vector<WORD> commands;
  } rows[] = {
      {"the first entry is hot: Enter chooses it", {'B', t::alt}, {{{VK_RETURN}}}, {404}},
      {"Down Enter", {'B', t::alt}, {{{VK_DOWN}, {VK_RETURN}}}, {409}},
      {"Up from the first wraps to the last", {'B', t::alt}, {{{VK_UP}, {VK_RETURN}}}, {408}},
      {"Down skips the separator", {'B', t::alt}, {{{VK_DOWN}, {VK_DOWN}, {VK_DOWN}, {VK_DOWN}, {VK_RETURN}}}, {405}},
      {"Down round the end", {'A', t::alt}, {{{VK_DOWN}, {VK_DOWN}, {VK_DOWN}, {VK_RETURN}}}, {901}},
      {"a letter chooses its entry", {'B', t::alt}, {{{'K'}}}, {405}},
      {"an umlaut mnemonic", {'B', t::alt}, {{{0, t::none, 0xF6}}}, {408}},
      {"a capital umlaut too", {'B', t::alt}, {{{0, t::none, 0xD6}}}, {408}},
      {"a letter without an entry", {'B', t::alt}, {{{'Q'}}, {{VK_ESCAPE}, {VK_ESCAPE}}}, {}},
      {"Right switches drop-downs", {'B', t::alt}, {{{VK_RIGHT}, {VK_DOWN}, {VK_RETURN}}}, {904}},
      {"Left switches back", {'B', t::alt}, {{{VK_LEFT}, {VK_RETURN}}}, {100}},
      {"Left from the first wraps", {'D', t::alt}, {{{VK_LEFT}, {VK_RETURN}}}, {910}},
      {"F10 opens the first", {VK_F10}, {{{VK_RIGHT}, {VK_DOWN}, {VK_RETURN}}}, {409}},
      {"Escape Escape", {'B', t::alt}, {{{VK_ESCAPE}, {VK_ESCAPE}}}, {}},
      {"Escape keeps the bar", {'B', t::alt}, {{{VK_ESCAPE}, {VK_DOWN}, {VK_RETURN}}}, {404}},
      {"Escape, then Right on the bar", {'B', t::alt}, {{{VK_ESCAPE}, {VK_RIGHT}, {VK_RETURN}, {VK_DOWN}, {VK_RETURN}}},
       {904}},
      {"Escape, then a bar letter", {'B', t::alt}, {{{VK_ESCAPE}, {'O'}, {'M'}}}, {910}},
      {"Alt leaves", {'B', t::alt}, {{{VK_MENU}}}, {}},
      {"F10 leaves", {'B', t::alt}, {{{VK_F10}}}, {}},
  };
  for (const auto& row : rows) {
    SetUp();
    // A new window with an emptied log for each row; commands() looks at this window alone, so
    // earlier rows cannot add to its result.
    HWND h = window_with_menu();
    std::vector<std::function<void()>> steps;
    for (const auto& keys : row.waits) steps.push_back([keys] { play(keys); });
    Script script(steps);
    play({row.opener});
    t::run_until_idle();
    EXPECT_EQ(commands(h), row.commands) << row.name;
    // Fewer steps mean that the loop ended before all input was played, for example because a
    // letter without an entry closed the menu.
    EXPECT_EQ(script.played(), row.waits.size()) << row.name;
    EXPECT_EQ(t::modal_window(), nullptr) << row.name;
  }
}

TEST_F(Menus, EscapeHidesTheDropDownAndASecondLeavesTheBar) {
  HWND h = window_with_menu();
  RECT title = bar_item(h, 1);
  // The Escapes are split over two steps, so that the state between them, bar active and drop-down
  // hidden, can be examined.
  Script script({[] { t::press(VK_ESCAPE); },
                 [&] {
                   EXPECT_NE(t::modal_window(), nullptr) << "still on the bar";
                   EXPECT_FALSE(dropdown_shows());
                   EXPECT_EQ(screen_pixel(title.left + 1, title.top + 1), GetSysColor(COLOR_HIGHLIGHT));
                   t::press(VK_ESCAPE);
                 }});
  t::press('B', t::alt);
  t::run_until_idle();
  EXPECT_EQ(script.played(), 2u);
  EXPECT_TRUE(commands(h).empty());
  auto seen = Recorder::messages(h, kMenuMessages);
  // The same start and end as with a choice, but no WM_COMMAND.
  std::vector<UINT> expected{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_EXITMENULOOP};
  EXPECT_EQ(seen, expected) << Recorder::names(seen);
}

// ---------------------------------------------------------------- mouse

TEST_F(Menus, MouseOpensSwitchesAndChooses) {
  using Step = std::function<void(HWND)>;
  // The steps take the window as an argument because the table is built before any row has one.
  // Positions in entry() count separators: in "Bearbeiten" 2 is command 410 and 4 is the
  // separator.
  const struct {
    const char* name;
    Step opener;
    std::vector<Step> waits;
    std::vector<WORD> commands;
  } rows[] = {
      {"click the title, click an entry", [](HWND h) { t::click_screen(centre(bar_item(h, 1))); },
       {[](HWND h) { t::click_screen(centre(entry(h, 1, 2))); }}, {410}},
      {"press on the title, release on an entry",
       [](HWND h) {
         // The button goes down here and comes up only in the step below, so one press is held
         // across the opening of the menu, as in a drag from the title.
         t::mouse_move_screen(centre(bar_item(h, 1)));
         t::mouse_down_screen(centre(bar_item(h, 1)));
       },
       {[](HWND h) {
         t::mouse_move_screen(centre(entry(h, 1, 1)));
         t::mouse_up_screen(centre(entry(h, 1, 1)));
       }},
       {409}},
      {"moving over another title switches",
       [](HWND h) { t::click_screen(centre(bar_item(h, 0))); },
       {[](HWND h) { t::mouse_move_screen(centre(bar_item(h, 2))); },
        [](HWND h) { t::click_screen(centre(entry(h, 2, 3))); }},
       {902}},
      {"a click on the open title closes", [](HWND h) { t::click_screen(centre(bar_item(h, 1))); },
       {[](HWND h) { t::click_screen(centre(bar_item(h, 1))); }}, {}},
      {"a click on a separator does nothing", [](HWND h) { t::click_screen(centre(bar_item(h, 1))); },
       {[](HWND h) { t::click_screen(centre(entry(h, 1, 4))); }, [](HWND) { play({{VK_ESCAPE}, {VK_ESCAPE}}); }},
       {}},
      {"a click outside closes", [](HWND h) { t::click_screen(centre(bar_item(h, 1))); },
       {[](HWND h) { t::click(h, POINT{250, 200}); }}, {}},
      {"keys after the mouse", [](HWND h) { t::click_screen(centre(bar_item(h, 3))); },
       {[](HWND) { play({{VK_DOWN}, {VK_RETURN}}); }}, {910}},
  };
  for (const auto& row : rows) {
    SetUp();
    HWND h = window_with_menu();
    std::vector<std::function<void()>> steps;
    // The step is copied into the closure together with the window, which turns it into the form
    // without arguments that Script takes.
    for (const Step& s : row.waits) steps.push_back([h, s] { s(h); });
    Script script(steps);
    row.opener(h);
    t::run_until_idle();
    EXPECT_EQ(commands(h), row.commands) << row.name;
    EXPECT_EQ(script.played(), row.waits.size()) << row.name;
    EXPECT_EQ(t::modal_window(), nullptr) << row.name;
    // This includes the click at (250, 200), well inside the window itself: it closes the menu and
    // is not passed on.
    EXPECT_TRUE(Recorder::messages(h, {WM_LBUTTONDOWN}).empty()) << row.name << ": presses stay with the menu";
  }
}

TEST_F(Menus, MovingToAnotherTitleDropsItsMenu) {
  HWND h = window_with_menu();
  HMENU file = GetSubMenu(GetMenu(h), 0), view = GetSubMenu(GetMenu(h), 2);
  // Each step ends by queueing a mouse move. The loop handles it, redraws and waits again, and the
  // next step sees the result.
  Script script({[&] {
                   EXPECT_EQ(dropdown_rect().left, bar_item(h, 0).left);
                   t::mouse_move_screen(centre(bar_item(h, 2)));
                 },
                 [&] {
                   EXPECT_EQ(dropdown_rect().left, bar_item(h, 2).left);
                   t::mouse_move_screen(centre(entry(h, 2, 1)));
                 },
                 [&] {
                   RECT hot = entry(h, 2, 1);
                   EXPECT_EQ(screen_pixel(hot.left + 1, hot.top + 1), GetSysColor(COLOR_HIGHLIGHT))
                       << "the entry under the pointer is hot";
                   t::press(VK_RETURN);
                 }});
  t::click_screen(centre(bar_item(h, 0)));
  t::run_until_idle();
  EXPECT_EQ(commands(h), std::vector<WORD>{904});
  // One WM_INITMENUPOPUP for each menu dropped, in order. Moving between the entries of an open
  // drop-down must not add another.
  std::vector<WPARAM> dropped;
  for (const auto& r : Recorder::log())
    if (r.msg == WM_INITMENUPOPUP) dropped.push_back(r.wp);
  EXPECT_EQ(dropped, (std::vector<WPARAM>{reinterpret_cast<WPARAM>(file), reinterpret_cast<WPARAM>(view)}));
}

// ---------------------------------------------------------------- states and drawing

TEST_F(Menus, GrayedEntriesAreDrawnGrayAndNotChosen) {
  HWND h = window_with_menu("FLAGS");
  // The grayed entry can become hot but not be chosen. Down moves from 1 to 2, and Enter, the
  // click and the letter Z all leave the menu waiting; the last step's Down then goes from 2 to 3,
  // and Enter sends command 3.
  Script script({[&] {
                   RECT grayed = entry(h, 0, 1);
                   // Looked at before it becomes hot, while it still has its ordinary gray text.
                   EXPECT_GT(count_pixels(grayed, COLOR_GRAYTEXT), 5);
                   EXPECT_EQ(count_pixels(grayed, COLOR_MENUTEXT), 0);
                   play({{VK_DOWN}, {VK_RETURN}});
                 },
                 [&] {
                   EXPECT_TRUE(dropdown_shows()) << "Enter on a grayed entry keeps the menu";
                   t::click_screen(centre(entry(h, 0, 1)));
                 },
                 [&] {
                   EXPECT_TRUE(dropdown_shows()) << "a click on a grayed entry keeps the menu";
                   play({{'Z'}});
                 },
                 [&] {
                   EXPECT_TRUE(dropdown_shows()) << "its mnemonic too";
                   play({{VK_DOWN}, {VK_RETURN}});
                 }});
  t::press('T', t::alt);
  t::run_until_idle();
  EXPECT_EQ(script.played(), 4u);
  EXPECT_EQ(commands(h), std::vector<WORD>{3});
}

TEST_F(Menus, AGrayedTitleDropsNothing) {
  HWND h = window_with_menu("FLAGS");
  // Alt and the letter do enter the menu loop, with the bar active and nothing dropped. Enter and
  // Down, which open an ordinary title, are tried before leaving.
  Script script({[&] {
    EXPECT_NE(t::modal_window(), nullptr);
    EXPECT_FALSE(dropdown_shows());
    play({{VK_RETURN}, {VK_DOWN}, {VK_ESCAPE}, {VK_ESCAPE}});
  }});
  t::press('A', t::alt);
  t::run_until_idle();
  EXPECT_EQ(script.played(), 1u);
  EXPECT_TRUE(commands(h).empty());
  // Visibility was checked at one moment only; the missing message shows that no drop-down was
  // opened by the keys after it either.
  EXPECT_TRUE(Recorder::messages(h, {WM_INITMENUPOPUP}).empty());
}

TEST_F(Menus, CheckMarksHotEntryAndShortcutsAreDrawn) {
  HWND h = window_with_menu();
  CheckMenuItem(GetMenu(h), 901, MF_BYCOMMAND | MF_CHECKED);
  DrawMenuBar(h);
  // The leftmost 16 pixels of an entry, where the mark is drawn, so that label text is not counted
  // as a mark.
  auto check_column = [](RECT r) { return RECT{r.left, r.top, r.left + 16, r.bottom}; };
  Script script({[&] {
                   EXPECT_GT(count_pixels(check_column(entry(h, 2, 0)), COLOR_HIGHLIGHTTEXT), 10)
                       << "901 is checked, and hot: the keyboard dropped the menu";
                   EXPECT_EQ(count_pixels(check_column(entry(h, 2, 1)), COLOR_MENUTEXT), 0) << "904 is not";
                   // Checked while the drop-down shows: it is redrawn.
                   CheckMenuItem(GetMenu(h), 904, MF_BYCOMMAND | MF_CHECKED);
                   // This step queues no input, so a message to the thread gives the loop
                   // something to fetch. Paints come after posted messages but before the next
                   // wait, so the second step sees the new mark.
                   PostMessageA(nullptr, WM_NULL, 0, 0);  // let the redraw happen
                 },
                 [&] {
                   RECT hot = entry(h, 2, 0), next = entry(h, 2, 1);
                   EXPECT_GT(count_pixels(check_column(next), COLOR_MENUTEXT), 10) << "904 now";
                   EXPECT_EQ(screen_pixel(hot.left + 1, hot.top + 1), GetSysColor(COLOR_HIGHLIGHT));
                   EXPECT_GT(count_pixels(check_column(hot), COLOR_HIGHLIGHTTEXT), 10) << "the hot entry's mark";
                   EXPECT_EQ(screen_pixel(next.left + 1, next.top + 1), GetSysColor(COLOR_MENU));
                   // The text after the tab is aligned to the right: "F12" lies in the last 40
                   // pixels, and the 20 before them must be empty, which shows that it does not
                   // simply follow the label.
                   RECT shortcut{hot.right - 40, hot.top, hot.right, hot.bottom};
                   EXPECT_GT(count_pixels(shortcut, COLOR_HIGHLIGHTTEXT), 5) << "F12 at the right";
                   RECT gap{hot.right - 60, hot.top, hot.right - 40, hot.bottom};
                   EXPECT_EQ(count_pixels(gap, COLOR_HIGHLIGHTTEXT), 0) << "between label and shortcut";
                   RECT separator = entry(h, 2, 2);
                   EXPECT_GT(count_pixels(separator, COLOR_BTNSHADOW), 20) << "the separator's line";
                   play({{VK_ESCAPE}, {VK_ESCAPE}});
                 }});
  t::press('A', t::alt);
  t::run_until_idle();
  EXPECT_EQ(script.played(), 2u);
}

TEST_F(Menus, DropDownStaysOnTheScreen) {
  // The bar lies 30 pixels above the desktop's bottom, its second item 180 pixels left
  // of the right edge.
  HWND h = window_with_menu("XR", 850, 700);
  Script script({[&] {
    // Both rectangles are in screen coordinates and can be compared directly.
    RECT r = dropdown_rect(), title = bar_item(h, 1);
    EXPECT_EQ(r.bottom, title.top) << "no room below: it opens upwards";
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN)) << "pushed left";
    // Confirms that the drop-down really had to move; otherwise its left edge would equal the
    // title's.
    EXPECT_LT(r.left, title.left);
    play({{VK_ESCAPE}, {VK_ESCAPE}});
  }});
  t::press('B', t::alt);
  t::run_until_idle();
  EXPECT_EQ(script.played(), 1u);
}

TEST_F(Menus, LoopEndsWhenTheOwnerGoes) {
  HWND h = window_with_menu();
  Script script({[&] {
    DestroyWindow(h);
    // With the window gone no further input is coming. The message gets the loop past its wait, so
    // that it can notice the loss and end.
    PostMessageA(nullptr, WM_NULL, 0, 0);
  }});
  t::press('B', t::alt);
  t::run_until_idle();
  // A single step played means that the loop did not wait for input again after its owner was
  // destroyed.
  EXPECT_EQ(script.played(), 1u);
  EXPECT_EQ(t::modal_window(), nullptr);
  EXPECT_FALSE(IsWindow(h));
}

TEST_F(Menus, PressWithoutABarItemOpensNothing) {
  HWND h = window_with_menu();
  // The window's corner at (10, 10) plus the offset (480, 30), the point that other tests find in
  // the menu colour with no item on it.
  t::click_screen(POINT{10 + 480, 10 + 30});  // the bar, right of its items
  t::run_until_idle();
  // Not even the loop may start: a press on the empty part of the bar must not take the capture or
  // wait for keys.
  EXPECT_TRUE(Recorder::messages(h, {WM_ENTERMENULOOP}).empty());
  EXPECT_EQ(t::modal_window(), nullptr);
}

}  // namespace
