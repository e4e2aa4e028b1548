// The "ListBox" control on the real window system: sorting through the owner's
// comparison, the owner told of every removed item, notifications only from the user,
// keys and mouse, owner drawing and its pixels, scrolling, and the error answers.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/window_fixture.h"

namespace t = platform::testing;

namespace {

// ---- the owner: a parent window that compares, draws and records what its list tells it

struct Command {
  WORD id;
  WORD code;
  HWND from;
  bool operator==(const Command&) const = default;
};

struct Deleted {
  UINT id;
  ULONG_PTR data;
  bool operator==(const Deleted&) const = default;
};

struct Owner {
  // A three-way comparison, since subtracting unsigned values could not give a negative answer.
  std::function<int(ULONG_PTR, ULONG_PTR)> compare = [](ULONG_PTR a, ULONG_PTR b) {
    return a < b ? -1 : a > b ? 1 : 0;
  };
  int compares = 0;
  bool compare_records_agree = true;  // itemData2 is the list's data at itemID2, and so on
  // The message structures are copied, as the pointers in lParam are good only while the message
  // is being handled.
  std::vector<DELETEITEMSTRUCT> deletes;
  // Like compare_records_agree, this starts true and can only turn false, so one bad message
  // anywhere in a test is still seen at its end. It also stays true when no message came.
  bool deleted_while_list_alive = true;
  std::vector<DRAWITEMSTRUCT> draws;
  bool fill_items = false;            // fill each item with the colour in its data
  std::vector<MEASUREITEMSTRUCT> measures;
  UINT measure_answer = 0;
  std::vector<Command> commands;
};

Owner& owner() {
  // The window procedure gets no pointer to the running test, so both sides reach the records
  // through this one object. fresh() resets it.
  static Owner o;
  return o;
}

void on_compare(const COMPAREITEMSTRUCT& c) {
  ++owner().compares;
  // This sends a message back to the list while it is still placing the new item, so the list must
  // answer with its old items at their old indices during the search.
  auto data2 = static_cast<ULONG_PTR>(SendMessageA(c.hwndItem, LB_GETITEMDATA, c.itemID2, 0));
  // The new item has no index yet and comes as itemID1 = -1; itemID2 names an item that is already
  // in the list.
  if (c.CtlType != ODT_LISTBOX || c.itemID1 != static_cast<UINT>(-1) || data2 != c.itemData2 ||
      GetDlgCtrlID(c.hwndItem) != static_cast<int>(c.CtlID))
    owner().compare_records_agree = false;
}

LRESULT CALLBACK owner_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMPAREITEM: {
      auto* c = reinterpret_cast<COMPAREITEMSTRUCT*>(lp);
      on_compare(*c);
      return owner().compare(c->itemData1, c->itemData2);
    }
    case WM_DELETEITEM: {
      auto* d = reinterpret_cast<DELETEITEMSTRUCT*>(lp);
      owner().deletes.push_back(*d);
      // The handle is tested during the message itself, because after DestroyWindow returns it
      // would be invalid in every case.
      if (!IsWindow(d->hwndItem)) owner().deleted_while_list_alive = false;
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      owner().draws.push_back(*d);
      if (owner().fill_items) {
        // The item's data is taken as a colour, so fill_items only makes sense for lists filled
        // with COLORREF values. The brush is created for each draw and deleted again to keep GDI
        // objects from piling up.
        HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(d->itemData));
        FillRect(d->hDC, &d->rcItem, b);
        DeleteObject(b);
      }
      return TRUE;
    }
    case WM_MEASUREITEM: {
      auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      owner().measures.push_back(*m);
      // With measure_answer at 0 the structure is left untouched, so the height the list proposed
      // stands.
      if (owner().measure_answer) m->itemHeight = owner().measure_answer;
      return TRUE;
    }
    case WM_COMMAND:
      // WM_COMMAND carries the control's id in the low word of wParam, the notification code in
      // the high word and the control's window in lParam.
      owner().commands.push_back(Command{LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp)});
      return 0;
    default: return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

constexpr int kId = 7;
constexpr int kRow = 16;  // the system font's cell height, the rows of a new list
// Without LBS_HASSTRINGS the items are bare pointer-sized values, and LBS_SORT makes the list ask
// the parent through WM_COMPAREITEM. LBS_NOINTEGRALHEIGHT keeps the window at exactly the height
// asked for, which the pixel and row arithmetic of the tests counts on.
constexpr DWORD kOwnerDrawn = LBS_OWNERDRAWFIXED | LBS_SORT | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
constexpr DWORD kStrings = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;

class ListBox : public xrtest::WindowTest {
 protected:
  void SetUp() override { fresh(); }

