/*
 * Keeps one initialised flag for the whole process, not per engine, and answers the dependency
 * check through work posted to the current engine. Reset, also registered with StaticReset, clears
 * the flag.
 */
#include "engine/platform/Analytics.h"

#include "engine/log/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/StaticReset.h"

namespace engine {
namespace {

bool& Initialized() {
  static bool initialized = false;
  return initialized;
}

[[maybe_unused]] const bool kRegistered = StaticReset::Register([] { Analytics::Reset(); });

}  // namespace

void Analytics::CheckDependencies(std::function<void(const std::string&)> done) {
  // The callback is moved into the posted work, so it outlives this call; an empty one is skipped.
  Engine::Current().Post([done = std::move(done)] {
    if (done) done("Available");
  });
}

void Analytics::Initialize() {
  if (Initialized()) return;
  Initialized() = true;
  Log::Info("Analytics: initialised (local stand-in, nothing is sent)");
}

bool Analytics::IsInitialized() { return Initialized(); }
void Analytics::Reset() { Initialized() = false; }

}  // namespace engine
