#include <benchmark/benchmark.h>

#include <vector>

#include "battle/JumpMoveItem.h"
#include "battle/MainSceneMgr.h"
#include "bench/BattleMapBench.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/testing/TestEngine.h"

// Drops in flight with the pet fetching among them. Compare against BM_PickupEmptyFrame of the
// same run: the target is a tenth of the battle frame's 1 % of 16.7 ms (16.7 µs) above the
// empty frame. Arg 0 is the map with its hero and pet alone, arg 1 adds the drops.
// Measured (RelWithDebInfo, shared machine): empty 52 ns, arg 0 5.3 µs and arg 1 61 µs before
// triggers left Bullet; arg 0 6.0 µs, arg 1 51 µs after. At load 7-14 from other builds, best of
// interleaved runs: before the ghost-body and pose changes empty 66 ns, arg 0 8.2 µs, arg 1 75 µs;
// now 55 ns, 6.2 µs and 65 µs. The goal (arg 1 at most 16.7 µs above the empty frame) is not met.
// After the flush and Bullet pass cuts (colliders with unchanged inputs skipped, Bullet's gravity
// and force-clearing passes skipped), interleaved, load 11-27, twelve runs, minima: empty 53 ns,
// arg 0 4.2 µs, arg 1 41.3 µs against 42.5 µs before (the drops' share ≈37 µs): within the runs'
// spread, and far from 16.7 µs.
// A drop flies with gravity off and its solid sphere raised ten units (it lands as a ground-level
// trigger), above the ground and the walls: in flight it meets only the other drops in the air,
// dynamic against dynamic pairs that need Bullet's solver. Of the drops' frame, Bullet's own work
// (integration, boxes, islands, solver) is about two fifths, our synchronisation about a fifth,
// the drops' routines, tweens and speed checks and the frame loop the rest.
// Next round: Bullet's solver sees only the bodies of a batch's contacts (it converted and wrote
// back every drop of its islands, most touching nothing), straight bodies step without the
// unused world inertia tensor, and trigger shapes are read in line. Interleaved with the build
// before, load 8-15, four rounds of three runs (CPU time, minima / medians): empty 50 ns both;
// arg 0 3.53 / 3.59 µs before, 3.43 / 3.49 µs after; arg 1 34.8 / 35.3 µs before, 29.8 / 30.4 µs
// after. The drops' share fell from ≈31 to ≈26 µs, still far from 16.7 µs: Bullet's box updates
// and sweep for a hundred moving solids (≈15 % of the frame), its islands (≈5 %), our sync and
// sweep, and the drops' own routines and tweens remain, each a fraction of what the goal needs
// cut. Swapping in Bullet's tree broadphase was tried and measured slower (52 µs against 30 µs).

namespace {

constexpr int kDrops = 100;

// A drop as the coin and the stage item are built on the base: a body, a sphere, a picture.
qv::JumpMoveItem& MakeDrop(engine::Vector3 at) {
  engine::GameObject& root = engine::GameObject::Create("Drop");
  root.SetActive(false);
  root.SetTag(qv::JumpMoveItem::kItemTag);
  root.GetTransform().SetPosition(at);
  engine::Rigidbody& body = root.AddComponent<engine::Rigidbody>();
  body.SetUseGravity(false);
  engine::SphereCollider& sphere = root.AddComponent<engine::SphereCollider>();
  sphere.SetRadius(0.3f);
  engine::GameObject& picture = engine::GameObject::Create("Jump", &root);
  qv::JumpMoveItem& drop = root.AddComponent<qv::JumpMoveItem>();
  drop._Rigidbody = &body;
  drop._SC = &sphere;
  drop._JumpObj = &picture.GetTransform();
  root.SetActive(true);
  return drop;
}

void BM_PickupEmptyFrame(benchmark::State& state) {
  engine::TestEngine test(11);
  for (auto _ : state) test.RunFrames(1);
}
BENCHMARK(BM_PickupEmptyFrame);

void BM_PickupsInFlight(benchmark::State& state) {
  engine::TestEngine test(11);
  qv::MainSceneMgr* scene = qvbench::EnterBattleScene(state, test);
  if (!scene) return;
  qv::UserMgr::Singleton->_QVUserData.freePetValue = 1;
  scene->MakePet();
  if (scene->_PetList.empty()) {
    state.SkipWithError("the farm map made no pet");
    return;
  }
  std::vector<qv::JumpMoveItem*> drops;
  if (state.range(0) != 0)
    for (int i = 0; i < kDrops; ++i)
      drops.push_back(
          &MakeDrop({engine::Random::Range(-10.0f, 10.0f), 0.0f, engine::Random::Range(-6.0f, 6.0f)}));
  test.RunFrames(2);
  for (auto _ : state) {
    // Thrown again as each lands, so the hundred stay in the air; the pet keeps chasing.
    for (qv::JumpMoveItem* drop : drops)
      if (drop->_JumpDone) drop->SetPush(300.0f);
    test.RunFrames(1);
  }
  if (!qv::MainSceneMgr::Singleton()) state.SkipWithError("the battle ended while it was measured");
}
BENCHMARK(BM_PickupsInFlight)->Arg(0)->Arg(1);

}  // namespace
