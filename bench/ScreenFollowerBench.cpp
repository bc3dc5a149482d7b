#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/SetWorldPostionToUIScreenScript.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/UiRoot.h"

namespace {

// Walks its object round a circle, as units do under their info bars.
class Walker : public engine::Component {
 public:
  void Update() override {
    phase += 0.02f;
    GetTransform().SetPosition({5.0f * std::cos(phase), 3.0f * std::sin(phase), 0.0f});
  }
  float phase = 0.0f;
};

// A battle-like scene: a main camera and a UI root; `followers` bars over walking targets.
void Scene(int followers) {
  engine::GameObject& cam = engine::GameObject::Create("Main Camera");
  cam.SetTag(engine::Camera::kMainCameraTag);
  cam.AddComponent<engine::Camera>().SetOrthographic(true);
  cam.GetTransform().SetPosition({0, 0, -10});
  engine::UiRoot& ui = engine::UiRoot::Create();
  for (int i = 0; i < followers; ++i) {
    engine::GameObject& unit = engine::GameObject::Create("Unit");
    unit.AddComponent<Walker>().phase = static_cast<float>(i);
    auto& bar = engine::GameObject::Create("HpBar", &ui.GetGameObject())
                    .AddComponent<qv::SetWorldPostionToUIScreenScript>();
    bar.AddPos = {0, 150, 0};
    bar.SetTarget(unit);
  }
}

// The followers' share of the frame: this minus the same scene without followers.
void BM_Frame300ScreenFollowers(benchmark::State& state) {
  engine::TestEngine test;
  Scene(300);
  test.RunFrames(2);
  for (auto _ : state) test.RunFrames(1);
}
BENCHMARK(BM_Frame300ScreenFollowers)->Unit(benchmark::kMicrosecond);

void BM_Frame300WalkersNoFollowers(benchmark::State& state) {
  engine::TestEngine test;
  Scene(0);
  for (int i = 0; i < 300; ++i) {
    engine::GameObject::Create("Unit").AddComponent<Walker>().phase = static_cast<float>(i);
    engine::GameObject::Create("HpBar", &engine::UiRoot::Active()->GetGameObject());
  }
  test.RunFrames(2);
  for (auto _ : state) test.RunFrames(1);
}
BENCHMARK(BM_Frame300WalkersNoFollowers)->Unit(benchmark::kMicrosecond);

}  // namespace
