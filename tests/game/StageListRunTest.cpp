#include <gtest/gtest.h>

#include <string>

#include "battle/MainSceneMgr.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "shops/CharData.h"
#include "stages/StageData.h"
#include "stages/StageListUI.h"
#include "tests/game/GameFixture.h"

namespace {

// The player's road from the lobby into an adventure stage: the stage button, the loadout, the
// stage list and the transit scene, all by pressing buttons.
class StageListRunTest : public gametest::GameTest {
 protected:
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }
  static qv::CharData& Hero() {
    auto& record = qv::UserMgr::Singleton->_QVUserData;
    return *record._CharList[static_cast<std::size_t>(record._CurrentCharIndex)];
  }
};

TEST_F(StageListRunTest, TheLobbysStageButtonLeadsThroughTheLoadoutAndTheListIntoTheFirstStage) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Robin"));
  ASSERT_TRUE(Press("World map")) << Screen();
  ASSERT_TRUE(OnScreen("Battle preparation")) << Screen();
  ASSERT_TRUE(Press("AutoHpPotionBtn")) << Screen();
  EXPECT_FALSE(Hero()._Equip_Potion.empty());
  ASSERT_TRUE(Press("Set off")) << Screen();
  RunFrames(2);

  // A fresh record: the forest on easy, only 1-1 open and new.
  ASSERT_TRUE(OnScreen("Forest Entrance")) << Screen();
  EXPECT_TRUE(Pressable("1-1 New"));
  EXPECT_FALSE(Pressable("1-2"));
  // Browsing: the farm on normal, then back to the forest on easy.
  ASSERT_TRUE(Press("Farm"));
  ASSERT_TRUE(Press("Normal"));
  RunFrames(2);
  EXPECT_TRUE(OnScreen("Golden Wheat Fields (Normal)")) << Screen();
  ASSERT_TRUE(Press("Easy"));
  ASSERT_TRUE(Press("Forest"));
  RunFrames(2);
  // The monster book of a player who has met none yet.
  ASSERT_TRUE(Press("Monster book"));
  RunFrames(1);
  EXPECT_TRUE(OnScreen("No monster met yet.")) << Screen();
  ASSERT_TRUE(Press("UI Root/MainUI/MonsterBookUI(Clone)/UI/CloseBtn"));

  ASSERT_TRUE(Press("1-1 New")) << Screen();
  RunFrames(2);
  ASSERT_EQ(SceneName(), "NextMap");
  ASSERT_TRUE(qv::MainSceneMgr::_StageData);
  EXPECT_EQ(qv::MainSceneMgr::_StageData->_StageCodeList.front(), "Stage_1_1_1");
  EXPECT_EQ(qv::MainSceneMgr::_LoopAdventure, -1);
  Wait(4.5);
  ASSERT_EQ(SceneName(), "MainScene");
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

TEST_F(StageListRunTest, TheScriptedStageEntryPlaysThrough) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(PlayScript("stage.txt"));
  // The script plays the stage through and comes back to town.
  EXPECT_EQ(SceneName(), "LobbyScene");
  EXPECT_EQ(qv::StageListUI::_LastSelectStageCode, "");
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
