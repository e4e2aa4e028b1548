// The viewer's speed on large messages: loading and laying out against reading the same
// file once, opening a message in an empty pane as the message centre does at start-up,
// and one paint and one line step at the end of a 20 MiB message.
//
// Counters: load_layout_ms (open_ms) and read_ms per iteration, ratio = their quotient;
// lines, heap_bytes_per_line (the heap the layout holds per display line: the record and
// its share of the allocations) and index_bytes_per_line (its place in the index of
// visible lines, which comes from virtual memory); layouts_per_opening (the layouts that
// wrapped the whole text).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "entry/library.h"
#include "mainwin/messages.h"
#include "viewer/layout.h"
#include "viewer/load_message.h"
#include "viewer/viewer_window.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string BenchFolder() {
  static std::string folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("xr-bench-viewer-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path.string() + "/";
  }();
  return folder;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

const char* const kWords[] = {"Relais", "DB0XYZ", "die", "Bake", "sendet", "auf", "145,600", "MHz", "und",
                              "Digipeater", "QRV", "ab", "18", "Uhr", "Packet-Radio", "Mailbox"};

// A header, then body lines of exactly 80 characters, up to `size` bytes.
const std::string& EightyColumnMessage() {
  static std::string path = [] {
    std::string text = "From: dl1abc@db0xyz\r\nSubject: Rundspruch\r\n\r\n";
    const size_t size = 20u << 20;
    unsigned n = 0;
    while (text.size() < size) {
      std::string line;
      while (line.size() < 80) {
        line += kWords[n++ % 16];
        line += ' ';
      }
      text += line.substr(0, 80) + "\r\n";
    }
    std::string p = BenchFolder() + "eighty";
    WriteFile(p, text);
    return p;
  }();
  return path;
}

// One line of a mebibyte, words and blanks, ended by a single CR LF.
const std::string& OneLongLineMessage() {
  static std::string path = [] {
    std::string text = "From: dl1abc@db0xyz\r\n\r\n";
    unsigned n = 0;
    while (text.size() < (1u << 20)) {
      text += kWords[n++ % 16];
      text += ' ';
    }
    text += "\r\n";
    std::string p = BenchFolder() + "long";
    WriteFile(p, text);
    return p;
  }();
  return path;
}

// The pane as the main window creates it, on the headless display.
HWND Pane() {
  static HWND pane = [] {
    LibraryInstance = GetModuleHandleA(nullptr);
    RegisterViewerClass();
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = LibraryInstance;
    wc.lpszClassName = "BenchMain";
    RegisterClassA(&wc);
    HWND main = CreateWindowExA(0, "BenchMain", "bench", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr,
                                LibraryInstance, nullptr);
    return CreateWindowExA(0, ViewerClassName, nullptr, 0x50B00040, 0, 0, 780, 560, main, nullptr, LibraryInstance,
                           nullptr);
  }();
  return pane;
}

ViewerDocument* DocumentOf(HWND pane) {
  return reinterpret_cast<ViewerDocument*>(GetWindowLongPtrA(pane, GWLP_USERDATA));
}

// Reading the file once into memory the way the viewer reads it.
void PlainRead(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  DWORD size = GetFileSize(file, nullptr);
  void* buffer = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  DWORD read = 0;
  ReadFile(file, buffer, size, &read, nullptr);
  CloseHandle(file);
  benchmark::DoNotOptimize(static_cast<volatile char*>(buffer)[size / 2]);
  VirtualFree(buffer, 0, MEM_RELEASE);
}

long DisplayLineCount(const ViewerDocument* document) {
  long n = 0;
  for (const MessagePart* part = document->parts; part; part = part->next)
    for (const DisplayLine* line = part->lines; line; line = line->next) ++n;
  return n;
}

