#include <gtest/gtest.h>

#include "engine/scene/StaticReset.h"

namespace {

// Every static the game keeps starts each test as a fresh process would have it, so a test
// passes the same alone, in its whole binary and shuffled.
class FreshStatics : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { engine::StaticReset::RunAll(); }
  void OnTestEnd(const ::testing::TestInfo&) override { engine::StaticReset::RunAll(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStatics);
  return RUN_ALL_TESTS();
}
