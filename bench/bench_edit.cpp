// Edit control speed where a user waits for each key: a character typed at the end of a
// 1 MiB multi-line text and a 1 MiB paste, each through injected keys and the whole
// control (layout, notifications, painting of a 600 x 400 window), and setting 10 MiB.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/testing.h"
#include "platform/win32.h"

namespace t = platform::testing;

namespace {

std::string text_of_size(size_t bytes) {
  std::string s;
  for (int i = 0; s.size() < bytes; ++i) s += "Zeile " + std::to_string(i) + " eines langen Textes mit W\xF6rtern\r\n";
  return s;
}

HWND edit_window() {
  t::reset_window_system();
  HWND parent = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 620, 420, nullptr, nullptr, nullptr,
                                nullptr);
  HWND e = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 10, 10,
                           600, 400, parent, nullptr, nullptr, nullptr);
  SendMessageA(e, EM_SETLIMITTEXT, 0, 0);
  SetFocus(e);
  return e;
}

void TypeAtTheEndOf1MiB(benchmark::State& state) {
  HWND e = edit_window();
  SetWindowTextA(e, text_of_size(1 << 20).c_str());
  t::press(VK_END, t::ctrl);
  t::run_until_idle();
  for (auto _ : state) {
    t::type_char('x');
    t::run_until_idle();
  }
}
BENCHMARK(TypeAtTheEndOf1MiB)->Unit(benchmark::kMillisecond);

void Paste1MiB(benchmark::State& state) {
  HWND e = edit_window();
  SetWindowTextA(e, text_of_size(1 << 20).c_str());
  t::set_clipboard_text(text_of_size(1 << 20));
  for (auto _ : state) {
    state.PauseTiming();
    SendMessageA(e, EM_SETSEL, 1 << 20, 1 << 20);
    t::run_until_idle();
    state.ResumeTiming();
    t::press('V', t::ctrl);
    t::run_until_idle();
    state.PauseTiming();
    SendMessageA(e, EM_UNDO, 0, 0);
    t::run_until_idle();
    state.ResumeTiming();
  }
}
BENCHMARK(Paste1MiB)->Unit(benchmark::kMillisecond);

void Set10MiB(benchmark::State& state) {
  HWND e = edit_window();
  std::string text = text_of_size(10 << 20);
  for (auto _ : state) {
    SetWindowTextA(e, text.c_str());
    t::press(VK_END, t::ctrl);
    t::run_until_idle();
  }
}
BENCHMARK(Set10MiB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
