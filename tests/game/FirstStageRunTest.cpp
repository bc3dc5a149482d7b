#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/MainSceneMgr.h"
#include "battle/Player.h"
#include "core/UserMgr.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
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
    std::int32_t& atk = Me()->_CharData->_PassiveData._ATK;
    atk = std::max(atk, 400);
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

// The same run as `qv --headless --script tests/scripts/stage.txt`.
TEST_F(FirstStageRunTest, TheScriptedFirstStagePlaysToTheBoss) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(PlayScript("stage.txt"));
  ASSERT_TRUE(InBattle()) << SceneName();
  EXPECT_EQ(qv::MainSceneMgr::_StageData->_CurrentIndex, 2);
  // A level-1 hero on auto-play does not always outlast the boss; the adaptive run above plays
  // the fight to its end.
  EXPECT_TRUE(OnScreen("Orc Warlord")) << Screen();
  // The hero and the pet took coins the monsters dropped on the way.
  EXPECT_GT(qv::MainSceneMgr::_GetCoin, 0);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
