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
// however many there are. A 12-monster wave, filled over its two frames, is compared with two
// BM_EmptyFrame of the same run: the target is at most 10 % of a 16.7 ms frame.

namespace {

void BM_DrawDistinctPoints(benchmark::State& state) {
  engine::Random::InitState(7);
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(qv::MonsterMaker::DrawDistinct(count, count, "bench"));
}
BENCHMARK(BM_DrawDistinctPoints)->Arg(12)->Arg(200);

void BM_FillTwelveMonsterWave(benchmark::State& state) {
  engine::TestEngine test(7);
  qv::MainSceneMgr* scene = qvbench::EnterBattleScene(state, test);
  if (!scene) return;
  qv::MainSceneMgr& director = *scene;
  engine::GameObject* map = engine::Instantiate("Map/Forest_Map_01");
  auto* maker = map->GetTransform().Find("MonsterMaker")->GetGameObject().GetComponent<qv::MonsterMaker>();
  const std::string code(qv::TableRegistry::_Monster_DB->rowNames.front());
  const qv::MyMobData wave{std::vector<std::string>(12, code), 1};
  for (auto _ : state) {
    maker->StartRoutine("ShowMonster", maker->ShowMonster(wave));
    test.RunFrames(2);
    state.PauseTiming();
    for (const auto& mob : director._MonsterList)
      if (mob) engine::Destroy(&mob->GetGameObject());
    director._MonsterList.clear();
    test.RunFrames(1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FillTwelveMonsterWave);

}  // namespace
