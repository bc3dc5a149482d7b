/*
 * Answers "now" from the system clock unless the shared optional holds a fixed time, which does
 * not advance; Reset, also registered with StaticReset, empties the optional again.
 */
#include "engine/platform/DeviceClock.h"

#include <optional>

#include "engine/scene/StaticReset.h"

namespace engine {
namespace {

std::optional<DeviceClock::TimePoint>& Fixed() {
  static std::optional<DeviceClock::TimePoint> fixed;
  return fixed;
}

[[maybe_unused]] const bool kRegistered = StaticReset::Register([] { DeviceClock::Reset(); });

}  // namespace

DeviceClock::TimePoint DeviceClock::Now() { return Fixed() ? *Fixed() : std::chrono::system_clock::now(); }

void DeviceClock::Set(TimePoint now) { Fixed() = now; }

void DeviceClock::Reset() { Fixed().reset(); }

}  // namespace engine
