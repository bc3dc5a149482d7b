#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/MainSceneMgr.h"
#include "battle/Player.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "shops/CharData.h"
#include "stages/Event_Cut_01.h"
#include "stages/StageData.h"
#include "tests/game/GameFixture.h"

namespace {

// A new player's first stage: the opening cut-scene once, then the stage's maps.
class FirstStageRunTest : public gametest::GameTest {
 protected:
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }
  static qv::MainSceneMgr* Director() { return qv::MainSceneMgr::Singleton(); }
  static qv::Player* Me() { return Director() ? Director()->GetMyCharPlayer() : nullptr; }
  static bool InBattle() { return SceneName() == "MainScene" && Me() != nullptr; }
  // The flow is under test, not the balance: the hero wins each map well inside its time.
  static void Strengthen() {
    qv::CharData& hero = *Me()->_CharData;
    hero._PassiveData._ATK = std::max(hero._PassiveData._ATK, 400);
    hero._PassiveData._MaxHP = std::max(hero._PassiveData._MaxHP, 5000);
    hero._HP = hero._PassiveData._MaxHP;
  }
};

TEST_F(FirstStageRunTest, TheCutSceneOpensTheFirstStageOnceThenTheStagePlays) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Robin"));
  ASSERT_TRUE(Press("World map"));
  ASSERT_TRUE(Press("AutoHpPotionBtn"));
  ASSERT_TRUE(Press("Set off"));
  RunFrames(2);
  ASSERT_TRUE(Press("1-1 New"));
  ASSERT_TRUE(WaitUntil([] { return InBattle(); }));
  RunFrames(2);
  ASSERT_NE(Director()->_Map->GetComponent<qv::Event_Cut_01>(), nullptr);

  // Walk up to the box and swing until it breaks.
  engine::GameObject* box = engine::GameObject::Find("Box_01");
  ASSERT_NE(box, nullptr);
  const float boxX = box->GetTransform().Position().x;
  Front().HoldKey(engine::KeyCode::D, 1.2);
  Wait(1.3);
  EXPECT_LT(std::abs(Me()->GetTransform().Position().x - boxX), 1.5f);
  Front().HoldKey(engine::KeyCode::Space, 3.0);
  Wait(3.1);
  auto* cut = Director()->_Map->GetComponent<qv::Event_Cut_01>();
  ASSERT_NE(cut, nullptr);
  EXPECT_FALSE(cut->_Check);
  Wait(20.0);
  ASSERT_TRUE(WaitUntil([] { return InBattle() && !Director()->_Map->GetComponent<qv::Event_Cut_01>(); }));
  EXPECT_EQ(std::count(qv::UserMgr::Singleton->_QVUserData._EventCodeList.begin(),
                       qv::UserMgr::Singleton->_QVUserData._EventCodeList.end(), "Event_Cut_01"),
            1);
  EXPECT_EQ(qv::MainSceneMgr::_StageData->_CurrentIndex, 0);

  // Both waves, the clear and the exit, map 2, then the boss of map 3, on auto-play.
  Strengthen();
  ASSERT_TRUE(Press("Auto"));
  ASSERT_TRUE(Press("Speed x1"));
  bool bossDown = false;
  int lastMap = 0;
  int autoMap = 0;
  for (int step = 0; step < 2400 && !bossDown; ++step) {
    Wait(0.25);
    if (!InBattle()) continue;
    lastMap = qv::MainSceneMgr::_StageData->_CurrentIndex;
    // A stage played for the first time starts each map with auto-play off.
    if (lastMap != autoMap && Me()->_CustomMove && Pressable("Auto")) {
      autoMap = lastMap;
      Strengthen();
      ASSERT_TRUE(Press("Auto"));
    }
    bossDown = lastMap == 2 && Director()->_BossClear;
  }
  EXPECT_TRUE(bossDown) << "map " << lastMap << " " << SceneName() << "\n" << Screen();
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

// The same run as `qv --headless --script tests/scripts/stage.txt`: a new player clears the
// first stage on auto-play with one potion at the boss, and is back in town.
TEST_F(FirstStageRunTest, TheScriptedFirstStageIsClearedBackInTown) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(PlayScript("stage.txt")) << Screen();
  EXPECT_EQ(SceneName(), "LobbyScene");
  const qv::QVUserData& record = qv::UserMgr::Singleton->_QVUserData;
  EXPECT_EQ(record._MyRankData.stageClearCount, 1);
  EXPECT_EQ(qv::UserDataStore::Load().record._MyRankData.stageClearCount, 1) << "saved";
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
