#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "battle/MainSceneMgr.h"
#include "battle/Monster.h"
#include "battle/Player.h"
#include "bench/BattleMapBench.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/random/Random.h"
#include "engine/testing/TestEngine.h"
#include "shops/CharData.h"
#include "tables/Monster_Db.h"
#include "tables/TableRegistry.h"

// The unit AI's share of a battle frame: 200 AI-steered heroes searching among 100 monsters.
// Compare against BM_EmptyFrame of the same run: the target is a fifth of the battle frame's
// 1 % of 16.7 ms (33 µs) above the empty frame.
// Measured (RelWithDebInfo, shared machine, best of interleaved runs): before triggers left
// Bullet, arg 0 2.7 ms and arg 1 9.9 ms; now arg 0 1.3 ms and arg 1 3.5 ms. The AI's share is
// the sight spheres' overlaps: 200 of them overlap nearly every unit and each other, about
// 15,000 trigger pairs a step, each found, tracked and sent as a stay (the AI picks its target
// in its stay), some 150 ns a pair in all.

namespace {

constexpr int kHeroes = 200;
constexpr int kMonsters = 100;

engine::Vector3 Spot() {
  return {engine::Random::Range(-14.0f, 14.0f), 0, engine::Random::Range(-8.0f, 8.0f)};
}

void BM_AIEmptyFrame(benchmark::State& state) {
  engine::TestEngine test(7);
  for (auto _ : state) test.RunFrames(1);
}
BENCHMARK(BM_AIEmptyFrame);

void BM_AIUnitsAgainstMonsters(benchmark::State& state) {
  engine::TestEngine test(7);
  qv::MainSceneMgr* scene = qvbench::EnterBattleScene(state, test);
  if (!scene) return;
  qv::MainSceneMgr& director = *scene;
  const auto& mobs = qv::TableRegistry::_Monster_DB;
  for (int i = 0; i < kMonsters; ++i) {
    const std::string code(mobs->rowNames[static_cast<std::size_t>(i) % mobs->rowNames.size()]);
    engine::GameObject* object = engine::Instantiate("Mob/" + mobs->GetRow(code)->_PrefabName, Spot());
    auto* monster = object->GetComponent<qv::Monster>();
    monster->SetMobCode(1, code, qv::MyCharType::Monster);
    monster->SetFreeze(true);
    monster->_AtkStop = true;
    director._MonsterList.emplace_back(&object->GetTransform());
  }
  for (int i = 0; i < kHeroes; ++i) {
    engine::GameObject* object = engine::Instantiate("Character/MyChar/Char_01_0", Spot());
    auto* hero = object->GetComponent<qv::Player>();
    auto data = std::make_shared<qv::CharData>();
    data->_PassiveData._MaxHP = 100;
    data->_HP = 100;
    hero->SetCharDataWithCharType(data, qv::MyCharType::Player);
    hero->SetFreeze(true);
    hero->_AtkStop = true;
    if (state.range(0) != 0) hero->SetAI();
  }
  test.RunFrames(2);
  qvbench::RunBattleFrames(state, test);
}
BENCHMARK(BM_AIUnitsAgainstMonsters)->Arg(0)->Arg(1);

}  // namespace
