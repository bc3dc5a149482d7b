/*
 * Times a frame that drives 10,000 routines: 5,000 objects run two each, one resuming every frame
 * and one waiting out a second.
 */
#include <benchmark/benchmark.h>

#include "engine/object/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/testing/TestEngine.h"

namespace {

// Once-a-frame and once-a-second routines, as the game's counters and effects run them.
class Ticker : public engine::Component {
 public:
  int ticks = 0;
  engine::Routine EveryFrame() {
    while (true) {
      ++ticks;
      co_await engine::NextFrame();
    }
  }
  engine::Routine EverySecond() {
    while (true) {
      // The wait precedes the count, so the first second adds nothing here, whereas EveryFrame
      // counts before it first waits.
      co_await engine::WaitSeconds(1.0f);
      ++ticks;
    }
  }
};

void BM_Frame10000Routines(benchmark::State& state) {
  engine::TestEngine test;
  for (int i = 0; i < 5000; ++i) {
    auto& t = engine::GameObject::Create("T").AddComponent<Ticker>();
    t.StartRoutine("Frame", t.EveryFrame());
    t.StartRoutine("Second", t.EverySecond());
  }
  test.RunFrames(2);
  for (auto _ : state) test.RunFrames(1);
}
BENCHMARK(BM_Frame10000Routines)->Unit(benchmark::kMicrosecond);

}  // namespace
