#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "battle/MonsterMaker.h"
#include "bench/BattleMapBench.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/random/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineTest.h"
#include "stages/StageData.h"
#include "tables/Monster_Db.h"
#include "tables/TableRegistry.h"

// Distinct spawn points: a partial shuffle, so every point of the map taken costs microseconds
// however many there are. Waves of 12 and 20 monsters, each filled over its two frames, are
// compared with two BM_EmptyFrame of the same run: the target is at most 10 % of a 16.7 ms frame
// (1.67 ms). Between waves the scene runs 2.5 s, as in play, so the last wave's effects are gone.
// RelWithDebInfo, shared 15-core machine (load 13): 12 monsters 0.45-0.48 ms, 20 monsters
// 0.73-0.77 ms, empty frame 52 ns: both within the target. Before a removed unit took its HP bar
// along, every wave left its bars following nothing and the figure grew with the run (12
// monsters 0.95 ms after half a second of iterations, 8.6 ms after three).

namespace {

void BM_DrawDistinctPoints(benchmark::State& state) {
  engine::Random::InitState(7);
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(qv::MonsterMaker::DrawDistinct(count, count, "bench"));
}
BENCHMARK(BM_DrawDistinctPoints)->Arg(12)->Arg(200);

void BM_FillMonsterWave(benchmark::State& state) {
  engine::TestEngine test(7);
  qv::MainSceneMgr* scene = qvbench::EnterBattleScene(state, test);
  if (!scene) return;
  qv::MainSceneMgr& director = *scene;
  engine::GameObject* map = engine::Instantiate("Map/Forest_Map_01");
  auto* maker = map->GetTransform().Find("MonsterMaker")->GetGameObject().GetComponent<qv::MonsterMaker>();
  // The shipped maps hold at most 14 points: a larger wave gets points of its own.
  const auto size = static_cast<std::size_t>(state.range(0));
  for (std::size_t i = maker->_PositionList.size(); i < size; ++i) {
    engine::GameObject& point = engine::GameObject::Create("Point", &maker->GetGameObject());
    point.GetTransform().SetPosition(
        {-10.0f + 2.0f * static_cast<float>(i % 10), 0.0f, i < 10 ? 3.0f : -3.0f});
    maker->_PositionList.emplace_back(&point.GetTransform());
  }
  const std::string code(qv::TableRegistry::_Monster_DB->rowNames.front());
  const qv::MyMobData wave{std::vector<std::string>(size, code), 1};
  for (auto _ : state) {
    maker->StartRoutine("ShowMonster", maker->ShowMonster(wave));
    test.RunFrames(2);
    state.PauseTiming();
    for (const auto& mob : director._MonsterList)
      if (mob) engine::Destroy(&mob->GetGameObject());
    director._MonsterList.clear();
    // Waves come seconds apart: the last wave's effects end before the next one.
    test.RunFrames(150);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FillMonsterWave)->Arg(12)->Arg(20);

}  // namespace
