// File times to calendar times, and the local zone's offset as FileTimeToLocalFileTime
// applies it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/win32.h"

namespace {

// Checks two conversions of file times: to calendar fields, and to local file times under several
// time zones. Both tests build their input from Unix seconds with a helper that counts
// 100-nanosecond ticks from 1601, so second 0 becomes 116444736000000000, split into a low and a
// high 32-bit half. The zone test changes TZ for the whole process and puts it back at its end.
FILETIME from_unix(long long seconds) {
  auto ticks = static_cast<unsigned long long>(seconds * 10000000LL + 116444736000000000LL);
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

TEST(KernelLocalTime, CalendarFields) {
  struct Row {
    long long unix_seconds;
    WORD year, month, weekday, day, hour, minute, second;
  } rows[] = {{0, 1970, 1, 4, 1, 0, 0, 0},
              {951782400, 2000, 2, 2, 29, 0, 0, 0},
              {1735689599, 2024, 12, 2, 31, 23, 59, 59},
              {4102444800, 2100, 1, 5, 1, 0, 0, 0}};
  for (const Row& row : rows) {
    FILETIME ft = from_unix(row.unix_seconds);
    SYSTEMTIME st{};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &st)) << row.unix_seconds;
    EXPECT_EQ(st.wYear, row.year);
    EXPECT_EQ(st.wMonth, row.month);
    EXPECT_EQ(st.wDayOfWeek, row.weekday) << row.unix_seconds;
    EXPECT_EQ(st.wDay, row.day);
    EXPECT_EQ(st.wHour, row.hour);
    EXPECT_EQ(st.wMinute, row.minute);
    EXPECT_EQ(st.wSecond, row.second);
  }
}

// The offset in force now is applied, whatever the time converted.
TEST(KernelLocalTime, TheZonesCurrentOffset) {
  struct Row {
    const char* zone;
    long long summer_offset, winter_offset;
  } rows[] = {{"UTC0", 0, 0}, {"CET-1CEST,M3.5.0,M10.5.0/3", 7200, 3600}, {"<-0330>3:30", -12600, -12600}};
  const char* old = std::getenv("TZ");
  // Copied because setenv may overwrite or move the string that getenv points to.
  std::string saved = old ? old : "";
  for (const Row& row : rows) {
    setenv("TZ", row.zone, 1);
    tzset();
    time_t now = time(nullptr);
    tm parts{};
    localtime_r(&now, &parts);
    long long expected = parts.tm_isdst ? row.summer_offset : row.winter_offset;
    // A September date, so the CET row still expects 3600 when the test runs in winter.
    FILETIME utc = from_unix(1000000000), local{};
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    SYSTEMTIME u{}, l{};
    FileTimeToSystemTime(&utc, &u);
    FileTimeToSystemTime(&local, &l);
    // For the -3:30 row, 01:46 on the 9th becomes 22:16 on the 8th: -86400 + 75600 - 1800 =
    // -12600.
    long long shift = ((l.wDay - u.wDay) * 24LL * 3600) + (l.wHour - u.wHour) * 3600LL + (l.wMinute - u.wMinute) * 60LL;
    EXPECT_EQ(shift, expected) << row.zone;
  }
  if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
}

}  // namespace