  // A clean window system with the owner window, for each row of a table.
  void fresh() {
    // The order matters: the records are cleared after the base set-up, dropping whatever was
    // recorded until then, and before the new parent exists. A test must therefore set its
    // compare, measure_answer or fill_items after calling fresh().
    xrtest::WindowTest::SetUp();
    owner() = Owner{};
    WNDCLASSA wc{};
    wc.lpfnWndProc = owner_proc;
    wc.hInstance = instance();
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "ListOwner";
    RegisterClassA(&wc);
    parent = CreateWindowExA(0, "ListOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                             instance(), nullptr);
  }

  // For a child window the menu argument holds the control id, which the list reports back as
  // CtlID and in WM_COMMAND. The default height shows four rows, 4 * 16 = 64 pixels, and many
  // expected top indices follow from that.
  HWND make(DWORD style, int height = 4 * kRow, int width = 200) {
    return CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | style, 10, 10, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(kId)), instance(), nullptr);
  }

  static LRESULT add(HWND list, const char* text) {
    return SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  // For lists without strings, lParam itself becomes the item. A pointer passed this way must stay
  // valid for as long as the owner's comparison reads through it.
  static LRESULT add_data(HWND list, ULONG_PTR data) {
    return SendMessageA(list, LB_ADDSTRING, 0, static_cast<LPARAM>(data));
  }
  // With nothing selected this is LB_ERR, which is -1.
  static int selection(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0)); }
  static int top_index(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0)); }

  static std::string text(HWND list, int index) {
    // LB_GETTEXT takes no buffer size, so texts must stay below 256 characters. The zeroed buffer
    // makes a failed call read as an empty string.
    char buffer[256] = {};
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
    return buffer;
  }

  static std::vector<WORD> codes() {
    std::vector<WORD> out;
    for (const Command& c : owner().commands) out.push_back(c.code);
    return out;
  }

  // The middle of a row in client coordinates, counted from the top of the window and not from the
  // first item: row 2 gives y = 2 * 16 + 8 = 40.
  static POINT row_point(int row) { return POINT{20, row * kRow + kRow / 2}; }

  HWND parent = nullptr;
};

// ---- sorting

// The owner orders paths by the part before '#', so items with the same key are equal.
int by_key(ULONG_PTR a, ULONG_PTR b) {
  // Without a '#' find returns npos and substr takes the whole string, so "a" is its own key while
  // "b#1" and "b#2" both become "b".
  std::string x = reinterpret_cast<const char*>(a), y = reinterpret_cast<const char*>(b);
  return lstrcmpA(x.substr(0, x.find('#')).c_str(), y.substr(0, y.find('#')).c_str());
}

TEST_F(ListBox, SortsThroughTheOwnersComparison) {
  struct Row {
    const char* name;
    std::vector<std::string> inserted;
    std::vector<std::string> expected;
  };
  const Row rows[] = {
      {"file names compare as text", {"m/9", "m/10", "m/00000010", "m/00000009"},
       {"m/00000009", "m/00000010", "m/10", "m/9"}},
      {"equal items go after the ones already there", {"b#1", "a", "b#2", "c", "b#3"},
       {"a", "b#1", "b#2", "b#3", "c"}},
      {"a reversed run", {"e", "d", "c", "b", "a"}, {"a", "b", "c", "d", "e"}},
  };
  for (const Row& row : rows) {
    fresh();
    // The comparison has to be in place before the first items go in, since each insertion is
    // sorted at once. The items are pointers into row.inserted, which outlives the loop that reads
    // them back.
    owner().compare = by_key;
    HWND list = make(kOwnerDrawn);
    for (const std::string& s : row.inserted) {
      LRESULT at = add_data(list, reinterpret_cast<ULONG_PTR>(s.c_str()));
      ASSERT_GE(at, 0) << row.name;
      EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(at), 0),
                reinterpret_cast<LRESULT>(s.c_str()))
          << row.name << ": the answer is the new item's index";
    }
    std::vector<std::string> order;
    for (int i = 0; i < static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); ++i)
      order.push_back(reinterpret_cast<const char*>(SendMessageA(list, LB_GETITEMDATA, i, 0)));
    EXPECT_EQ(order, row.expected) << row.name;
    EXPECT_TRUE(owner().compare_records_agree) << row.name;
  }
}

TEST_F(ListBox, SortedInsertionAsksLogarithmicallyManyComparisons) {
  HWND list = make(kOwnerDrawn);
  unsigned seed = 12345;
  for (int n = 0; n < 1500; ++n) {
    // A fixed seed makes every run insert the same values. The shift drops the low bits, which
    // repeat quickly in such a generator, and the + 1 keeps the data from being zero.
    seed = seed * 1103515245u + 12345u;
    owner().compares = 0;
    add_data(list, (seed >> 8) % 100000 + 1);
    // The look at the last item, then a binary search of the others.
    int allowed = n == 0 ? 0 : n == 1 ? 1 : static_cast<int>(std::floor(std::log2(n - 1))) + 2;
    ASSERT_LE(owner().compares, allowed) << "insertion into " << n << " items";
  }
  // Neighbours may be equal, as 1500 draws from 100000 values can repeat; only a falling pair is
  // an error.
  for (int i = 1; i < 1500; ++i)
    ASSERT_LE(SendMessageA(list, LB_GETITEMDATA, i - 1, 0), SendMessageA(list, LB_GETITEMDATA, i, 0)) << i;
}

// A folder listed in order fills the list with one question an item; equal items still
// go after the ones already there.
TEST_F(ListBox, ItemsInsertedInOrderAskOneComparisonEach) {
  HWND list = make(kOwnerDrawn);
  for (ULONG_PTR value : {1, 2, 2, 3, 5, 8, 8, 13}) {
    owner().compares = 0;
    LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    // The answer equals the old count, so the item went to the end. For the second 2 and the
    // second 8 this also shows that an equal item is placed after its twin.
    EXPECT_EQ(add_data(list, value), count) << value;
    EXPECT_EQ(owner().compares, count == 0 ? 0 : 1) << value;
  }
}

