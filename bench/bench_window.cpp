// Painting a whole 700 x 400 window on the headless display: the frame, an erased
// background and 28 lines of text, as an invalidation followed by UpdateWindow.
#include <benchmark/benchmark.h>

#include "platform/testing.h"
#include "platform/win32.h"

namespace {

// Times a synchronous repaint per iteration: the benchmark creates the visible window once, then
// UpdateWindow sends WM_PAINT straight to this procedure, which draws its text between BeginPaint
// and EndPaint. The window system is reset before and after the run.
LRESULT CALLBACK text_window(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_PAINT) return DefWindowProcA(hwnd, msg, wp, lp);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  static const char line[] = "Received: from db0abc by db0xyz with SMTP id 4711; Tue, 22 Dec 2026 10:00:00";
  for (int y = 0; y < 400; y += 14) TabbedTextOutA(dc, 0, y, line, sizeof line - 1, 0, nullptr, 0);
  EndPaint(hwnd, &ps);
  return 0;
}

void BM_PaintWholeWindow(benchmark::State& state) {
  platform::testing::reset_window_system();
  WNDCLASSA wc{};
  wc.lpfnWndProc = text_window;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "BenchText";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(0, "BenchText", "Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700, 400, nullptr,
                              nullptr, wc.hInstance, nullptr);
  // Handles the messages left over from creating the window, so that they stay out of the timed
  // loop.
  platform::testing::run_until_idle();
  for (auto _ : state) {
    // TRUE marks the background for erasing too; without an invalid area UpdateWindow would send
    // no WM_PAINT.
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
  }
  platform::testing::reset_window_system();
}
BENCHMARK(BM_PaintWholeWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
