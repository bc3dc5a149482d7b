/*
 * Reads the steady clock as fractional seconds, so changing the system's date cannot move it
 * backwards.
 */
#pragma once

#include <chrono>

#include "engine/time/Clock.h"

namespace engine {

class SystemClock final : public Clock {
 public:
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
};

}  // namespace engine