TEST_F(ListBox, StringListsSortWithoutRegardToCaseAndAskNoOwner) {
  HWND list = make(kStrings | LBS_SORT);
  // Items that differ only in case are equal and so keep the order of insertion: "Alpha" before
  // "alpha", but "beta" before "BETA". The last two strings start with 0xC4 and 0xE4, an upper and
  // lower case pair in Windows code page 1252.
  for (const char* s : {"beta", "Alpha", "alpha", "Gamma", "BETA", "\xC4pfel", "\xE4pfel"}) add(list, s);
  std::vector<std::string> order;
  for (int i = 0; i < 7; ++i) order.push_back(text(list, i));
  std::vector<std::string> expected{"Alpha", "alpha", "beta", "BETA", "Gamma", "\xC4pfel", "\xE4pfel"};
  EXPECT_EQ(order, expected);
  // Only lists without strings send WM_COMPAREITEM; here the list compares the texts itself.
  EXPECT_EQ(owner().compares, 0);
}

TEST_F(ListBox, UnsortedListsKeepTheirOrderAndInsertWhereTold) {
  HWND list = make(kStrings);
  add(list, "c");
  add(list, "a");
  EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("b")), 1);
  // An index of -1 appends, so "z" lands at 3. Index 9 in the next line lies beyond the four items
  // and is refused without inserting anything.
  EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("z")), 3);
  EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), LB_ERR);
  std::vector<std::string> order{text(list, 0), text(list, 1), text(list, 2), text(list, 3)};
  EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a", "z"}));
}

// ---- removal

TEST_F(ListBox, OwnerHearsOfEveryRemovedItemWithData) {
  struct Row {
    const char* name;
    // Each action checks its own answer: LB_DELETESTRING returns the number of items left, so
    // removing one of three gives 2.
    std::function<void(HWND)> remove;
    std::vector<Deleted> expected;
  };
  const Row rows[] = {
      {"delete an item with data", [](HWND l) { EXPECT_EQ(SendMessageA(l, LB_DELETESTRING, 2, 0), 2); },
       {{2, 33}}},
      {"delete an item without data", [](HWND l) { EXPECT_EQ(SendMessageA(l, LB_DELETESTRING, 1, 0), 2); }, {}},
      {"reset", [](HWND l) { EXPECT_EQ(SendMessageA(l, LB_RESETCONTENT, 0, 0), LB_OKAY); },
       {{0, 11}, {2, 33}}},
      {"destroy", [](HWND l) { DestroyWindow(l); }, {{0, 11}, {2, 33}}},
  };
  for (const Row& row : rows) {
    fresh();
    HWND list = make(kStrings);
    for (const char* s : {"a", "b", "c"}) add(list, s);
    // Items 0 and 2 get data and item 1 keeps zero, for which no WM_DELETEITEM is sent. This is
    // why deleting item 1 expects an empty record and a reset reports two items, not three.
    SendMessageA(list, LB_SETITEMDATA, 0, 11);
    SendMessageA(list, LB_SETITEMDATA, 2, 33);
    row.remove(list);
    std::vector<Deleted> seen;
    for (const DELETEITEMSTRUCT& d : owner().deletes) {
      seen.push_back(Deleted{d.itemID, d.itemData});
      EXPECT_EQ(d.CtlType, static_cast<UINT>(ODT_LISTBOX)) << row.name;
      EXPECT_EQ(d.CtlID, static_cast<UINT>(kId)) << row.name;
      EXPECT_EQ(d.hwndItem, list) << row.name;
    }
    // The comparison covers the order too: on reset and destruction the items are reported from
    // the lowest index up, each with the index it had before the removal began.
    EXPECT_EQ(seen, row.expected) << row.name;
    EXPECT_TRUE(owner().deleted_while_list_alive) << row.name;
  }
}

TEST_F(ListBox, OwnerDrawnItemsAreTheirDataAndAreDeletedWithIt) {
  HWND list = make(kOwnerDrawn & ~LBS_SORT);
  for (ULONG_PTR d : {0x1111u, 0x2222u, 0x3333u}) add_data(list, d);
  ULONG_PTR got = 0;
  // For a list without strings LB_GETTEXT copies the item's data and answers its size, so the
  // target must be as wide as ULONG_PTR.
  EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(&got)), static_cast<LRESULT>(sizeof got));
  EXPECT_EQ(got, 0x2222u);
  EXPECT_EQ(SendMessageA(list, LB_FINDSTRING, static_cast<WPARAM>(-1), 0x3333), 2) << "unsorted: the data itself";
  SendMessageA(list, LB_SETCURSEL, 1, 0);
  EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 1, 0), 2);
  EXPECT_EQ(selection(list), LB_ERR) << "the selected item went";
  ASSERT_EQ(owner().deletes.size(), 1u);
  EXPECT_EQ(owner().deletes[0].itemData, 0x2222u);
}

// ---- notifications

