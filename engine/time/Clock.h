#pragma once

namespace engine {

// Real time in seconds from an arbitrary origin; the engine reads realtimeSinceStartup from it.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() const = 0;
};

}  // namespace engine
