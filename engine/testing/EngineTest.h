/*
 * A test fixture that owns an engine harness from SetUp to TearDown and forwards its helpers to
 * it. The helpers dereference test_, which is null outside that span, so a derived SetUp has to
 * call this one before using them.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/testing/TestEngine.h"

namespace engine {

// GoogleTest fixture: one TestEngine per test.
class EngineTest : public ::testing::Test {
 protected:
  // Seed() is called here and not in a constructor, so an override in a derived fixture takes
  // effect.
  void SetUp() override { test_ = std::make_unique<TestEngine>(Seed()); }
  void TearDown() override { test_.reset(); }
  // Override to seed the random source differently.
  virtual std::uint32_t Seed() const { return TestEngine::kDefaultSeed; }

  void RunFrames(int frames) { test_->RunFrames(frames); }
  void RunSeconds(double seconds) { test_->RunSeconds(seconds); }
  void LoadSceneNow(const std::string& name) { test_->LoadSceneNow(name); }
  bool RunFramesUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    return test_->RunFramesUntil(done, limit);
  }
  Engine& GetEngine() { return test_->Get(); }
  FakeClock& TestClock() { return test_->Clock(); }
  LogCapture& Logs() { return test_->Logs(); }
  TestEngine& Harness() { return *test_; }

 private:
  std::unique_ptr<TestEngine> test_;
};

}  // namespace engine