TEST_F(ListBox, SelectionChangesNotifyOnlyWhenTheUserMakesThem) {
  HWND list = make(kStrings);
  for (const char* s : {"a", "b", "c", "d", "e"}) add(list, s);
  // These calls move or clear the selection in several ways: set directly, found by text, shifted
  // by inserting and deleting above it, and removed with -1. None of them comes from the user.
  SendMessageA(list, LB_SETCURSEL, 2, 0);
  SendMessageA(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("d"));
  SendMessageA(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("0"));
  SendMessageA(list, LB_DELETESTRING, 0, 0);
  SendMessageA(list, LB_SETTOPINDEX, 1, 0);
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  // Draining the queue first makes sure that a notification sent late would be caught as well.
  t::run_until_idle();
  EXPECT_TRUE(owner().commands.empty()) << "no notification from messages";

  SetFocus(list);
  // The selection was cleared above, so the key selects item 0 and exactly one change is reported.
  t::press(VK_DOWN);
  t::run_until_idle();
  EXPECT_EQ(owner().commands, (std::vector<Command>{{kId, LBN_SELCHANGE, list}}));
  t::click(list, row_point(2));
  t::click(parent, POINT{300, 200});  // so that the next click is no double click
  t::click(list, row_point(2));
  t::run_until_idle();
  // One code is from the key and one from the first click, which moved the selection from 0 to 2.
  EXPECT_EQ(codes(), (std::vector<WORD>{LBN_SELCHANGE, LBN_SELCHANGE})) << "the second click changed nothing";
  EXPECT_EQ(selection(list), 2);
}

TEST_F(ListBox, WithoutNotifyTheParentHearsNothing) {
  // The style lacks LBS_NOTIFY. Keys and clicks still move the selection, but neither the change
  // nor the double click is reported.
  HWND list = make(LBS_NOINTEGRALHEIGHT);
  for (const char* s : {"a", "b"}) add(list, s);
  SetFocus(list);
  t::press(VK_DOWN);
  t::double_click(list, row_point(1));
  t::run_until_idle();
  EXPECT_EQ(selection(list), 1);
  EXPECT_TRUE(owner().commands.empty());
}

// ---- keyboard

TEST_F(ListBox, KeysMoveTheSelectionAndStopAtBothEnds) {
  struct Row {
    int from;
    UINT key;
    int to;
    int top;  // four rows show
  };
  // A page is four rows: VK_NEXT from 0 goes to 4, and from 8 it stops at 9. The list scrolls no
  // further than needed, so selecting 4 from a top of 0 gives rows 1 to 4. With nothing selected,
  // both up and down choose item 0.
  const Row rows[] = {
      {-1, VK_DOWN, 0, 0}, {-1, VK_UP, 0, 0},    {-1, VK_END, 9, 6},   {0, VK_UP, 0, 0},
      {9, VK_DOWN, 9, 6},  {3, VK_DOWN, 4, 1},   {0, VK_NEXT, 4, 1},   {8, VK_NEXT, 9, 6},
      {9, VK_PRIOR, 5, 5}, {2, VK_PRIOR, 0, 0},  {5, VK_HOME, 0, 0},   {2, VK_END, 9, 6},
      {9, VK_END, 9, 6},   {0, VK_HOME, 0, 0},   {4, VK_RIGHT, 5, 2},  {4, VK_LEFT, 3, 1},
  };
  // Each row runs twice, once with WM_KEYDOWN sent straight to the list and once as input that
  // travels through the queue to the focus window.
  for (bool sent : {true, false}) {
    for (const Row& row : rows) {
      fresh();
      HWND list = make(kStrings);
      for (int i = 0; i < 10; ++i) add(list, std::to_string(i).c_str());
      SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(row.from), 0);
      // This puts the selected item on the last visible row: 9 gives top 6 and 5 gives top 2.
      // Items 0 to 3 fit on the first page, so the top stays 0.
      SendMessageA(list, LB_SETTOPINDEX, row.from > 3 ? static_cast<WPARAM>(row.from - 3) : 0, 0);
      SetFocus(list);
      if (sent) {
        SendMessageA(list, WM_KEYDOWN, row.key, 0);
      } else {
        t::press(row.key);
        t::run_until_idle();
      }
      std::string what = (sent ? "sent " : "pressed ") + std::to_string(row.key) + " from " + std::to_string(row.from);
      EXPECT_EQ(selection(list), row.to) << what;
      EXPECT_EQ(top_index(list), row.top) << what;
      std::vector<WORD> expected;
      // A key that cannot move the selection, such as VK_UP on item 0, must not notify either.
      if (row.to != row.from) expected.push_back(LBN_SELCHANGE);
      EXPECT_EQ(codes(), expected) << what;
    }
  }
}

TEST_F(ListBox, TypedCharacterSelectsTheNextItemStartingWithIt) {
  HWND list = make(kStrings);
  for (const char* s : {"apple", "Banana", "berry", "cherry", "blue"}) add(list, s);
  SetFocus(list);
  struct Row {
    BYTE ch;
    int selected;
  };
  // The rows build on each other. The search starts after the selected item, ignores case and
  // wraps: 'b' finds "Banana", "berry" and "blue" in turn, then "Banana" again. No item starts
  // with 'x', so the selection stays at 1.
  const Row rows[] = {{'b', 1}, {'b', 2}, {'B', 4}, {'b', 1}, {'x', 1}, {'c', 3}};
  int changes = 0;
  for (const Row& row : rows) {
    int before = selection(list);
    t::type_char(row.ch);
    t::run_until_idle();
    EXPECT_EQ(selection(list), row.selected) << row.ch;
    if (row.selected != before) ++changes;
    // The commands are never cleared here, so the count is a running total that must not grow for
    // a character without a match.
    EXPECT_EQ(static_cast<int>(owner().commands.size()), changes) << row.ch;
  }
}

// ---- mouse

