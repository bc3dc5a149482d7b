/*
 * Checks that a log capture records lines in order with their levels for as long as it lives, and
 * passes them on to the sink set before it.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"

namespace {

TEST(Log, CaptureKeepsLinesInOrderWithLevels) {
  engine::LogCapture capture;
  engine::Log::Info("one");
  engine::Log::Warning("two");
  engine::Log::Error("three");
  ASSERT_EQ(capture.Lines().size(), 3u);
  EXPECT_EQ(capture.Lines()[1], (engine::LogLine{engine::LogLevel::Warning, "two"}));
  EXPECT_EQ(capture.Texts(engine::LogLevel::Error), std::vector<std::string>{"three"});
  EXPECT_EQ(capture.Count("t"), 2);
}

TEST(Log, CaptureStopsWhenDestroyed) {
  std::vector<engine::LogLine> seen;
  engine::Log::SetSink([&](const engine::LogLine& line) { seen.push_back(line); });
  {
    engine::LogCapture inner;
    engine::Log::Info("inside");
    EXPECT_TRUE(inner.Contains("inside"));
  }
  engine::LogCapture outer;
  engine::Log::Info("after");
  EXPECT_EQ(outer.Texts(), std::vector<std::string>{"after"});
  // Both lines also reached the first sink, one through each capture.
  EXPECT_EQ(seen.size(), 2u);
  // The sink refers to a local vector, so it has to go before the test returns.
  engine::Log::SetSink({});
}

}  // namespace
