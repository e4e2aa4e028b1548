// Text speed on cached glyphs: measuring and drawing an 80-character line with tabs in
// the stock font, as the viewer does for every display line.
#include <benchmark/benchmark.h>

#include <string>

#include "gdi/dc.h"

namespace {

const std::string kLine =
    "From: Funkamateur <dl1abc@db0xyz>\tSubject: Relaisbetrieb ab 18h\t\xC4nderungen 12.5.";

struct Target {
  Target() {
    surface.resize(700, 400);
    platform::gdi::DcTarget t;
    t.surface = &surface;
    t.clip = RECT{0, 0, 700, 400};
    dc = platform::gdi::create_dc(t);
    SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    int count = static_cast<int>(kLine.size());
    TabbedTextOutA(dc, 0, 0, kLine.data(), count, 0, nullptr, 0);  // fills the glyph cache
  }
  ~Target() { platform::gdi::release_dc(dc); }
  platform::Surface surface;
  HDC dc = nullptr;
};

void TabbedExtentOf80Characters(benchmark::State& state) {
  Target t;
  int count = static_cast<int>(kLine.size());
  for (auto _ : state) benchmark::DoNotOptimize(GetTabbedTextExtentA(t.dc, kLine.data(), count, 0, nullptr));
}
BENCHMARK(TabbedExtentOf80Characters);

void TabbedTextOutOf80Characters(benchmark::State& state) {
  Target t;
  int count = static_cast<int>(kLine.size());
  int y = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TabbedTextOutA(t.dc, 0, y, kLine.data(), count, 0, nullptr, 0));
    y = (y + 13) % 390;
  }
}
BENCHMARK(TabbedTextOutOf80Characters);

}  // namespace

BENCHMARK_MAIN();
