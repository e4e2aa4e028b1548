// List box speed in the message list's shape: 10,000 owner-drawn items sorted through the
// parent's WM_COMPAREITEM, and a full repaint of a 700 x 400 window that shows them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "platform/win32.h"

namespace {

// The list box stores only the address of an Entry as item data; comparing and drawing read the
// record through it.
struct Entry {
  char path[40];
  char subject[48];
  char from[32];
  int size;
};

// The fixed seed gives the same pseudo-random paths on every run, so each run sorts the same
// sequence. For i = 0 the seed wraps modulo 2^32 to 131874305; shifted right by 4 it is 8242144,
// giving "mail/priv/08242144".
std::vector<Entry> make_entries(int count) {
  std::vector<Entry> entries(static_cast<size_t>(count));
  unsigned seed = 2024;
  for (int i = 0; i < count; ++i) {
    seed = seed * 1103515245u + 12345u;
    Entry& e = entries[static_cast<size_t>(i)];
    std::snprintf(e.path, sizeof e.path, "mail/priv/%08u", (seed >> 4) % 100000000u);
    std::snprintf(e.subject, sizeof e.subject, "Relaisbetrieb ab %d Uhr, Nachricht %d", i % 24, i);
    std::snprintf(e.from, sizeof e.from, "DL%dABC", i % 10);
    e.size = 500 + i;
  }
  return entries;
}

void draw_entry(const DRAWITEMSTRUCT& d) {
  const auto* e = reinterpret_cast<const Entry*>(d.itemData);
  // An owner-drawn list box can ask for drawing without an item behind it, for example to show the
  // focus while it is empty; the item data is then zero.
  if (!e) return;
  HDC dc = d.hDC;
  SetBkMode(dc, TRANSPARENT);
  // One percent of the item width, rounded down. The columns take 8, 50, 30 and 10 units: at a
  // width of 660, u is 6 and they end at x = 49, 349, 529 and 589.
  int u = d.rcItem.right / 100;
  // The highlight follows the focus, not the selection. Both branches fill the whole item, because
  // the text is drawn transparently and would otherwise land on the old pixels.
  if (d.itemState & ODS_FOCUS) {
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    FillRect(dc, &d.rcItem, GetSysColorBrush(COLOR_HIGHLIGHT));
  } else {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    FillRect(dc, &d.rcItem, GetSysColorBrush(COLOR_WINDOW));
  }
  std::string number = std::to_string(d.itemID + 1), size = std::to_string(e->size);
  RECT r{1, d.rcItem.top + 1, 8 * u + 1, d.rcItem.bottom};
  DrawTextA(dc, number.c_str(), -1, &r, DT_LEFT);
  // Each column starts where the one before it ended, so these steps depend on their order.
  r.left = r.right, r.right += 50 * u;
  DrawTextA(dc, e->subject, -1, &r, DT_LEFT);
  r.left = r.right, r.right += 30 * u;
  DrawTextA(dc, e->from, -1, &r, DT_LEFT);
  r.left = r.right, r.right += 10 * u;
  DrawTextA(dc, size.c_str(), -1, &r, DT_RIGHT);
}

LRESULT CALLBACK parent_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMPAREITEM: {
      const auto* c = reinterpret_cast<const COMPAREITEMSTRUCT*>(lp);
      // The sign of the result sets the order in the list, here ascending by path. LBS_SORT
      // without LBS_HASSTRINGS makes the list box ask its parent this way while it looks for an
      // insert position.
      return lstrcmpA(reinterpret_cast<const Entry*>(c->itemData1)->path,
                      reinterpret_cast<const Entry*>(c->itemData2)->path);
    }
    case WM_DRAWITEM: draw_entry(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp)); return TRUE;
    default: return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

// A 700 x 400 main window with the message list box in it, on the headless display.
struct MessageWindow {
  MessageWindow() {
    // The final 0 keeps a value of XR_DISPLAY that is already set in the environment.
    setenv("XR_DISPLAY", "headless", 0);
    platform::testing::reset_window_system();
    WNDCLASSA wc{};
    wc.lpfnWndProc = parent_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "BenchMain";
    RegisterClassA(&wc);
    main = CreateWindowExA(0, "BenchMain", "Depeschenhaus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 700, 400,
                           nullptr, nullptr, wc.hInstance, nullptr);
    list = CreateWindowExA(0, "ListBox", "",
                           WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT |
                               LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT,
                           0, 50, 684, 300, main, nullptr, wc.hInstance, nullptr);
    SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_VAR_FONT)), FALSE);
    SendMessageA(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(15, 0));
    // Works off the messages left by creating the windows, so they don't fall into the first
    // measured iteration.
    platform::testing::run_until_idle();
  }
  ~MessageWindow() { platform::testing::reset_window_system(); }

  // Passes addresses into the vector, not copies: the vector must neither be resized nor destroyed
  // while the list still compares or draws its items.
  void fill(const std::vector<Entry>& entries) const {
    for (const Entry& e : entries) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&e));
  }

  HWND main = nullptr;
  HWND list = nullptr;
};

void InsertTenThousandSortedOwnerDrawnItems(benchmark::State& state) {
  MessageWindow w;
  std::vector<Entry> entries = make_entries(10000);
  for (auto _ : state) {
    // Emptying the list is not timed, but it is needed: otherwise each iteration would insert into
    // a list already 10,000 items longer.
    state.PauseTiming();
    SendMessageA(w.list, LB_RESETCONTENT, 0, 0);
    state.ResumeTiming();
    w.fill(entries);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(entries.size()));
}
BENCHMARK(InsertTenThousandSortedOwnerDrawnItems)->Unit(benchmark::kMillisecond);

void RepaintOf700x400WindowWithTheList(benchmark::State& state) {
  MessageWindow w;
  std::vector<Entry> entries = make_entries(10000);
  w.fill(entries);
  SendMessageA(w.list, LB_SETCURSEL, 5000, 0);
  // Together with the selection at index 5000, the focus brings a highlighted row into the
  // repaint, since draw_entry tests ODS_FOCUS.
  SetFocus(w.list);
  platform::testing::run_until_idle();
  for (auto _ : state) {
    // This only marks the window as needing paint; the drawing happens while run_until_idle
    // handles the messages, so both calls belong to the measured step.
    InvalidateRect(w.main, nullptr, TRUE);
    platform::testing::run_until_idle();
  }
}
BENCHMARK(RepaintOf700x400WindowWithTheList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
