/*
 * Exercises a clock that prefers a time given by a server and falls back to the device's own until
 * it has one. Parsing is tested by comparing results with dates built by Utc. The remaining tests
 * share the clock's static state, so their fixture resets it first. They then feed the clock
 * through OnServerDate or Set and read it through UtcNow or LocalNow.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/log/LogCapture.h"
#include "engine/platform/NetworkClock.h"
#include "engine/scene/StaticReset.h"

namespace {

using engine::NetworkClock;
using namespace std::chrono_literals;

// Reads the fields as UTC through timegm, so the machine's own zone can't shift an expected value
// as mktime would. tm counts years from 1900 and months from 0: March 2026 is stored as 126 and 2.
NetworkClock::TimePoint Utc(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  return std::chrono::system_clock::from_time_t(timegm(&tm));
}

class NetworkClockTest : public ::testing::Test {
 protected:
  // The fallback test counts on starting without a server time and with its log line not yet
  // written.
  void SetUp() override { engine::StaticReset::RunAll(); }
};

TEST(NetworkClock, ParsesTheThreeHttpDateForms) {
  const auto expected = Utc(1994, 11, 6, 8, 49, 37);
  // The two-digit year 94 must come out as 1994, and the day in the third form is padded with a
  // space. The last text carries the blanks and line end of a raw header.
  for (const char* text : {"Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT",
                           "Sun Nov  6 08:49:37 1994", " Sun, 06 Nov 1994 08:49:37 GMT\r\n"}) {
    auto parsed = NetworkClock::ParseHttpDate(text);
    ASSERT_TRUE(parsed.has_value()) << text;
    EXPECT_EQ(*parsed, expected) << text;
  }
  // Both dates lie past January 2038, where a signed 32-bit count of seconds ends.
  EXPECT_EQ(NetworkClock::ParseHttpDate("Mon, 29 Feb 2044 23:59:59 GMT"), Utc(2044, 2, 29, 23, 59, 59));
  EXPECT_EQ(NetworkClock::ParseHttpDate("Thu, 31 Dec 2199 23:59:59 GMT"), Utc(2199, 12, 31, 23, 59, 59));
  // The accepted range ends somewhere after 2199 and before 2262, the year in which a signed
  // 64-bit count of nanoseconds runs out.
  for (const char* bad : {"", "yesterday", "Sun, 06 Nov 1994 08:49:37 PST", "Sun, 6 Nov 1994 08:49:37 GMT",
                          "Sun, 06 Foo 1994 08:49:37 GMT", "Sun, 06 Nov 1994 25:49:37 GMT",
                          "Sun, 06 Nov 1994 08:49:37 GMT trailing",
                          // Well formed, but beyond what the clock can count.
                          "Fri, 31 Dec 9999 23:59:59 GMT", "Sat, 01 Jan 0001 00:00:00 GMT",
                          "Sun, 01 Jan 2262 00:00:00 GMT", "Fri Dec 31 23:59:59 9999"}) {
    EXPECT_FALSE(NetworkClock::ParseHttpDate(bad).has_value()) << bad;
  }
}

TEST_F(NetworkClockTest, FallsBackToTheSystemClockWithOneLogLine) {
  engine::LogCapture log;
  auto before = std::chrono::system_clock::now();
  auto now = NetworkClock::UtcNow();
  // Asked a second time only for the count below: the line is logged once, not once per call.
  NetworkClock::UtcNow();
  EXPECT_GE(now, before);
  EXPECT_LT(now - before, 5s);
  EXPECT_EQ(log.Count("NetworkClock: no server time yet; using the system clock"), 1);
  EXPECT_FALSE(NetworkClock::HasServerTime());
}

TEST_F(NetworkClockTest, ServerTimeRunsOnAndTestsCanFixTheTime) {
  const auto server = Utc(2026, 3, 11, 23, 59, 0);
  NetworkClock::OnServerDate(server);
  auto now = NetworkClock::UtcNow();
  EXPECT_GE(now, server);
  EXPECT_LT(now - server, 2s);

  const auto fixed = Utc(2026, 3, 12, 0, 0, 0);
  NetworkClock::Set(fixed);
  // Exact equality holds because a time fixed by Set does not run on, unlike one from
  // OnServerDate.
  EXPECT_EQ(NetworkClock::UtcNow(), fixed);
  NetworkClock::Reset();
  EXPECT_FALSE(NetworkClock::HasServerTime());
}

TEST_F(NetworkClockTest, ConvertsToTheDeviceTimeZone) {
  // Seoul is nine hours ahead of UTC, so 15:30 on the 11th becomes 00:30 on the 12th. tzset makes
  // the C library read the changed variable.
  setenv("TZ", "Asia/Seoul", 1);
  tzset();
  NetworkClock::Set(Utc(2026, 3, 11, 15, 30, 0));
  std::tm local = NetworkClock::LocalNow();
  EXPECT_EQ(local.tm_year, 2026 - 1900);
  EXPECT_EQ(local.tm_mon, 2);
  EXPECT_EQ(local.tm_mday, 12);  // 00:30 the next day in Seoul
  EXPECT_EQ(local.tm_hour, 0);
  EXPECT_EQ(local.tm_min, 30);
  // TZ belongs to the whole process; left set, it would shift local times in tests that run later.
  unsetenv("TZ");
  tzset();
}

}  // namespace
