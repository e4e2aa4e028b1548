// The cache file's reader on the fuzz target's seeds, which make_corpus.py writes with its
// own copy of the format and the checksum: the whole cache is believed, every damaged or
// cut copy of it is not. And the settling rule's bounds.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mailstore/cache_file.h"
#include "mailstore/summary_cache.h"
#include "support/fixtures.h"

namespace {

const std::string kSeeds = XR_SOURCE_DIR "/fuzz/corpus/summary_cache/";

// How many entries the reader hands out of the seed's file (its first byte is the fuzz
// target's flag, 0: as it stands); -1 when it does not believe the file.
int EntriesBelieved(const xrtest::TempDir& dir, const std::string& seed) {
  std::string bytes = xrtest::read_file(kSeeds + seed);
  if (bytes.empty() || bytes[0] != 0) return -2;
  xrtest::write_file(dir.file("cache"), bytes.substr(1));
  FolderIdentity folder{0xFE00, 0xA7C0AE, "/home/erika/mail/Eingang/"};
  CacheReader reader;
  if (!reader.open(dir.file("cache"), folder)) return -1;
  CacheEntry entry;
  int n = 0;
  while (reader.next(entry)) ++n;
  return n;
}

TEST(CacheFile, TheSeedsCacheIsBelievedAndNoneOfItsDamagedCopies) {
  xrtest::TempDir dir;
  EXPECT_EQ(EntriesBelieved(dir, "seed00"), 3);
  EXPECT_EQ(EntriesBelieved(dir, "seed02"), 0) << "a cache without entries";
  EXPECT_EQ(EntriesBelieved(dir, "seed03"), -1) << "another version";
  int damaged = 0;
  for (const auto& e : std::filesystem::directory_iterator(kSeeds)) {
    std::string seed = e.path().filename().string();
    if (seed <= "seed03") continue;
    int n = EntriesBelieved(dir, seed);
    if (n == -2) continue;  // checksum made right by the fuzz target
    EXPECT_EQ(n, -1) << seed << " is damaged or cut, and believed";
    ++damaged;
  }
  EXPECT_GT(damaged, 100);
}

TEST(CacheFile, AChangeTimeIsSettledOnceTheFileSystemsClockHasCertainlyMovedOn) {
  constexpr ULONGLONG second = 10000000, now = 133000000000000000ull;
  const struct {
    ULONGLONG change;
    bool settled;
  } cases[] = {
      {now - second / 20 + 7, false},     // 50 ms ago
      {now - second / 5 + 7, true},       // 200 ms ago
      {now + second + 7, false},          // in the future: another clock
      {now - 2 * second, false},          // a whole second: a file system of whole seconds
      {now - 4 * second, true},
      {now, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Settled(c.change, now), c.settled) << now - c.change;
}

}  // namespace
