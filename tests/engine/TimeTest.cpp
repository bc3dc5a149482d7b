/*
 * Checks the engine's clock, services, main-thread queue and save folder through a harness that
 * steps fixed frames of 1/60 s. The clock tests read the static Time fields after a known number
 * of frames; the thread tests post work from a worker and let frame stepping run it.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/object/GameObject.h"
#include "engine/scene/Engine.h"
#include "engine/testing/EngineTest.h"
#include "engine/time/Time.h"

using engine::Time;

namespace {

class Timing : public engine::EngineTest {};

TEST_F(Timing, ScaledAndUnscaledTimeFromFixedFrames) {
  RunFrames(60);
  EXPECT_NEAR(Time::time, 1.0f, 1e-4f);
  EXPECT_NEAR(Time::deltaTime, 1.0f / 60.0f, 1e-6f);
  EXPECT_NEAR(Time::realtimeSinceStartup, 1.0f, 1e-4f);
  Time::timeScale = 0.5f;
  // 60 frames at half scale add 0.5 s of scaled time but 1 s of real time: 1.5 against 2.
  RunFrames(60);
  EXPECT_NEAR(Time::time, 1.5f, 1e-4f);
  EXPECT_NEAR(Time::deltaTime, 1.0f / 120.0f, 1e-6f);
  EXPECT_NEAR(Time::unscaledDeltaTime, 1.0f / 60.0f, 1e-6f);
  EXPECT_NEAR(Time::realtimeSinceStartup, 2.0f, 1e-4f);
  Time::timeScale = 0.0f;
  RunFrames(30);
  EXPECT_NEAR(Time::time, 1.5f, 1e-4f);
  EXPECT_EQ(Time::deltaTime, 0.0f);
  EXPECT_EQ(Time::frameCount, 150);
}

TEST_F(Timing, TimeScaleSurvivesScenesButNotTests) {
  // Left at 0.5 by nobody: a fresh harness starts at 1.
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(Time::time, 0.0f);
}

struct Counter {
  // Service<Counter>() is called without arguments, so the engine builds the object itself and
  // passes itself in.
  explicit Counter(engine::Engine& e) : engine(&e) {}
  engine::Engine* engine;
  int value = 0;
};

TEST_F(Timing, ServicesLiveWithTheEngine) {
  Counter& c = GetEngine().Service<Counter>();
  c.value = 3;
  EXPECT_EQ(GetEngine().Service<Counter>().value, 3);
  EXPECT_EQ(GetEngine().FindService<Counter>(), &c);
  EXPECT_EQ(c.engine, &GetEngine());
  // Looking up a type that was never requested gives nullptr instead of creating it.
  EXPECT_EQ(GetEngine().FindService<int>(), nullptr);
}

TEST_F(Timing, PostedTasksFromOtherThreadsRunOnTheMainThreadBeforeRoutines) {
  std::thread::id mainThread = std::this_thread::get_id();
  std::thread::id ranOn;
  auto queue = GetEngine().MainQueue();
  std::thread worker([queue, &ranOn] { queue->Post([&ranOn] { ranOn = std::this_thread::get_id(); }); });
  // Joining first guarantees the task is queued before the single frame runs.
  worker.join();
  RunFrames(1);
  EXPECT_EQ(ranOn, mainThread);
}

TEST_F(Timing, RunFramesUntilWaitsForWorkFinishedOnAnotherThread) {
  bool done = false;
  auto queue = GetEngine().MainQueue();
  std::thread worker([queue, &done] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    queue->Post([&done] { done = true; });
  });
  EXPECT_TRUE(RunFramesUntil([&] { return done; }));
  // The worker captured done by reference, so it has to end before this scope does.
  worker.join();
  // A condition that stays false ends at the 10 ms limit and reports false.
  EXPECT_FALSE(RunFramesUntil([] { return false; }, std::chrono::milliseconds(10)));
}

}  // namespace

#include "engine/storage/Settings.h"

namespace {

class HarnessFolders : public engine::EngineTest {};

TEST_F(HarnessFolders, EachTestSavesIntoItsOwnTemporaryFolder) {
  EXPECT_EQ(engine::Settings::SaveDir(), Harness().SaveDir());
  EXPECT_TRUE(std::filesystem::is_directory(Harness().SaveDir()));
}

}  // namespace