TEST_F(ListBox, ClickSelectsTheRowUnderThePointerAndTakesTheFocus) {
  // Six rows of height for four items leave rows 4 and 5 empty, so the click on row 5 still falls
  // inside the window.
  HWND list = make(kStrings, 6 * kRow);
  for (const char* s : {"a", "b", "c", "d"}) add(list, s);
  t::click(list, row_point(2));
  t::run_until_idle();
  EXPECT_EQ(GetFocus(), list);
  EXPECT_EQ(selection(list), 2);
  t::click(list, row_point(5));
  t::run_until_idle();
  EXPECT_EQ(selection(list), 2) << "below the last item nothing is chosen";
  EXPECT_EQ(codes(), (std::vector<WORD>{LBN_SELCHANGE}));
}

TEST_F(ListBox, DraggingFollowsThePointerAndADoubleClickIsReported) {
  HWND list = make(kStrings, 6 * kRow);
  for (const char* s : {"a", "b", "c", "d"}) add(list, s);
  t::drag(list, row_point(0), row_point(3));
  t::run_until_idle();
  EXPECT_EQ(selection(list), 3);
  // The button press already selects row 0, and each later change belongs to a row on which the
  // pointer was reported. Row 1 was passed over and so gives no notification.
  EXPECT_EQ(codes(), (std::vector<WORD>{LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE})) << "rows 0, 2 and 3";
  // The list holds the mouse capture during a drag and must give it up on release, or other
  // windows would get no more mouse input.
  EXPECT_EQ(GetCapture(), nullptr);
  owner().commands.clear();
  t::double_click(list, row_point(1));
  t::run_until_idle();
  // The first press moves the selection from 3 to 1 and reports a change; the second press finds
  // row 1 already selected and reports only the double click.
  EXPECT_EQ(codes(), (std::vector<WORD>{LBN_SELCHANGE, LBN_DBLCLK}));
}

// ---- owner drawing

TEST_F(ListBox, MeasureItemOffersTheFontHeightAndTheAnswerIsKept) {
  struct Row {
    UINT answer;
    int height;
  };
  for (const Row row : {Row{0, kRow}, Row{23, 23}}) {
    fresh();
    // The answer must be set before the list is created, because the fixed-height style asks once,
    // at creation and before there is an item.
    owner().measure_answer = row.answer;
    HWND list = make(kOwnerDrawn);
    ASSERT_EQ(owner().measures.size(), 1u);
    EXPECT_EQ(owner().measures[0].CtlType, static_cast<UINT>(ODT_LISTBOX));
    EXPECT_EQ(owner().measures[0].CtlID, static_cast<UINT>(kId));
    EXPECT_EQ(owner().measures[0].itemHeight, static_cast<UINT>(kRow)) << "the system font's height";
    EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), row.height);
    add_data(list, 1);
    add_data(list, 2);
    RECT r{};
    EXPECT_EQ(SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)), 1);
    EXPECT_EQ(r.top, row.height);
    // With an answer of 23, item 1 spans from 23 to 46, so the height in use is the owner's and
    // not only the stored number.
    EXPECT_EQ(r.bottom, 2 * row.height);
  }
}

TEST_F(ListBox, DrawItemDescribesEachVisibleRowAndItsState) {
  // The list has room for five rows but three items, so three draws also mean that empty rows are
  // not offered to the owner. The data go in ascending and the sort leaves them in order.
  HWND list = make(kOwnerDrawn, 5 * kRow);
  for (ULONG_PTR d : {10u, 20u, 30u}) add_data(list, d);
  SendMessageA(list, LB_SETCURSEL, 1, 0);
  t::run_until_idle();
  RECT client{};
  GetClientRect(list, &client);
  // Adding the items and setting the selection happen before the queue runs, and together they
  // lead to a single paint, with one draw for each row.
  ASSERT_EQ(owner().draws.size(), 3u);
  for (UINT i = 0; i < 3; ++i) {
    const DRAWITEMSTRUCT& d = owner().draws[i];
    EXPECT_EQ(d.itemID, i);
    EXPECT_EQ(d.CtlType, static_cast<UINT>(ODT_LISTBOX));
    EXPECT_EQ(d.CtlID, static_cast<UINT>(kId));
    EXPECT_EQ(d.hwndItem, list);
    EXPECT_EQ(d.itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
    EXPECT_EQ(d.itemData, 10u * (i + 1));
    EXPECT_EQ(d.itemState, i == 1 ? static_cast<UINT>(ODS_SELECTED) : 0u) << i;
    EXPECT_EQ(d.rcItem.left, 0);
    EXPECT_EQ(d.rcItem.right, client.right);
    EXPECT_EQ(d.rcItem.top, static_cast<LONG>(i) * kRow);
    EXPECT_EQ(d.rcItem.bottom, static_cast<LONG>(i + 1) * kRow);
  }
  struct Step {
    HWND focus;
    UINT state;
  };
  for (const Step step : {Step{list, ODS_SELECTED | ODS_FOCUS}, Step{parent, ODS_SELECTED}}) {
    // The old draws are cleared before the focus moves, so what is counted is only the repaint
    // caused by this step. The second step starts with the focus on the list and takes it away.
    owner().draws.clear();
    SetFocus(step.focus);
    t::run_until_idle();
    ASSERT_EQ(owner().draws.size(), 1u) << "a focus change repaints the selected row";
    EXPECT_EQ(owner().draws[0].itemID, 1u);
    EXPECT_EQ(owner().draws[0].itemState, step.state);
  }
}

TEST_F(ListBox, OwnerDrawnPixelsShowInTheScreenshot) {
  owner().fill_items = true;
  // Sorting is off because the colours are plain numbers: RGB(1, 1, 0) is 0x000101 and would land
  // between the first two colours when it is added later.
  HWND list = make(kOwnerDrawn & ~LBS_SORT, 5 * kRow);
  const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 128, 0), RGB(0, 0, 255)};
  for (COLORREF c : colours) add_data(list, c);
  t::run_until_idle();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(t::client_pixel(list, 100, i * kRow + 8), colours[i]) << i;
  EXPECT_EQ(t::client_pixel(list, 100, 4 * kRow + 8), GetSysColor(COLOR_WINDOW)) << "below the last item";
  for (int i = 0; i < 3; ++i) add_data(list, RGB(1, 1, i));
  // There are now six items and five visible rows, so 1 is the furthest top index. Row 4 then
  // shows item 5, the last one added, which is RGB(1, 1, 2).
  SendMessageA(list, LB_SETTOPINDEX, 1, 0);
  t::run_until_idle();
  EXPECT_EQ(t::client_pixel(list, 100, 8), colours[1]) << "scrolled by one row";
  EXPECT_EQ(t::client_pixel(list, 100, 4 * kRow + 8), RGB(1, 1, 2));
}

