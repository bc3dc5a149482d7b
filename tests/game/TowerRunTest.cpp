/*
 * Takes a new player into the tower by pressing buttons, then follows the first block through
 * entry, clear, refusal and repair. The key count ties the steps together: three are given, entry
 * takes one and the repair another, so the order of the steps decides each expected number. The
 * battle is not fought; the test sets the floor and calls up the clear screen itself. A second
 * test, built only with the developer tools, plays a script that ends inside a tower battle.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#ifdef QV_DEV_TOOLS
#include "core/CustomData.h"
#include "engine/testing/ScopedSetting.h"
#endif
#include "core/MyUtil.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "stages/DungeonUI.h"
#include "stages/MyDungeonData.h"
#include "stages/StageData.h"
#include "tests/game/GameFixture.h"

namespace {

constexpr const char* kKey = "Item_000500";
// Path of the floor list window, to which button names are added. Full paths are used because the
// inventory window has a CloseBtn of its own.
constexpr const char* kList = "UI Root/MainUI/DungeonFloorUI(Clone)/UI/";

// From the town's portal menu and party order into the tower lobby, its floor list and the
// first block's battle.
class TowerRunTest : public gametest::GameTest {
 protected:
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }
  static qv::QVUserData& Record() { return qv::UserMgr::Singleton->_QVUserData; }
  // Stops at the first button that cannot be pressed, then waits for the lobby scene and its UI
  // singleton together.
  bool ReachTowerLobby() {
    if (!Press("Portal") || !Press("Dungeon") || !Press("Enter")) return false;
    return WaitUntil([] { return SceneName() == "DungeonLobbyScene" && qv::DungeonUI::Singleton; });
  }
};

TEST_F(TowerRunTest, ThePartyEntersTheTowerAndItsFirstBlockForTheKeys) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Robin"));
  qv::UserMgr::Singleton->AddItemToInventory(kKey, 3);
  ASSERT_TRUE(ReachTowerLobby()) << Screen();
  Wait(1);
  EXPECT_TRUE(OnScreen("The Demon King's Tower")) << Screen();
  EXPECT_TRUE(OnScreen("x3")) << Screen();

  ASSERT_TRUE(Press("Inventory"));
  RunFrames(2);
  ASSERT_TRUE(Press("UI Root/MainUI/MyInventory_UI(Clone)/UI/CloseBtn"));
  // Closed, it opens again on the same button.
  ASSERT_TRUE(Press("Inventory"));
  ASSERT_TRUE(Press("UI Root/MainUI/MyInventory_UI(Clone)/UI/CloseBtn"));
  ASSERT_TRUE(Press("Floors"));
  RunFrames(2);
  EXPECT_TRUE(OnScreen("1F ~ 10F")) << Screen();
  EXPECT_TRUE(OnScreen("Locked")) << Screen();
  // With nothing used the reset has nothing to repair.
  ASSERT_TRUE(Press(std::string(kList) + "ResetBtn"));
  EXPECT_TRUE(OnScreen("There is no block to repair.")) << Screen();
  ASSERT_TRUE(Press("OK"));
  ASSERT_TRUE(Press(std::string(kList) + "Scroll/FloorGrid/0/Open"));
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "MainScene" && qv::MainSceneMgr::Singleton(); }))
      << Screen();
  EXPECT_EQ(qv::MainSceneMgr::_StageData->_StageMode, qv::StageMode::Dungeon);
  EXPECT_EQ(qv::MainSceneMgr::_StageData->_Floor, 1);
  EXPECT_EQ(qv::MyUtil::GetItemCountFromInventory(kKey), 2);
  RunFrames(2);
  EXPECT_TRUE(OnScreen("1F")) << Screen();
  // Checked again after the battle scene has run two frames, so that a second key taken during its
  // start would show.
  EXPECT_EQ(qv::MyUtil::GetItemCountFromInventory(kKey), 2);

  // The block's boss floor won: the clear pays, records the block and opens the next.
  qv::MainSceneMgr::_StageData->_Floor = 10;
  // Raising the floor from 1 to 10 first makes this count as the win of the block's last floor,
  // without playing the floors between.
  qv::MainUIMgr::Singleton->ShowClearUI();
  RunFrames(2);
  EXPECT_TRUE(OnScreen("Tower floor 10 cleared!")) << Screen();
  // One entry for the block just cleared and one for the block it opens.
  EXPECT_EQ(Record()._ClearDungeonFloorIndex.size(), 2u);
  EXPECT_EQ(Record()._MyRankData.lastFloor, 10);
  // In these entries _Floor works as a yes or no, unlike the floor number in the stage data: false
  // marks the block as used, and the repair turns it true again. This line reads the saved copy,
  // the later one the record in memory.
  EXPECT_FALSE(qv::UserDataStore::Load().record._ClearDungeonFloorIndex.at(0)->_Floor);
  // The run's experience raised the hero: its level-up screen first.
  ASSERT_TRUE(Press("OK")) << Screen();
  ASSERT_TRUE(Press("To the tower")) << Screen();
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "DungeonLobbyScene"; })) << Screen();
  ASSERT_TRUE(Press("Floors"));
  RunFrames(2);
  EXPECT_TRUE(OnScreen("Cleared today")) << Screen();
  EXPECT_TRUE(OnScreen("11F ~ 20F")) << Screen();
  // Entering the used block is refused; its repair opens it for a key.
  ASSERT_TRUE(Press(std::string(kList) + "Scroll/FloorGrid/0/Open"));
  EXPECT_TRUE(OnScreen("You have already cleared this block today.")) << Screen();
  ASSERT_TRUE(Press("OK"));
  ASSERT_TRUE(Press("Repair"));
  EXPECT_TRUE(OnScreen("The block is open again.")) << Screen();
  // From 2 keys to 1: the repair takes one, and the refused entry before it took none.
  EXPECT_EQ(qv::MyUtil::GetItemCountFromInventory(kKey), 1);
  EXPECT_TRUE(Record()._ClearDungeonFloorIndex.at(0)->_Floor);
  EXPECT_TRUE(OnScreen("x1")) << Screen();
  ASSERT_TRUE(Press("OK"));
  ASSERT_TRUE(Press(std::string(kList) + "CloseBtn"));
  ASSERT_TRUE(Press("To town"));
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "LobbyScene"; })) << Screen();
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

#ifdef QV_DEV_TOOLS
// The same run as `qv --headless --script tests/scripts/dev_tower.txt`.
TEST_F(TowerRunTest, TheScriptedTowerRunPlaysThrough) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  // Held in a named local so that it lives until the test ends; a temporary would be gone before
  // the script runs.
  engine::ScopedSetting switches(qv::CustomData::kSwitchesSetting, (ScriptDir() / "dev_tower.json").string());
  ASSERT_TRUE(PlayScript("dev_tower.txt"));
  EXPECT_EQ(SceneName(), "MainScene");
  EXPECT_EQ(qv::MainSceneMgr::_StageData->_StageMode, qv::StageMode::Dungeon);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}
#endif  // QV_DEV_TOOLS

}  // namespace
