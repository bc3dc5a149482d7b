#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/log/LogCapture.h"
#include "engine/scene/Engine.h"
#include "engine/testing/TempSaveDir.h"
#include "engine/time/Clock.h"
#include "engine/time/FakeClock.h"

namespace engine {

// A fresh engine with a fake clock, a seeded random source, a captured log and an empty
// temporary save folder (so the prefs start empty). Statics are reset (StaticReset::RunAll)
// before it is made and after it is gone.
class TestEngine {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  static constexpr std::uint32_t kDefaultSeed = 12345;

  explicit TestEngine(std::uint32_t seed = kDefaultSeed);
  ~TestEngine();
  TestEngine(const TestEngine&) = delete;
  TestEngine& operator=(const TestEngine&) = delete;

  // Each frame advances the fake clock by 1/60 s, then runs.
  void RunFrames(int frames);
  // As many 1/60 s frames as it takes for that much real time to pass.
  void RunSeconds(double seconds);
  // Loads a scene and runs the one frame at whose end it switches.
  void LoadSceneNow(const std::string& name);
  // Runs frames, with a millisecond of real time between them for worker threads (HTTP), until
  // done() holds or the real-time limit passes; returns done().
  bool RunFramesUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(5000));

  Engine& Get() { return *engine_; }
  FakeClock& Clock() { return *clock_; }
  LogCapture& Logs() { return *log_; }
  const std::filesystem::path& SaveDir() const { return saves_->Path(); }

 private:
  std::unique_ptr<LogCapture> log_;
  std::unique_ptr<TempSaveDir> saves_;
  std::shared_ptr<FakeClock> clock_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace engine
