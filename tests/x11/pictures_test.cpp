// Surfaces on the screen: what the server shows of a window (xwd) is its surface without
// the frame and caption, after the first paint, after a change, and after another client
// uncovered it - the last without any window procedure running.
#include <string>

#include "support/fixtures.h"

#include "x11_harness.h"

namespace xrtest::x11 {
namespace {

int g_paints = 0;
COLORREF g_accent = RGB(200, 30, 30);

// Four bands of colour and a line of text.
LRESULT CALLBACK painter(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_PAINT) return DefWindowProcA(hwnd, msg, wp, lp);
  ++g_paints;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT c;
  GetClientRect(hwnd, &c);
  const COLORREF colours[4] = {RGB(255, 255, 255), g_accent, RGB(20, 160, 40), RGB(10, 20, 200)};
  for (int i = 0; i < 4; ++i) {
    RECT band{c.left, c.top + (c.bottom - c.top) * i / 4, c.right, c.top + (c.bottom - c.top) * (i + 1) / 4};
    HBRUSH b = CreateSolidBrush(colours[i]);
    FillRect(dc, &band, b);
    DeleteObject(b);
  }
  SetBkMode(dc, TRANSPARENT);
  TextOutA(dc, 8, 4, "Depeschen \xE4\xF6\xFC", 13);
  EndPaint(hwnd, &ps);
  return 0;
}

class Pictures : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    g_paints = 0;
    g_accent = RGB(200, 30, 30);
    WNDCLASSA wc{};
    wc.lpfnWndProc = painter;
    wc.hInstance = instance();
    wc.lpszClassName = "Painter";
    ASSERT_TRUE(RegisterClassA(&wc));
    h_ = CreateWindowExA(0, "Painter", "picture", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 70, 330, 250, nullptr,
                         nullptr, instance(), nullptr);
    id_ = find_window("picture");
    ASSERT_NE(id_, 0u);
    ASSERT_TRUE(pump_until([&] { return window_info(id_).viewable && g_paints > 0; }));
    pump_for(30);
  }

  // Pixels where the server's picture differs from the surface, with the first one.
  int mismatches(const Picture& p, std::string* first) {
    RECT w, c;
    GetWindowRect(h_, &w);
    GetClientRect(h_, &c);
    POINT o{0, 0};
    ClientToScreen(h_, &o);
    int dx = o.x - w.left, dy = o.y - w.top;  // where the X window starts in the surface
    int bad = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        COLORREF want = platform::testing::window_pixel(h_, x + dx, y + dy);
        uint32_t rgb = (GetRValue(want) << 16) | (GetGValue(want) << 8) | GetBValue(want);
        if (p.at(x, y) == rgb) continue;
        if (!bad++ && first) *first = std::to_string(x) + "," + std::to_string(y);
      }
    return bad;
  }

  int shot_mismatches(std::string* first) {
    Picture p;
    if (!screenshot(id_, &p)) return -1;
    RECT c;
    GetClientRect(h_, &c);
    EXPECT_EQ(p.width, c.right);
    EXPECT_EQ(p.height, c.bottom);
    return mismatches(p, first);
  }

  HWND h_ = nullptr;
  unsigned long id_ = 0;
};

TEST_F(Pictures, TheWindowShowsItsSurface) {
  std::string first;
  EXPECT_EQ(shot_mismatches(&first), 0) << "first at " << first;
  EXPECT_EQ(platform::testing::client_pixel(h_, 5, 100), RGB(200, 30, 30)) << "the picture is the pattern";
}

TEST_F(Pictures, ChangesReachTheScreen) {
  g_accent = RGB(240, 200, 0);
  InvalidateRect(h_, nullptr, FALSE);
  pump_for(50);
  std::string first;
  EXPECT_EQ(shot_mismatches(&first), 0) << "first at " << first;
  EXPECT_EQ(platform::testing::client_pixel(h_, 5, 100), RGB(240, 200, 0));
}

TEST_F(Pictures, AnUncoveredPartIsShownAgainWithoutPainting) {
  ForeignWindow cover(120, 120, 200, 120);
  ASSERT_NE(cover.id(), 0u);
  pump_for(50);
  int paints = g_paints;
  cover.close();
  std::string first;
  ASSERT_GT(shot_mismatches(&first), 0) << "the other client's picture is left until we act";
  pump_for(100);
  EXPECT_EQ(shot_mismatches(&first), 0) << "first at " << first;
  EXPECT_EQ(g_paints, paints) << "the surface was shown as it is";
}

TEST_F(Pictures, AResizedWindowShowsAllOfItsNewSurface) {
  ASSERT_EQ(run("xdotool windowsize " + hex(id_) + " 500 360").status, 0);
  ASSERT_TRUE(pump_until([&] {
    RECT c;
    GetClientRect(h_, &c);
    return c.right == 500 && c.bottom == 360;
  }));
  pump_for(50);
  std::string first;
  EXPECT_EQ(shot_mismatches(&first), 0) << "first at " << first;
}

// Pixels travel through a shared segment exactly when the server offers MIT-SHM (this
// suite also runs against a server without it).
TEST_F(Pictures, SharedMemoryIsUsedWhereTheServerOffersIt) {
  bool offered = run("xdpyinfo -queryExtensions | grep -q MIT-SHM").status == 0;
  bool attached = read_file("/proc/self/maps").find("SYSV") != std::string::npos;
  EXPECT_EQ(attached, offered);
  std::string first;
  EXPECT_EQ(shot_mismatches(&first), 0) << "first at " << first;
}

}  // namespace
}  // namespace xrtest::x11
