#include <benchmark/benchmark.h>

#include <vector>

#include "battle/MainSceneMgr.h"
#include "battle/Unit.h"
#include "combat/DamageLabel.h"
#include "core/SetWorldPostionToUIScreenScript.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/UiRoot.h"

namespace {

// A fight shows about 60 numbers a second. Each iteration is one second of them at 60 frames:
// one label shown per frame, each back in the pool a second later. The goal: pooled labels cost
// at most a tenth of labels made and destroyed per hit. Both variants keep about 60 labels
// following their unit (BM_SixtyLabelsFollowing); a label's own life is the variant less that.
// Lives (BM_Sixty*LabelLives) time a label's own life without a second of following.
// RelWithDebInfo, shared 15-core machine (load 3-15), interleaved runs, minima, before and after
// routines stopped by their owner's list, pools handed out and found by slot, still followers kept
// their place and the pool kept the asked-for component: pooled lives 0.058 -> 0.034 ms, created
// lives 0.394 -> 0.279 ms (pooled 15 % -> 12 % of created); following 0.37 -> 0.15 ms; whole
// seconds pooled 0.45 -> 0.20 ms, created 0.86 -> 0.41 ms.
// Then (load 17-21, interleaved, minima of 10 x 0.05 s runs), with routine frames reused, the pool's
// address table, a returning follower writing its known placement, components reading their own
// transform directly and no-op pool moves skipped: pooled lives 33.8 -> 29.6 us, created lives
// 323 -> 288 us (the shared work made both faster, so the ratio held: 10.5 % -> 10.3 % at this
// load, 12 % at the quieter reading above). Not yet a tenth with margin: about a third of a pooled
// life is the two activation walks (cache misses on each component of the label's four objects),
// a tenth the pool's own bookkeeping; the rest (placement, scatter draws, the removal routine,
// the text) is work a created label does too.
// Then (load 20-23, interleaved, 20 runs of 0.05 s each), with walks passing by children that
// follow or are hidden and components marked quiet, unread: pooled lives 28.2 -> 24.6 us (medians
// 29.2 -> 25.5), created lives 237 -> 227 us (medians 250 -> 245, noise): pooled 11.9 % -> 10.9 %
// of created (medians 11.7 % -> 10.4 %). Taking the label root's one quiet component (its widget)
// off the template altogether saved 7 %: each component a walk reads is a cache miss. What is left
// of a pooled life: the two walks over the root and its scatter object (a third), the follower's
// placement key (a sixth), the removal routine's start (a tenth), the scatter draws and the frames.
engine::ObjectPool& Scene() {
  qv::DamageLabel::RegisterTemplates();
  engine::GameObject& cam = engine::GameObject::Create("Main Camera");
  cam.SetTag(engine::Camera::kMainCameraTag);
  cam.AddComponent<engine::Camera>();
  engine::UiRoot& ui = engine::UiRoot::Create();
  engine::ObjectPool& pool = engine::GameObject::Create(qv::MainSceneMgr::kUIPoolName, &ui.GetGameObject())
                                 .AddComponent<engine::ObjectPool>();
  pool.SetPoolName(qv::MainSceneMgr::kUIPoolName);
  return pool;
}

void BM_SixtyPooledLabelsASecond(benchmark::State& state) {
  engine::TestEngine test;
  engine::ObjectPool& pool = Scene();
  engine::GameObject& over = engine::GameObject::Create("Target");
  // Warm: the pool holds the second's worth of labels.
  for (int i = 0; i < 70; ++i) {
    pool.Spawn<qv::DamageLabel>(qv::Unit::kDamageLabel)->SetDamageLabel(i, {}, over);
    test.RunFrames(1);
  }
  for (auto _ : state) {
    for (int frame = 0; frame < 60; ++frame) {
      pool.Spawn<qv::DamageLabel>(qv::Unit::kDamageLabel)
          ->SetDamageLabel(frame * 37, engine::Color::White(), over);
      test.RunFrames(1);
    }
  }
}
BENCHMARK(BM_SixtyPooledLabelsASecond)->Unit(benchmark::kMillisecond);

// The same second with every label made from its template and destroyed a second later.
void BM_SixtyCreatedLabelsASecond(benchmark::State& state) {
  engine::TestEngine test;
  (void)Scene();
  engine::UiRoot& ui = *engine::UiRoot::Active();
  engine::GameObject& over = engine::GameObject::Create("Target");
  for (auto _ : state) {
    for (int frame = 0; frame < 60; ++frame) {
      engine::GameObject* label = engine::Instantiate(qv::Unit::kDamageLabel, &ui.GetGameObject());
      label->GetComponent<qv::DamageLabel>()->SetDamageLabel(frame * 37, engine::Color::White(), over);
      test.RunFrames(1);
    }
  }
}
BENCHMARK(BM_SixtyCreatedLabelsASecond)->Unit(benchmark::kMillisecond);

// What both variants share: the same 60 labels alive and following their unit on the screen every
// frame, none shown or put away. A label's life (spawn or make, fill, put back or destroy) is a
// variant's time less this one.
void BM_SixtyLabelsFollowing(benchmark::State& state) {
  engine::TestEngine test;
  (void)Scene();
  engine::UiRoot& ui = *engine::UiRoot::Active();
  engine::GameObject& over = engine::GameObject::Create("Target");
  for (int i = 0; i < 60; ++i) {
    engine::GameObject* label = engine::Instantiate(qv::Unit::kDamageLabel, &ui.GetGameObject());
    label->GetComponent<qv::DamageLabel>()->SWPTUISS->SetTarget(over);
  }
  test.RunFrames(1);
  for (auto _ : state) test.RunFrames(60);
}
BENCHMARK(BM_SixtyLabelsFollowing)->Unit(benchmark::kMillisecond);

// A label's own life, without a second of following: 60 labels shown (spawned and filled), one
// frame run (their first placement, scatter and despawn routine), all put back, one frame run.
void BM_SixtyPooledLabelLives(benchmark::State& state) {
  engine::TestEngine test;
  engine::ObjectPool& pool = Scene();
  engine::GameObject& over = engine::GameObject::Create("Target");
  std::vector<qv::DamageLabel*> shown(60);
  auto show = [&] {
    for (int i = 0; i < 60; ++i) {
      shown[static_cast<std::size_t>(i)] = pool.Spawn<qv::DamageLabel>(qv::Unit::kDamageLabel);
      shown[static_cast<std::size_t>(i)]->SetDamageLabel(i * 37, engine::Color::White(), over);
    }
    test.RunFrames(1);
    for (qv::DamageLabel* label : shown) label->Despawn();
    test.RunFrames(1);
  };
  show();  // warm: the pool holds 60 labels
  for (auto _ : state) show();
}
BENCHMARK(BM_SixtyPooledLabelLives)->Unit(benchmark::kMillisecond);

// The same lives with every label made from its template and destroyed.
void BM_SixtyCreatedLabelLives(benchmark::State& state) {
  engine::TestEngine test;
  (void)Scene();
  engine::UiRoot& ui = *engine::UiRoot::Active();
  engine::GameObject& over = engine::GameObject::Create("Target");
  std::vector<qv::DamageLabel*> shown(60);
  for (auto _ : state) {
    for (int i = 0; i < 60; ++i) {
      shown[static_cast<std::size_t>(i)] =
          engine::Instantiate(qv::Unit::kDamageLabel, &ui.GetGameObject())->GetComponent<qv::DamageLabel>();
      shown[static_cast<std::size_t>(i)]->SetDamageLabel(i * 37, engine::Color::White(), over);
    }
    test.RunFrames(1);
    for (qv::DamageLabel* label : shown) label->Despawn();
    test.RunFrames(1);
  }
}
BENCHMARK(BM_SixtyCreatedLabelLives)->Unit(benchmark::kMillisecond);

// The frames alone, for the difference.
void BM_SixtyEmptyFrames(benchmark::State& state) {
  engine::TestEngine test;
  (void)Scene();
  for (auto _ : state) test.RunFrames(60);
}
BENCHMARK(BM_SixtyEmptyFrames)->Unit(benchmark::kMillisecond);

}  // namespace