TEST_F(ListBox, StringListsDrawTheSelectionAndTheFocus) {
  HWND list = make(kStrings);
  for (const char* s : {"a", "b", "c"}) add(list, s);
  SendMessageA(list, LB_SETCURSEL, 1, 0);
  t::run_until_idle();
  // The point at x = 150 lies to the right of the one-letter text, so it shows the row's
  // background.
  EXPECT_EQ(t::client_pixel(list, 150, kRow + 8), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(t::client_pixel(list, 150, 8), GetSysColor(COLOR_WINDOW));
  // This is the top left corner of the selected row, a pixel that the focus mark covers once the
  // list has the focus.
  EXPECT_EQ(t::client_pixel(list, 0, kRow), GetSysColor(COLOR_HIGHLIGHT)) << "no focus mark yet";
  SetFocus(list);
  t::run_until_idle();
  EXPECT_EQ(t::client_pixel(list, 0, kRow), GetSysColor(COLOR_HIGHLIGHTTEXT)) << "the focus mark's corner";
}

// ---- scrolling

TEST_F(ListBox, ScrollRangeCoversTheRowsAPageCanStartAt) {
  struct Row {
    int items;
    int max;
  };
  for (const Row row : {Row{10, 6}, Row{5, 1}, Row{4, 0}, Row{0, 0}}) {
    fresh();
    HWND list = make(kStrings | WS_VSCROLL);
    for (int i = 0; i < row.items; ++i) add(list, "x");
    // Starting at -1 makes the test fail if GetScrollRange writes nothing, since 0 is a valid
    // answer for both ends.
    int lo = -1, hi = -1;
    GetScrollRange(list, SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 0) << row.items;
    // The largest position is the last top index that still fills the page: 10 items less 4
    // visible rows give 6. With four items or fewer it is 0 and the bar goes away.
    EXPECT_EQ(hi, row.max) << row.items;
    RECT c{};
    GetClientRect(list, &c);
    EXPECT_EQ(c.right, row.max ? 200 - GetSystemMetrics(SM_CXVSCROLL) : 200) << "the bar shows only when needed";
  }
}

TEST_F(ListBox, ScrollingMovesTheTopIndexWithinTheRange) {
  HWND list = make(kStrings | WS_VSCROLL);
  for (int i = 0; i < 10; ++i) add(list, std::to_string(i).c_str());
  struct Row {
    const char* name;
    std::function<void()> act;
    int top;
  };
  // The steps share one list, and each starts where the one before ended, so their order matters.
  // A page down from 1 gives 5, and the next stops at 6 = 10 - 4. One wheel notch moves three
  // rows, from 6 to 3 and back.
  const Row rows[] = {
      {"line down", [&] { SendMessageA(list, WM_VSCROLL, SB_LINEDOWN, 0); }, 1},
      {"page down", [&] { SendMessageA(list, WM_VSCROLL, SB_PAGEDOWN, 0); }, 5},
      {"page down at the end", [&] { SendMessageA(list, WM_VSCROLL, SB_PAGEDOWN, 0); }, 6},
      {"thumb", [&] { SendMessageA(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 2), 0); }, 2},
      {"thumb beyond", [&] { SendMessageA(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 99), 0); }, 6},
      {"top", [&] { SendMessageA(list, WM_VSCROLL, SB_TOP, 0); }, 0},
      {"line up at the top", [&] { SendMessageA(list, WM_VSCROLL, SB_LINEUP, 0); }, 0},
      {"bottom", [&] { SendMessageA(list, WM_VSCROLL, SB_BOTTOM, 0); }, 6},
      {"wheel up", [&] { SendMessageA(list, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0); }, 3},
      {"wheel down", [&] { SendMessageA(list, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0); }, 6},
      {"set top beyond the range", [&] { EXPECT_EQ(SendMessageA(list, LB_SETTOPINDEX, 8, 0), LB_OKAY); }, 6},
      {"selection above the page", [&] { SendMessageA(list, LB_SETCURSEL, 1, 0); }, 1},
      {"selection below the page", [&] { SendMessageA(list, LB_SETCURSEL, 9, 0); }, 6},
  };
  for (const Row& row : rows) {
    row.act();
    EXPECT_EQ(top_index(list), row.top) << row.name;
    EXPECT_EQ(GetScrollPos(list, SB_VERT), row.top) << row.name;
  }
}

