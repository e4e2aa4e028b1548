// The mail store's speed: ScanFolder of 10,000 generated messages on the real list box,
// reading every file (no summary cache) and from a filled summary cache, against a plain
// loop that reads each file up to its first empty line (ReadSummary alone tells the
// reading from the list); MarkRead of 1 MiB and of 20 MiB against one flushed
// copy of the same file. Ratios at the end.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "common/copy_file.h"
#include "common/session_record.h"
#include "mailstore/mailstore.h"
#include "mailstore/message_list.h"
#include "mailstore/summary.h"
#include "mainwin/main_window.h"
#include "platform/win32.h"

namespace {

constexpr int kMessages = 10000;
constexpr size_t kBigMessage = 1 << 20;

// Mean seconds per iteration of the last run of each benchmark, for the ratios.
double g_scan = 0, g_scan_cached = 0, g_plain = 0, g_summaries = 0, g_mark = 0, g_mark20 = 0, g_copy = 0, g_flushed_copy = 0,
       g_flushed_copy20 = 0, g_replace = 0, g_replace20 = 0;

double seconds_per_iteration(benchmark::State& state, double total) {
  return state.iterations() ? total / static_cast<double>(state.iterations()) : 0;
}

// The generated store: a host directory with the mail root "mail" and the folder
// "bench" of kMessages messages, made by make_store.py beside this file.
class BenchStore {
 public:
  BenchStore() {
    m_base = (std::filesystem::temp_directory_path() / ("xrbench-store-" + std::to_string(::getpid()))).string() + "/";
    m_folder = m_base + "mail/bench/";
    std::string script = std::filesystem::path(__FILE__).parent_path() / "make_store.py";
    std::string command = "python3 '" + script + "' '" + m_folder + "' " + std::to_string(kMessages);
    m_ok = std::system(command.c_str()) == 0;
    // The scan must see the same folder at every iteration: nothing is marked read.
    std::FILE* marker = std::fopen((m_folder + "NoMark").c_str(), "wb");
    if (marker) std::fclose(marker);
  }
  ~BenchStore() {
    std::error_code ec;
    std::filesystem::remove_all(m_base, ec);
  }
  bool ok() const { return m_ok; }
  const std::string& base() const { return m_base; }
  const std::string& folder() const { return m_folder; }

 private:
  std::string m_base, m_folder;
  bool m_ok = false;
};

const BenchStore& store() {
  static BenchStore s;
  return s;
}

// The main window's part for the list: comparing and releasing the records.
LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMPAREITEM: return CompareListLines(reinterpret_cast<const COMPAREITEMSTRUCT*>(lp));
    case WM_DELETEITEM: return DeleteListLine(reinterpret_cast<const DELETEITEMSTRUCT*>(lp));
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// The windows ScanFolder works with; the folder selector is a window whose text names
// the folder, as the combo box's text does.
struct Panes {
  std::unique_ptr<HostRecord> host = std::make_unique<HostRecord>();
  SessionRecord session{};
  Panes() {
    host->baseDirectory = Str255(store().base());
    host->mailSettingsFile = Str255(store().base() + "pop.ini");
    host->settingsFile = Str255(store().base() + "xr.ini");
    WNDCLASSA wc{};
    wc.lpfnWndProc = MainProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "BenchMain";
    RegisterClassA(&wc);
    HWND main = CreateWindowExA(0, "BenchMain", "main", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr, nullptr,
                                wc.hInstance, nullptr);
    session.host = host.get();
    session.viewer = CreateWindowExA(0, "BenchMain", "", WS_CHILD, 0, 0, 10, 10, main, nullptr, wc.hInstance, nullptr);
    session.folderSelector =
        CreateWindowExA(0, "BenchMain", "Mail:bench", WS_CHILD, 0, 0, 10, 10, main, nullptr, wc.hInstance, nullptr);
    session.messageList = CreateMessageList(main, &session);
    Session = &session;
  }
};

Panes& panes() {
  static Panes p;
  return p;
}

void DropPostedMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

// `cache`: the summary cache folder's base (XDG_CACHE_HOME); one that cannot be made
// lists by reading every file.
double TimeScanFolder(benchmark::State& state, const std::string& cache) {
  if (!store().ok()) {
    state.SkipWithError("make_store.py failed");
    return 0;
  }
  Panes& p = panes();
  if (!p.session.messageList) {
    state.SkipWithError("no list box");
    return 0;
  }
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  // Files whose change time has not settled are not kept: the store is a few moments old.
  usleep(300 * 1000);
  ScanFolder(&p.session);  // warms the page cache, and fills the summary cache
  DropPostedMessages();
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    ScanFolder(&p.session);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    DropPostedMessages();
    state.ResumeTiming();
  }
  if (SendMessageA(p.session.messageList, LB_GETCOUNT, 0, 0) != kMessages) state.SkipWithError("wrong entry count");
  state.SetItemsProcessed(state.iterations() * kMessages);
  return seconds_per_iteration(state, total);
}