// Small blocks and those the heap maps on their own.
size_t HeapInUse() {
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void LoadAndLayoutAgainstRead(benchmark::State& state, const std::string& path) {
  HWND pane = Pane();
  ViewerDocument* document = DocumentOf(pane);
  double loadLayout = 0, read = 0;
  size_t heapBefore = 0, heapAfter = 0;
  for (auto _ : state) {
    LoadMessage(document, nullptr);  // the previous round's message goes outside the timing
    heapBefore = HeapInUse();
    auto t0 = Clock::now();
    PlainRead(path);
    auto t1 = Clock::now();
    LoadMessage(document, path.c_str());
    LayoutDocument(document, pane);
    auto t2 = Clock::now();
    heapAfter = HeapInUse();
    read += Milliseconds(t1 - t0);
    loadLayout += Milliseconds(t2 - t1);
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  const double n = static_cast<double>(state.iterations());
  long lines = DisplayLineCount(document);
  state.counters["load_layout_ms"] = loadLayout / n;
  state.counters["read_ms"] = read / n;
  state.counters["ratio"] = loadLayout / read;
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["heap_bytes_per_line"] = static_cast<double>(heapAfter - heapBefore) / static_cast<double>(lines);
  state.counters["index_bytes_per_line"] =
      static_cast<double>(document->lineIndexCount * sizeof(DisplayLine*)) / static_cast<double>(lines);
}

void LoadAndLayout20MiBOf80Columns(benchmark::State& state) { LoadAndLayoutAgainstRead(state, EightyColumnMessage()); }
BENCHMARK(LoadAndLayout20MiBOf80Columns)->UseManualTime()->Unit(benchmark::kMillisecond);

void LoadAndLayoutOneMiBLineOfWords(benchmark::State& state) { LoadAndLayoutAgainstRead(state, OneLongLineMessage()); }
BENCHMARK(LoadAndLayoutOneMiBLineOfWords)->UseManualTime()->Unit(benchmark::kMillisecond);

// XRM_SHOWMESSAGE in a pane that shows nothing, so that its vertical bar is hidden: the
// message's layout makes the bar appear, as at the message centre's start-up.
void OpenInAnEmptyPane(benchmark::State& state, const std::string& path) {
  HWND pane = Pane();
  ViewerDocument* document = DocumentOf(pane);
  double open = 0, read = 0;
  DWORD layouts = 0;
  for (auto _ : state) {
    SendMessageA(pane, XRM_SHOWMESSAGE, 0, 0);
    auto t0 = Clock::now();
    PlainRead(path);
    auto t1 = Clock::now();
    DWORD before = document->completeLayouts;
    SendMessageA(pane, XRM_SHOWMESSAGE, 0, reinterpret_cast<LPARAM>(path.c_str()));
    auto t2 = Clock::now();
    layouts += document->completeLayouts - before;
    read += Milliseconds(t1 - t0);
    open += Milliseconds(t2 - t1);
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["open_ms"] = open / n;
  state.counters["read_ms"] = read / n;
  state.counters["ratio"] = open / read;
  state.counters["layouts_per_opening"] = layouts / n;
}

void OpenInAnEmptyPane20MiBOf80Columns(benchmark::State& state) { OpenInAnEmptyPane(state, EightyColumnMessage()); }
BENCHMARK(OpenInAnEmptyPane20MiBOf80Columns)->UseManualTime()->Unit(benchmark::kMillisecond);

void OpenInAnEmptyPaneOneMiBLineOfWords(benchmark::State& state) { OpenInAnEmptyPane(state, OneLongLineMessage()); }
BENCHMARK(OpenInAnEmptyPaneOneMiBLineOfWords)->UseManualTime()->Unit(benchmark::kMillisecond);

// The 20 MiB message laid out, the view at its largest position.
HWND PaneAtTheEnd() {
  HWND pane = Pane();
  ViewerDocument* document = DocumentOf(pane);
  SendMessageA(pane, XRM_SHOWMESSAGE, 0, reinterpret_cast<LPARAM>(EightyColumnMessage().c_str()));
  SetScrollPos(pane, SB_VERT, document->visibleLines - document->pageLines, TRUE);
  return pane;
}

void PaintAtTheLargestPosition(benchmark::State& state) {
  HWND pane = PaneAtTheEnd();
  for (auto _ : state) {
    InvalidateRect(pane, nullptr, TRUE);
    SendMessageA(pane, WM_PAINT, 0, 0);
  }
  state.counters["position"] = GetScrollPos(pane, SB_VERT);
}
BENCHMARK(PaintAtTheLargestPosition)->Unit(benchmark::kMillisecond);

// A line step as the main window's arrow keys send it, and the paint it asks for.
void LineStepAtTheEnd(benchmark::State& state) {
  HWND pane = PaneAtTheEnd();
  bool up = true;
  for (auto _ : state) {
    SendMessageA(pane, WM_VSCROLL, up ? SB_LINEUP : SB_LINEDOWN, 0);
    SendMessageA(pane, WM_PAINT, 0, 0);
    up = !up;
  }
  state.counters["position"] = GetScrollPos(pane, SB_VERT);
}
BENCHMARK(LineStepAtTheEnd)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("XR_DISPLAY", "headless", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(BenchFolder());
  return 0;
}