TEST_F(ListBox, TheScrollBarsArrowsScrollTheList) {
  HWND list = make(kStrings | WS_VSCROLL);
  for (int i = 0; i < 10; ++i) add(list, std::to_string(i).c_str());
  t::run_until_idle();
  RECT w{};
  GetWindowRect(list, &w);
  struct Row {
    POINT at;
    int top;
  };
  // The steps run in order. The first two points hit the arrows at the bottom and the top. The
  // third, 20 pixels above the bottom edge, is past the 16-pixel arrow and in the track below the
  // thumb, so it scrolls by a page of four rows.
  const Row rows[] = {{{w.right - 8, w.bottom - 8}, 1}, {{w.right - 8, w.top + 8}, 0}, {{w.right - 8, w.bottom - 20}, 4}};
  for (const Row& row : rows) {
    t::click_screen(row.at);
    t::run_until_idle();
    EXPECT_EQ(top_index(list), row.top) << row.at.y;
  }
  EXPECT_TRUE(owner().commands.empty()) << "scrolling is no selection change";
}

// A folder of 70,000 messages: the thumb dragged on the list's own bar reaches the last
// rows, past the 16 bits WM_VSCROLL carries.
TEST_F(ListBox, TheThumbReachesTheEndOfAListOfMoreThan65535Rows) {
  HWND list = make(kOwnerDrawn | WS_VSCROLL);
  // The values rise, so each insertion into this sorted list goes to the end after one comparison.
  // With four visible rows the largest top index is 70000 - 4 = 69996.
  for (int i = 0; i < 70000; ++i) SendMessageA(list, LB_ADDSTRING, 0, i);
  int lo = 0, largest = 0;
  GetScrollRange(list, SB_VERT, &lo, &largest);
  ASSERT_GT(largest, 65535);
  t::run_until_idle();
  RECT w{};
  GetWindowRect(list, &w);
  const LONG x = w.right - 1 - 8, trackTop = w.top + 1 + 16, trackBottom = w.bottom - 1 - 16;
  // The drags to the ends go 40 pixels past the track and must stop at the limits. The middle
  // allows an eighth either way: the thumb has only 14 pixels of travel here, so one pixel stands
  // for about 5000 rows.
  struct {
    const char* name;
    LONG toY;  // where the thumb's middle is dragged
    int low, high;
  } rows[] = {
      {"to the bottom", trackBottom + 40, largest, largest},
      {"to the middle", (trackTop + trackBottom) / 2, largest / 2 - largest / 8, largest / 2 + largest / 8},
      {"to the top", trackTop - 40, 0, 0},
  };
  for (auto& row : rows) {
    // The thumb is 16 pixels long, and the way its top edge can travel is the track less that
    // length.
    int room = (trackBottom - trackTop) - 16;
    // The thumb stands where the previous drag left it, so its place is worked out anew from the
    // top index. At 0 it is at the start of the track, and at the largest index it is a full room
    // further down. The product is widened before the division so that it cannot overflow.
    LONG thumbTop = trackTop + static_cast<LONG>(static_cast<long long>(top_index(list)) * room / largest);
    POINT grab{x, thumbTop + 8};
    t::mouse_move_screen(grab);
    // The press must land on the thumb, here at its middle; on the bare track it would scroll by a
    // page instead of starting a drag.
    t::mouse_down_screen(grab);
    t::mouse_move_screen(POINT{x, row.toY});
    t::mouse_up_screen(POINT{x, row.toY});
    t::run_until_idle();
    EXPECT_GE(top_index(list), row.low) << row.name;
    EXPECT_LE(top_index(list), row.high) << row.name;
  }
}

// ---- sizes and fonts

TEST_F(ListBox, WithoutNoIntegralHeightTheWindowShowsWholeRows) {
  struct Row {
    DWORD style;
    int height;
  };
  // Without the flag 70 pixels are cut down to four whole rows of 16, which is 64; with it all 70
  // remain.
  for (const Row row : {Row{0, 4 * kRow}, Row{LBS_NOINTEGRALHEIGHT, 70}}) {
    fresh();
    HWND list = make(row.style, 70);
    RECT c{};
    GetClientRect(list, &c);
    EXPECT_EQ(c.bottom, row.height) << row.style;
  }
}

