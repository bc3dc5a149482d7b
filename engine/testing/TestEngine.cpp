/*
 * Builds an engine on freshly reset statics and steps it with simulated time. The loading and
 * waiting helpers advance through RunFrames, which moves the clock and the engine by the same
 * amount.
 */
#include "engine/testing/TestEngine.h"

#include <cmath>
#include <thread>

#include "engine/random/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/StaticReset.h"
#include "engine/time/Time.h"

namespace engine {

TestEngine::TestEngine(std::uint32_t seed) {
  StaticReset::RunAll();
  Time::Reset();
  Random::InitState(seed);
  log_ = std::make_unique<LogCapture>();
  saves_ = std::make_unique<TempSaveDir>();
  clock_ = std::make_shared<FakeClock>();
  engine_ = std::make_unique<Engine>(clock_);
}

TestEngine::~TestEngine() {
  // The engine goes first, while the log and save folder made before it still exist; the statics
  // are reset after it.
  engine_.reset();
  StaticReset::RunAll();
  Time::Reset();
  saves_.reset();
  log_.reset();
}

void TestEngine::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) {
    clock_->Advance(kFrameSeconds);
    engine_->Frame(kFrameSeconds);
  }
}

void TestEngine::RunSeconds(double seconds) {
  // Taking off 1e-6 keeps rounding error from adding a frame: 0.5 s gives 30, while 0.51 s is 30.6
  // frames and becomes 31.
  RunFrames(static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-6)));
}

bool TestEngine::RunFramesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < end) {
    RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

void TestEngine::LoadSceneNow(const std::string& name) {
  SceneManager::LoadScene(name);
  RunFrames(1);
}

}  // namespace engine