void BM_ScanFolder(benchmark::State& state) { g_scan = TimeScanFolder(state, "/proc/no-summary-cache"); }

void BM_ScanFolderFromCache(benchmark::State& state) {
  g_scan_cached = TimeScanFolder(state, store().base() + "cache");
}

// Reads a file up to its first empty line in blocks.
size_t ReadHeader(const char* path) {
  HANDLE f = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return 0;
  char block[4096];
  size_t total = 0;
  DWORD read = 0;
  while (ReadFile(f, block, sizeof block, &read, nullptr) && read) {
    total += read;
    if (memmem(block, read, "\r\n\r\n", 4)) break;
  }
  CloseHandle(f);
  return total;
}

void BM_PlainHeaderLoop(benchmark::State& state) {
  if (!store().ok()) return state.SkipWithError("make_store.py failed");
  std::string pattern = store().folder() + "*.";
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(pattern.c_str(), &data);
    size_t bytes = 0;
    if (h != INVALID_HANDLE_VALUE) {
      do {
        if (data.cFileName[0] == '.') continue;
        bytes += ReadHeader((store().folder() + data.cFileName).c_str());
      } while (FindNextFileA(h, &data));
      FindClose(h);
    }
    benchmark::DoNotOptimize(bytes);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  g_plain = seconds_per_iteration(state, total);
  state.SetItemsProcessed(state.iterations() * kMessages);
}

// ScanFolder's reading alone: ReadSummary for every file, no list box, so the figures
// tell the reading from the list's share.
void BM_SummariesOnly(benchmark::State& state) {
  if (!store().ok()) return state.SkipWithError("make_store.py failed");
  std::string pattern = store().folder() + "*.";
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(pattern.c_str(), &data);
    size_t read = 0;
    if (h != INVALID_HANDLE_VALUE) {
      do {
        if (data.cFileName[0] == '.') continue;
        MessageItem item{};
        std::string path = store().folder() + data.cFileName;
        std::strncpy(item.path, path.c_str(), sizeof item.path - 1);
        read += ReadSummary(&item);
      } while (FindNextFileA(h, &data));
      FindClose(h);
    }
    benchmark::DoNotOptimize(read);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  g_summaries = seconds_per_iteration(state, total);
  state.SetItemsProcessed(state.iterations() * kMessages);
}

// A message of `size` bytes: a header, then lines of 70 characters.
std::string BigMessage(size_t size = kBigMessage) {
  std::string m = "From: \"Erika Muster\" <erika@db0xyz.ampr.org>\r\nSubject: big\r\n\r\n";
  while (m.size() < size) m += std::string(70, 'x') + "\r\n";
  m.resize(size);
  return m;
}

// The file written and flushed, as a message lies on the disk when it is shown.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fflush(f);
  ::fsync(::fileno(f));
  std::fclose(f);
}

std::string BigFolder() {
  std::string folder = store().base() + "mail/big/";
  std::filesystem::create_directories(folder);
  return folder;
}

