#pragma once

#include <functional>
#include <string>

namespace engine {

// The analytics and crash-report service: only initialised, nothing is ever sent. Main thread.
class Analytics {
 public:
  // Starts the check of the service's dependencies; done runs later in the frame loop (never
  // inside this call) with the status name ("Available" for the local stand-in). Needs a
  // running engine.
  static void CheckDependencies(std::function<void(const std::string& status)> done);
  static void Initialize();
  static bool IsInitialized();
  static void Reset();
};

}  // namespace engine
