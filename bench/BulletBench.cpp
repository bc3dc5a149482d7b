#include <benchmark/benchmark.h>

#include "battle/MainSceneMgr.h"
#include "bench/BattleMapBench.h"
#include "combat/Bullet.h"
#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/random/Random.h"
#include "engine/testing/TestEngine.h"
#include "engine/time/Time.h"

// A battle frame with 300 stage bullets in flight, a third of them homing (their sensors and
// sights included), against one with 300 plain rigid bodies driven forward the same way. The
// goal: the bullets' frame costs at most twice the plain one.
// Measured (RelWithDebInfo, shared machine at load 7-14 from other builds; --benchmark_min_time=0.5,
// five repetitions, three interleaved rounds of each version, minima then medians):
// - before triggers left Bullet: plain 258 µs, bullets 697 µs (2.7 times);
// - before the ghost-body and trigger-read changes: plain 51 / 67 µs, bullets 180 / 201 µs (3.5 /
//   3.0 times on this loaded machine; 55 and 126 µs, 2.3 times, on a quieter one);
// - after them: plain 49 / 57 µs, bullets 126 / 141 µs (2.5 times; 45 and 112 µs on a quieter moment).
// Still bodies (the bullets' "Check" and sight sensors) no longer enter the step's body passes,
// ghost bodies skip reading and writing poses they do not need, a trigger's shape is read once
// where the overlaps are found, and a transform set to the value it has leaves its subtree alone.
// Then: the bullets live under the battle pool, whose pose is the exact identity, so their world
// values are their local ones (bit for bit what the products give, checked per value) and setting
// a position takes no inverse; a sensor sitting on its bullet (no offset, turn or scale of its
// own) reads the bullet's pose for its overlap shape, its own cache left alone; colliders whose
// inputs cannot have changed are not re-examined before a step. Interleaved, load 11-27 (other
// builds and a test run), twelve runs of each, minima: before plain 39.0 µs, bullets 86.5 µs
// (2.2 times); after plain 35.8 µs, bullets 72.7 µs (2.0 times). The spread between runs is
// wider than the change (bullets 73-123 µs after, 87-144 µs before), so the goal of twice is met
// only at the minima, and only just. What is left is per collider: the bullet's 2.3 colliders
// (itself, its "Check", a homing one its sight) each take a place in the overlap sweep.
// Next round: a transform whose children are all dirty already marks only itself (a bullet's
// picture and sensors stay dirty between steps), and the overlap pass reads a trigger's centre
// and radius itself. Interleaved with the build before, load 8-15, four rounds of three runs
// (CPU time, minima / medians): before plain 32.5 / 32.8 µs, bullets 64.3 / 65.2 µs (1.98 /
// 1.99 times); after plain 24.0 / 24.4 µs, bullets 47.7 / 48.5 µs (1.99 / 1.99 times). Both
// frames are a quarter cheaper, the ratio stays just under twice: the cuts are per collider and
// per moved object, and the plain frame gains from them as much, in proportion, as the bullets'.
// Then a bullet already on the ground skips its pin's write. On a quiet machine (load 1-2), seven
// rounds of four 0.5 s runs: plain 22.9-23.4 / 23.4-23.6 µs, bullets 44.1-45.8 / 44.2-47.3 µs,
// 1.90-1.99 / 1.90-2.02 times (one round before the change: 1.97 / 2.07). Runs of 0.05 s read
// about three times: their first steps carry the bullets' start (first overlaps, homing targets).

namespace {

constexpr int kCount = 300;
constexpr float kSpread = 12.0f;

// The plain body's drive: velocity cleared and a forward force each physics step.
class Mover : public qv::MyClass {
 public:
  engine::Ref<engine::Rigidbody> body;
  void FixedUpdate() override {
    engine::Rigidbody* rb = body.Get();
    if (!rb) return;
    rb->SetVelocity(engine::Vector3::Zero());
    rb->AddForce(_transform().Forward() * (engine::Time::fixedDeltaTime * 3795.0f));
  }
};

engine::Vector3 Spot() {
  return {engine::Random::Range(-kSpread, kSpread), 0.0f,
          engine::Random::Range(-kSpread / 2.0f, kSpread / 2.0f)};
}

engine::Vector3 Heading() { return {0.0f, engine::Random::Range(0.0f, 360.0f), 0.0f}; }

void BM_PlainMovingBodies(benchmark::State& state) {
  engine::TestEngine test(17);
  if (!qvbench::EnterBattleScene(state, test)) return;
  for (int i = 0; i < kCount; ++i) {
    engine::GameObject& object = engine::GameObject::Create("Plain");
    object.GetTransform().SetPosition(Spot());
    object.GetTransform().SetEulerAngles(Heading());
    engine::Rigidbody& body = object.AddComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    engine::SphereCollider& sphere = object.AddComponent<engine::SphereCollider>();
    sphere.SetRadius(0.3f);
    sphere.SetIsTrigger(true);
    object.AddComponent<Mover>().body = &body;
  }
  test.RunFrames(2);
  qvbench::RunBattleFrames(state, test);
}
BENCHMARK(BM_PlainMovingBodies);

void BM_StageBulletsInFlight(benchmark::State& state) {
  engine::TestEngine test(17);
  qv::MainSceneMgr* scene = qvbench::EnterBattleScene(state, test);
  if (!scene || !scene->_Pool) return;
  for (int i = 0; i < kCount; ++i) {
    const char* path = i % 3 == 0 ? qv::Bullet::kHomingPath : qv::Bullet::kNormalPath;
    engine::GameObject* made = scene->_Pool->Spawn(path, Spot());
    if (!made) {
      state.SkipWithError("no bullet template");
      return;
    }
    made->GetTransform().SetEulerAngles(Heading());
    made->GetComponent<qv::Bullet>()->SetBulletSpeed(1.0f);
  }
  test.RunFrames(2);
  qvbench::RunBattleFrames(state, test);
}
BENCHMARK(BM_StageBulletsInFlight);

}  // namespace
