/*
 * Checks that command-line words become run options, with bad input reported through the error
 * field, and that the headless loop stops at the limit it is given and returns the number of
 * frames it ran.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/scene/Runner.h"
#include "engine/testing/EngineTest.h"
#include "tests/engine/Probe.h"

namespace {

TEST(RunOptions, ParsesEveryOption) {
  auto o = engine::ParseRunOptions(
      {"--headless", "--frames", "10", "--seconds", "2.5", "--data-dir", "/d", "--save-dir", "/s"});
  EXPECT_TRUE(o.error.empty());
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 10);
  EXPECT_DOUBLE_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.dataDir, "/d");
  EXPECT_EQ(o.saveDir, "/s");
  EXPECT_TRUE(engine::ParseRunOptions({"--help"}).help);
  auto inlineForm = engine::ParseRunOptions({"--data-dir=/x", "--frames=3"});
  EXPECT_TRUE(inlineForm.error.empty());
  EXPECT_EQ(inlineForm.dataDir, "/x");
  EXPECT_EQ(inlineForm.frames, 3);
}

TEST(RunOptions, RejectsBadInput) {
  // "nan" is valid text for a floating-point number, so it needs a refusal of its own. --headless
  // is a plain switch and takes no value.
  const std::vector<std::vector<std::string>> bad = {{"--frames"},       {"--frames", "x"},
                                                     {"--frames", "-3"}, {"--seconds", "nan"},
                                                     {"--bogus"},        {"--headless=1"}};
  for (const auto& args : bad) EXPECT_FALSE(engine::ParseRunOptions(args).error.empty()) << args[0];
}

class Loop : public engine::EngineTest {};

TEST_F(Loop, HeadlessRunsTheAskedFramesOrSeconds) {
  auto& probe = engine::GameObject::Create("P").AddComponent<enginetest::Probe>();
  engine::RunOptions options;
  options.headless = true;
  options.frames = 5;
  EXPECT_EQ(engine::RunLoop(GetEngine(), options), 5);
  // -1 turns the frame limit off, so the second decides: 60 frames, which brings the same probe to
  // 5 + 60 = 65 updates.
  options.frames = -1;
  options.seconds = 1.0;
  EXPECT_EQ(engine::RunLoop(GetEngine(), options), 60);
  EXPECT_EQ(probe.updates, 65);
  // With both limits off the predicate ends the loop, after the 5 frames from 65 to 70 updates.
  options.seconds = -1.0;
  EXPECT_EQ(engine::RunLoop(GetEngine(), options, [&] { return probe.updates >= 70; }), 5);
  GetEngine().RequestQuit();
  EXPECT_EQ(engine::RunLoop(GetEngine(), options), 0);
}

}  // namespace
