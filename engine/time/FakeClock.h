#pragma once

#include "engine/time/Clock.h"

namespace engine {

// A clock that moves only when told (tests, headless runs).
class FakeClock final : public Clock {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }
  void Set(double seconds) { now_ = seconds; }

 private:
  double now_ = 0.0;
};

}  // namespace engine
