#pragma once

#include <chrono>

namespace engine {

// The device's own clock, which the player may set: what local timestamps (the last time an
// action was taken) are read from. Tests set the time outright, as with NetworkClock. Main
// thread only.
class DeviceClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  static TimePoint Now();
  // Fixes "now" until the next Set or Reset (tests).
  static void Set(TimePoint now);
  static void Reset();
};

}  // namespace engine