TEST_F(ListBox, StringRowsFollowTheFontOwnerDrawnRowsKeepTheirHeight) {
  HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  struct Row {
    DWORD style;
    int height;
  };
  // The variable font's rows are 13 pixels high. The owner-drawn list takes the font but keeps the
  // 16 settled when it was created.
  for (const Row row : {Row{kStrings, 13}, Row{kOwnerDrawn, kRow}}) {
    fresh();
    HWND list = make(row.style);
    SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(SendMessageA(list, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
    EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), row.height) << row.style;
  }
  HWND list = make(kOwnerDrawn);
  EXPECT_EQ(SendMessageA(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(20, 0)), LB_OKAY);
  // The list is empty, yet index 5 gets an answer: with one shared height the index plays no part.
  EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 5, 0), 20) << "one height for every row";
  // The height has to fit in a byte, so 256 is the first value refused.
  EXPECT_EQ(SendMessageA(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(256, 0)), LB_ERR);
  // In a dialog this answer keeps the arrow keys and typed characters for the list, so that they
  // are not used for moving between controls.
  EXPECT_EQ(SendMessageA(list, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

// ---- searching and errors

TEST_F(ListBox, FindStringMatchesBeginningsAndWrapsAround) {
  HWND list = make(kStrings);
  for (const char* s : {"Mail:ab", "Mail:abc", "News: talk", "mail:priv"}) add(list, s);
  struct Row {
    int start;
    const char* text;
    LRESULT found;
  };
  // The search begins after the start index, wraps and looks at the start item last: "mail:p" from
  // 3 finds item 3 itself, and "MAIL:AB" from 1 passes 2 and 3 before it finds 0. A start beyond
  // the list, like 7, searches from the top.
  const Row rows[] = {{-1, "mail:", 0}, {0, "mail:", 1}, {1, "MAIL:AB", 0}, {2, "Mail:", 3},
                      {3, "mail:p", 3}, {-1, "x", LB_ERR}, {-1, "", LB_ERR}, {7, "News", 2}};
  for (const Row& row : rows)
    EXPECT_EQ(SendMessageA(list, LB_FINDSTRING, static_cast<WPARAM>(row.start), reinterpret_cast<LPARAM>(row.text)),
              row.found)
        << row.start << " " << row.text;
  // The exact search ignores case too but needs the whole text, so "Mail:ab" at 0 does not match
  // and 1 is found.
  EXPECT_EQ(SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("mail:ABC")), 1);
  SendMessageA(list, LB_SETCURSEL, 2, 0);
  EXPECT_EQ(SendMessageA(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("zz")), LB_ERR);
  EXPECT_EQ(selection(list), 2) << "no match leaves the selection";
  // Item 0 would match as well, but the search begins after it, so "Mail:abc" at 1 is chosen.
  EXPECT_EQ(SendMessageA(list, LB_SELECTSTRING, 0, reinterpret_cast<LPARAM>("mail:ab")), 1);
  EXPECT_EQ(selection(list), 1);
}

TEST_F(ListBox, OutOfRangeIndicesGiveLbErr) {
  HWND list = make(kStrings);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR) << "nothing selected";
  add(list, "a");
  add(list, "b");
  char buffer[16];
  RECT r;
  struct Row {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
  };
  // With two items, 2 is the first index out of range. Insertion uses 3, because inserting at 2
  // would be a valid append. LB_SETCURSEL with -1 clears the selection and still answers LB_ERR,
  // although nothing went wrong.
  const Row rows[] = {
      {LB_GETTEXT, 2, reinterpret_cast<LPARAM>(buffer)}, {LB_GETTEXTLEN, 2, 0},
      {LB_GETITEMDATA, 2, 0},                              {LB_SETITEMDATA, 5, 1},
      {LB_DELETESTRING, 2, 0},                             {LB_INSERTSTRING, 3, reinterpret_cast<LPARAM>("x")},
      {LB_SETCURSEL, 2, 0},                                {LB_SETCURSEL, static_cast<WPARAM>(-1), 0},
      {LB_SETTOPINDEX, 2, 0},                              {LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r)},
      {LB_GETSEL, 2, 0},                                   {LB_GETTEXT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(buffer)},
  };
  for (const Row& row : rows) EXPECT_EQ(SendMessageA(list, row.msg, row.wp, row.lp), LB_ERR) << std::hex << row.msg;
  // The refused calls left the contents alone: nothing was added or removed.
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(buffer)), 1);
  EXPECT_STREQ(buffer, "b");
}

// ---- subclassing, as applications do it

WNDPROC g_list_proc = nullptr;
// A plain counter that lasts for the whole run, so the test sets it to zero before it installs the
// subclass.
int g_tabs_seen = 0;

// Tab is consumed here and never reaches the list; everything else goes on to the saved procedure,
// so g_list_proc must be set before a message arrives.
LRESULT CALLBACK subclass_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_KEYDOWN && wp == VK_TAB) {
    ++g_tabs_seen;
    return 0;
  }
  return CallWindowProcA(g_list_proc, hwnd, msg, wp, lp);
}

TEST_F(ListBox, ASubclassedListBoxKeepsWorkingThroughCallWindowProc) {
  HWND list = make(kOwnerDrawn);
  SetWindowLongPtrA(list, GWLP_USERDATA, 0x5E55);
  g_tabs_seen = 0;
  // SetWindowLongPtrA returns the procedure it replaces. No message may reach the list between the
  // exchange and this assignment, since subclass_proc would then call through a pointer not yet
  // set.
  g_list_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass_proc)));
  for (ULONG_PTR d : {3u, 1u, 2u}) add_data(list, d);
  SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
  SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
  SendMessageA(list, WM_KEYDOWN, VK_TAB, 0);
  // The data 3, 1, 2 are sorted to 1, 2, 3. The first key selects index 0 and the second index 1,
  // whose data is 2; the Tab changes nothing.
  EXPECT_EQ(selection(list), 1);
  EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 1, 0), 2);
  EXPECT_EQ(GetWindowLongPtrA(list, GWLP_USERDATA), 0x5E55) << "the list box keeps its state elsewhere";
  EXPECT_EQ(g_tabs_seen, 1);
  DestroyWindow(list);
  EXPECT_EQ(owner().deletes.size(), 3u) << "destruction runs through the subclass too";
}

}  // namespace