// MarkRead of a message of range(0) MiB, laid out anew (not timed) before each run.
void BM_MarkRead(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0)) << 20;
  const std::string original = BigMessage(size);
  MessageItem item{};
  std::string path = BigFolder() + "00000001";
  std::strncpy(item.path, path.c_str(), sizeof item.path - 1);
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    WriteBytes(path, original);
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    if (MarkRead(&item) != 1) state.SkipWithError("MarkRead failed");
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  (state.range(0) == 1 ? g_mark : g_mark20) = seconds_per_iteration(state, total);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}

void BM_CopyFileContents1MiB(benchmark::State& state) {
  std::string source = BigFolder() + "00000002", target = BigFolder() + "00000003";
  WriteBytes(source, BigMessage());
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (CopyFileContents(source.c_str(), target.c_str(), FALSE) != Copied) state.SkipWithError("copy failed");
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  g_copy = seconds_per_iteration(state, total);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kBigMessage));
}

// `source` copied into `target` in 64 KiB blocks and flushed once, as MarkRead writes and
// flushes its marked copy once.
void FlushedCopyOf(const std::string& source, const std::string& target, DWORD creation) {
  static char block[65536];
  HANDLE from = CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  HANDLE to = CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, creation, 0, nullptr);
  DWORD read = 0, written = 0;
  while (ReadFile(from, block, sizeof block, &read, nullptr) && read) WriteFile(to, block, read, &written, nullptr);
  FlushFileBuffers(to);
  CloseHandle(from);
  CloseHandle(to);
}

// One flushed copy of the same file beside it. It is written over the copy of the run before,
// so that the old version's blocks are given back within the time, as MarkRead gives back
// those of the message it replaces.
void BM_FlushedCopy(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0)) << 20;
  std::string source = BigFolder() + "00000004", target = BigFolder() + "00000005";
  WriteBytes(source, BigMessage(size));
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    FlushedCopyOf(source, target, CREATE_ALWAYS);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  (state.range(0) == 1 ? g_flushed_copy : g_flushed_copy20) = seconds_per_iteration(state, total);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}

// The least any crash-safe replacement costs: the same flushed copy, written into a new
// file beside the target and renamed over it. Against an overwritten copy this is the
// price of never leaving a cut file (a new file, its first blocks, the rename).
void BM_FlushedReplacement(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0)) << 20;
  std::string source = BigFolder() + "00000006", target = BigFolder() + "00000007";
  std::string fresh = BigFolder() + "replacement";
  WriteBytes(source, BigMessage(size));
  WriteBytes(target, BigMessage(size));
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    FlushedCopyOf(source, fresh, CREATE_NEW);
    MoveFileExA(fresh.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  (state.range(0) == 1 ? g_replace : g_replace20) = seconds_per_iteration(state, total);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}

BENCHMARK(BM_PlainHeaderLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SummariesOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScanFolder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScanFolderFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyFileContents1MiB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FlushedCopy)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FlushedReplacement)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MarkRead)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintRatio(const char* what, double a, double b) {
  if (a > 0 && b > 0) std::printf("%-44s %.2f\n", what, a / b);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("XR_DISPLAY", "headless", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  PrintRatio("ScanFolder / plain header loop", g_scan, g_plain);
  PrintRatio("ScanFolder from the cache / plain header loop", g_scan_cached, g_plain);
  PrintRatio("ReadSummary alone / plain header loop", g_summaries, g_plain);
  PrintRatio("MarkRead / CopyFileContents (1 MiB)", g_mark, g_copy);
  PrintRatio("MarkRead / one flushed copy (1 MiB)", g_mark, g_flushed_copy);
  PrintRatio("MarkRead / one flushed copy (20 MiB)", g_mark20, g_flushed_copy20);
  PrintRatio("MarkRead / one flushed replacement (1 MiB)", g_mark, g_replace);
  PrintRatio("MarkRead / one flushed replacement (20 MiB)", g_mark20, g_replace20);
  benchmark::Shutdown();
  return 0;
}
