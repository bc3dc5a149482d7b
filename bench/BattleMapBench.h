#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/GameStartup.h"
#include "battle/MainSceneMgr.h"
#include "core/MyUtil.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "stages/StageData.h"

namespace qvbench {

// The game's own start-up (tables, every template and scene, its persistent objects), then
// "MainScene" on a farm request: the director's map without the player's set-up. Null, with the
// benchmark skipped, when the data folder does not load.
inline qv::MainSceneMgr* EnterBattleScene(benchmark::State& state, engine::TestEngine& test) {
  const char* data = std::getenv("QV_DATA_DIR");
  if (!qv::GameStartup::LoadContent(data ? data : "data")) {
    state.SkipWithError("set QV_DATA_DIR to the data folder");
    return nullptr;
  }
  qv::GameStartup::Register();
  qv::GameStartup::MakePersistentObjects();
  engine::GameObject::Create("UserMgr").AddComponent<qv::UserMgr>();
  // The farm map stands its current character: a record with the first hero.
  qv::MyUtil::AddNewChar("Char_01");
  auto request = std::make_shared<qv::StageData>();
  request->_StageMode = qv::StageMode::MyFarm;
  qv::MainSceneMgr::_StageData = request;
  test.LoadSceneNow(qv::MainSceneMgr::kSceneName);
  test.RunFrames(1);
  // The farm's exit takes any unit that walks out of it and back in to the lobby: closed, so
  // the stand-ins wandering the map keep the battle going however long the benchmark runs.
  if (engine::GameObject* exit = engine::GameObject::Find("FarmPotal")) exit->SetActive(false);
  return qv::MainSceneMgr::Singleton();
}

// Runs the measured frames; a battle that ended meanwhile would measure an empty scene, so it
// fails the benchmark instead.
inline void RunBattleFrames(benchmark::State& state, engine::TestEngine& test) {
  for (auto _ : state) test.RunFrames(1);
  if (!qv::MainSceneMgr::Singleton()) state.SkipWithError("the battle ended while it was measured");
}

}  // namespace qvbench
