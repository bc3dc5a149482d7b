#pragma once

#include <chrono>
#include <ctime>
#include <optional>
#include <string_view>

namespace engine {

// The trusted UTC clock. Once a game-server reply brought a Date header, "now" is that time plus
// the monotonic time since (changing the device clock changes nothing); before that it is the
// system clock, with one log line. Tests set the time outright. Main thread only.
class NetworkClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  static TimePoint UtcNow();
  // The time in the device's time zone (TZ), broken down.
  static std::tm ToLocal(TimePoint time);
  static std::tm LocalNow() { return ToLocal(UtcNow()); }
  static bool HasServerTime();

  // Fed by the HTTP client with the Date header of every successful reply.
  static void OnServerDate(TimePoint serverTime);
  // Fixes "now" until the next Set or Reset (tests).
  static void Set(TimePoint utc);
  static void Reset();

  // RFC 9110 dates: IMF-fixdate, the obsolete RFC 850 form and the asctime form. Empty for
  // anything else, and for dates the clock cannot hold with room to spare (outside about
  // 1679 to 2261).
  static std::optional<TimePoint> ParseHttpDate(std::string_view text);
};

}  // namespace engine
