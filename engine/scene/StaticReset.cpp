/*
 * Collects reset callbacks in one process-wide list and replays them in registration order,
 * keeping them for later runs.
 */
#include "engine/scene/StaticReset.h"

#include <vector>

namespace engine {
namespace {
// Built on first call, so registrations from other files' static initialisers find it constructed.
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

bool StaticReset::Register(std::function<void()> reset) {
  Resets().push_back(std::move(reset));
  return true;
}

void StaticReset::RunAll() {
  for (auto& reset : Resets()) reset();
}

}  // namespace engine
