#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "battle/Monster.h"
#include "battle/Player.h"
#include "battle/Unit.h"
#include "battle/UnitParts.h"
#include "bench/BattleMapBench.h"
#include "core/MyUtil.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestEngine.h"
#include "engine/time/Time.h"
#include "shops/CharData.h"
#include "stages/StageData.h"
#include "tables/Monster_Db.h"
#include "tables/TableRegistry.h"

// Frame costs of the battle. Compare each against BM_EmptyFrame of the same run: the targets
// are 200 walking units at most 1.5 times 200 plain force-driven bodies, and a whole battle
// frame (200 units, 100 bullets) at most 1 % of a 16.7 ms frame above the empty one.
// Measured (RelWithDebInfo, shared machine, best of interleaved runs): the battle frame 7.5 ms
// before triggers left Bullet, 2.8 ms now; about 10,000 trigger pairs a step (the monsters'
// sights, the archers' gun ranges, the bullets' sensors), each tracked and sent as a stay.
// The fighters (and the farm's own character) cannot fall: earlier runs lost units as they
// measured, and a run of a few seconds ended in the own character's game over.

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int kUnits = 200;
constexpr int kBullets = 100;

Vector3 Spot() { return {engine::Random::Range(-14.0f, 14.0f), 0, engine::Random::Range(-8.0f, 8.0f)}; }

// The plain body: velocity cleared, then a forward force, each physics step.
class Pusher : public engine::Component {
 public:
  engine::Rigidbody* body = nullptr;
  void FixedUpdate() override {
    body->SetVelocity({0, 0, 0});
    body->AddForce(GetTransform().Forward() * 10.0f);
  }
};

void BM_EmptyFrame(benchmark::State& state) {
  engine::TestEngine test(7);
  for (auto _ : state) test.RunFrames(1);
}
BENCHMARK(BM_EmptyFrame);

void BM_PlainBodiesPushedByForce(benchmark::State& state) {
  engine::TestEngine test(7);
  for (int i = 0; i < kUnits; ++i) {
    GameObject& object = GameObject::Create("Body");
    object.GetTransform().SetPosition(Spot());
    object.GetTransform().SetEulerAngles({0, engine::Random::Range(0.0f, 359.0f), 0});
    auto& body = object.AddComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    GameObject::Create("Collider", &object).AddComponent<engine::SphereCollider>().SetRadius(0.45f);
    object.AddComponent<Pusher>().body = &body;
  }
  for (auto _ : state) test.RunFrames(1);
}
BENCHMARK(BM_PlainBodiesPushedByForce);

void BM_UnitsWalkingAndFacing(benchmark::State& state) {
  engine::TestEngine test(7);
  for (int i = 0; i < kUnits; ++i) {
    GameObject& root = qv::UnitParts::Build("Unit", qv::UnitPartsData{}, "Unit");
    root.GetTransform().SetPosition(Spot());
    qv::Unit& unit = root.AddComponent<qv::Unit>();
    unit._CharData = std::make_shared<qv::CharData>();
    unit._CharData->_PassiveData._MoveSpeed = 2.0f;
    unit.SetRandomBodyAngle();
  }
  for (auto _ : state) test.RunFrames(1);
}
BENCHMARK(BM_UnitsWalkingAndFacing);

// A director's map with 200 monsters swinging and walking and 100 bullet triggers flying.
void BM_BattleFrame(benchmark::State& state) {
  engine::TestEngine test(7);
  qv::MainSceneMgr* scene = qvbench::EnterBattleScene(state, test);
  if (!scene) return;
  qv::MainSceneMgr& director = *scene;
  director._Map = engine::Instantiate("Map/Forest_Map_01");
  if (qv::Player* own = director.GetMyCharPlayer(); own && own->_CharData) {
    own->_CharData->_PassiveData._MaxHP = 1'000'000'000;
    own->_CharData->_HP = 1'000'000'000;
  }
  const auto& mobs = qv::TableRegistry::_Monster_DB;
  for (int i = 0; i < kUnits; ++i) {
    const std::string code(mobs->rowNames[static_cast<std::size_t>(i) % mobs->rowNames.size()]);
    GameObject* object = engine::Instantiate("Mob/" + mobs->GetRow(code)->_PrefabName, Spot());
    auto* monster = object->GetComponent<qv::Monster>();
    monster->SetMobCode(1, code, i % 2 == 0 ? qv::MyCharType::Monster : qv::MyCharType::Hero);
    // Nobody falls while measured (the own character neither): the frame keeps its 200
    // fighters however long the run.
    monster->_CharData->_PassiveData._MaxHP = 1'000'000'000;
    monster->_CharData->_HP = 1'000'000'000;
    monster->ShowInfoUI("Monster");
    director._MonsterList.emplace_back(&object->GetTransform());
  }
  for (int i = 0; i < kBullets; ++i) {
    GameObject& bullet = GameObject::Create("Bullet");
    bullet.SetTag("Bullet");
    bullet.GetTransform().SetPosition(Spot());
    auto& body = bullet.AddComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    GameObject& sensor = GameObject::Create("Check", &bullet);
    sensor.SetTag("Check");
    auto& sphere = sensor.AddComponent<engine::SphereCollider>();
    sphere.SetRadius(0.2f);
    sphere.SetIsTrigger(true);
    bullet.AddComponent<Pusher>().body = &body;
  }
  test.RunFrames(2);
  qvbench::RunBattleFrames(state, test);
  engine::Time::timeScale = 1.0f;
}
BENCHMARK(BM_BattleFrame);

}  // namespace
