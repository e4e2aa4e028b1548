// One whole session on the demo store, headless: from CreateXR to the first moment the
// message centre waits for input (everything filled, listed, shown and painted), and
// from the close command to CreateXR's return (settings written, windows gone).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "entry/entry.h"
#include "platform/testing.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void put(Str255& field, const std::string& text) { field = Str255(text); }

void BM_SessionOnTheDemoStore(benchmark::State& state) {
  fs::path work = fs::temp_directory_path() / "xr-bench-startup";
  double open_ms = 0, close_ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Every iteration starts from an untouched copy of the demo store, because a session writes
    // its settings there. The old copy must go first, as fs::copy reports an error for files that
    // already exist.
    fs::remove_all(work);
    fs::copy(fs::path(XR_SOURCE_DIR) / "demo", work, fs::copy_options::recursive);
    platform::testing::reset_window_system();
    StartLibrary(GetModuleHandleA(nullptr));
    HostRecord host{};
    std::string base = work.string() + "/";
    put(host.baseDirectory, base);
    put(host.mailSettingsFile, base + "mail.ini");
    put(host.settingsFile, base + "xr.ini");
    put(host.textFile, base + "texts.ini");
    host.fontHeight = 13;
    host.hostInstance = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr)));
    state.ResumeTiming();
    // A default-constructed closing means that the close command has not been posted yet.
    Clock::time_point start = Clock::now(), closing{};
    platform::testing::set_wait_hook([&] {
      // The session may wait more than once. Only the first wait ends the opening time and posts
      // the command; later ones must not restart the closing time.
      if (closing == Clock::time_point{}) {
        open_ms += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        closing = Clock::now();
        // Posted rather than sent, so the hook returns first and the session takes the command
        // from its own queue.
        PostMessageA(HostWindowHandle(host.mainWindow), WM_SYSCOMMAND, SC_CLOSE, 0);
      }
    });
    RunSession(&host);
    close_ms += std::chrono::duration<double, std::milli>(Clock::now() - closing).count();
    state.PauseTiming();
    // The hook refers to local variables of this iteration, so it is removed before they go out of
    // scope.
    platform::testing::set_wait_hook(nullptr);
    StopLibrary(GetModuleHandleA(nullptr));
    state.ResumeTiming();
  }
  // The sums cover all iterations; dividing gives the mean per session.
  state.counters["open_ms"] = open_ms / static_cast<double>(state.iterations());
  state.counters["close_ms"] = close_ms / static_cast<double>(state.iterations());
  fs::remove_all(work);
}
BENCHMARK(BM_SessionOnTheDemoStore)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
