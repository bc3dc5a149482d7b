#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameStartup.h"
#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "battle/Player.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "engine/object/Resources.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "stages/StageData.h"
#include "tests/battle/BattleRecord.h"

namespace qv {

// The game's own templates and scenes with the shipped tables, a record with one character,
// and "MainScene" loaded for a stage request.
class DirectorTest : public BattleRecordTest {
 protected:
  void SetUp() override {
    BattleRecordTest::SetUp();
    engine::Localization::Load(std::filesystem::path(std::getenv("QV_DATA_DIR")) / "loc");
    GameStartup::Register();
    engine::SceneManager::Register("LobbyScene", [](engine::Scene&) {});
    engine::SceneManager::Register("DungeonLobbyScene", [](engine::Scene&) {});
    engine::Instantiate(std::string(MyAudioMgr::kTemplatePath));
    hero_ = Owned("Char_01", 1, {"Char_01_0"});
    MyUtil::ReloadCharStat();
    RunFrames(1);
  }

  // Stores the request as the lobby does and loads the battle scene; its first frame runs.
  void Enter(std::shared_ptr<StageData> request) {
    MainSceneMgr::_StageData = std::move(request);
    LoadSceneNow(MainSceneMgr::kSceneName);
    RunFrames(1);
  }
  // A first adventure map with its monsters removed, for tests that place their own.
  void EnterEmptyMap() {
    Enter(Adventure("Stage_1_2_1"));
    RunFrames(1);
    for (const auto& mob : Mgr()._MonsterList)
      if (mob) engine::Destroy(&mob->GetGameObject());
    Mgr()._MonsterList.clear();
    RunFrames(1);
  }
  static std::shared_ptr<StageData> Adventure(const std::string& stage) {
    return MyUtil::GetNewStageData(stage);
  }
  static MainSceneMgr& Mgr() { return *MainSceneMgr::Singleton(); }
  static std::string Active() { return engine::SceneManager::GetActiveScene().Name(); }
  static std::string Music() { return MyAudioMgr::instance ? MyAudioMgr::instance->_CurrentMusicClip : ""; }
  static bool AutoPlayOn() {
    Player* player = Mgr().GetMyCharPlayer();
    return player && !player->_CustomMove && player->GetTransform().Find("AI")->GetGameObject().ActiveSelf();
  }

  std::shared_ptr<CharData> hero_;
};

}  // namespace qv
