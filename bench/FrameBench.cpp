#include <benchmark/benchmark.h>

#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"

namespace {

// A typical per-frame mover: reads time, moves its own transform.
class Mover : public engine::Component {
 public:
  void Update() override {
    engine::Vector3 p = GetTransform().LocalPosition();
    p.x += speed * 0.016f;
    if (p.x > 10.0f) p.x = -10.0f;
    GetTransform().SetLocalPosition(p);
  }
  float speed = 1.0f;
};

void BM_Frame10000Objects(benchmark::State& state) {
  engine::TestEngine test;
  for (int i = 0; i < 10000; ++i) {
    engine::GameObject& o = engine::GameObject::Create("Obj");
    o.AddComponent<Mover>().speed = static_cast<float>(i % 7);
  }
  test.RunFrames(2);  // Starts and list merges out of the way
  for (auto _ : state) test.RunFrames(1);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Frame10000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
