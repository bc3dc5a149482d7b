#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "core/MyUtil.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Format.h"
#include "items/ItemData.h"
#include "shops/CharData.h"
#include "stages/StageData.h"
#include "tests/game/GameFixture.h"

namespace {

// The first stage won: the clear screen's coins, experience, BP stones and found items, the
// level-up screen, the way back, and the next stage open and new in the stage list.
class StageClearRunTest : public gametest::GameTest {
 protected:
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }
  static qv::QVUserData& Record() { return qv::UserMgr::Singleton->_QVUserData; }
  bool EnterFirstStage() {
    if (!Press("World map") || !Press("AutoHpPotionBtn") || !Press("Set off")) return false;
    RunFrames(2);
    if (!Press("1-1 New")) return false;
    return WaitUntil([] { return SceneName() == "MainScene" && qv::MainSceneMgr::Singleton(); });
  }
};

TEST_F(StageClearRunTest, TheFirstStagesClearPaysSavesAndOpensTheNextStage) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Robin"));
  ASSERT_TRUE(EnterFirstStage()) << Screen();
  RunFrames(2);
  qv::StageData& request = *qv::MainSceneMgr::_StageData;
  const std::int64_t coins = Record()._Coin;
  const int reward = request._RewardCoin;
  const int stones = request._Reward_BP;
  // One item picked up on the way, already in the inventory as a pickup leaves it.
  auto found = qv::MyUtil::MakeNewItemData("Item_000030");
  qv::MainSceneMgr::_GetItemList.push_back(found);
  qv::MainSceneMgr::_GetCoin = 12;
  qv::MainUIMgr::Singleton->ShowClearUI();
  RunFrames(2);
  ASSERT_TRUE(OnScreen("Stage clear!")) << Screen();
  EXPECT_TRUE(OnScreen(engine::Format::N0(reward + 12))) << Screen();
  EXPECT_TRUE(OnScreen(engine::Format::N0(request._RewardExp))) << Screen();
  EXPECT_TRUE(OnScreen("BP stones")) << Screen();
  EXPECT_TRUE(WaitUntil([&] { return OnScreen(qv::MyUtil::GetItemName(*found)); })) << Screen();
  // The first clear's reward of stage 1-1 and the hero's first level both pay on top.
  EXPECT_TRUE(OnScreen("First-clear reward!")) << Screen();
  EXPECT_GT(Record()._Coin, coins + reward);
  EXPECT_EQ(qv::MyUtil::GetItemCountFromInventory("Item_000020"), stones);
  const qv::QVUserData saved = qv::UserDataStore::Load().record;
  EXPECT_EQ(saved._MyRankData.stageClearCount, 1);
  EXPECT_NE(std::find(saved._OpenStageList.begin(), saved._OpenStageList.end(), "Stage_1_2_1"),
            saved._OpenStageList.end());
  // 18 of the 30 the first level needs.
  EXPECT_TRUE(OnScreen("60%")) << Screen();
  EXPECT_NE(Screen().find("@ Char_01_0(Clone)  "), std::string::npos) << "the screen's figure is off the map";
  ASSERT_TRUE(Press("OK")) << Screen();  // the first-clear popup
  ASSERT_TRUE(Press("To the lobby")) << Screen();
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "LobbyScene"; })) << Screen();
  EXPECT_TRUE(qv::MainSceneMgr::_GetItemList.empty());
  ASSERT_TRUE(Press("World map")) << Screen();
  ASSERT_TRUE(Press("Set off")) << Screen();
  RunFrames(2);
  EXPECT_TRUE(Pressable("1-2 New")) << Screen();
  EXPECT_TRUE(Pressable("1-1")) << Screen();
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
