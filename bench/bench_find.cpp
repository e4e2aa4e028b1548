// Directory searches over a folder of 50,000 message files: one full enumeration with
// "*." as the message list makes it, and a single-entry lookup as PathExists makes it.
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/win32.h"

namespace {

// The files are named 00000001 to 00050000, all in one flat folder.
constexpr int kEntries = 50000;

// Built once per run, removed at exit.
class BigFolder {
 public:
  BigFolder() {
    m_path = (std::filesystem::temp_directory_path() / ("xrbench-find-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(m_path);
    // Names are created in descending order, from 00050000 down to 00000001, so creation order is
    // the reverse of name order. A file that can't be created is skipped here and shows up later
    // as a wrong entry count.
    for (int i = kEntries; i > 0; --i) {
      char name[32];
      std::snprintf(name, sizeof name, "/%08d", i);
      int fd = ::open((m_path + name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      if (fd >= 0) ::close(fd);
    }
  }
  ~BigFolder() {
    // With the error_code overload a failed removal doesn't throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

const BigFolder& folder() {
  // Built on the first call, which both benchmarks make before their timing loop, so creating the
  // files is not measured.
  static BigFolder f;
  return f;
}

void BM_EnumerateFiftyThousand(benchmark::State& state) {
  std::string pattern = folder().path() + "/*.";
  for (auto _ : state) {
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(pattern.c_str(), &data);
    int count = 0;
    if (h != INVALID_HANDLE_VALUE) {
      // FindFirstFileA has already delivered the first entry, so it is counted before
      // FindNextFileA is asked for another.
      do ++count;
      while (FindNextFileA(h, &data));
      FindClose(h);
    }
    // The pattern also matches "." and "..", so a complete run counts 50,002. A failed search
    // leaves 0 and ends here too.
    if (count != kEntries + 2) state.SkipWithError("wrong entry count");
    benchmark::DoNotOptimize(count);
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_EnumerateFiftyThousand)->Unit(benchmark::kMillisecond);

void BM_FindOneEntryInABigFolder(benchmark::State& state) {
  std::string path = folder().path() + "/00025000";
  for (auto _ : state) {
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(path.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) state.SkipWithError("entry not found");
    else FindClose(h);
  }
}
BENCHMARK(BM_FindOneEntryInABigFolder);

}  // namespace

BENCHMARK_MAIN();
