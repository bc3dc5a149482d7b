#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "core/CustomData.h"
#include "core/MyUtil.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/platform/Ads.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/ScopedSetting.h"
#include "meta/MessageData.h"
#include "stages/StageData.h"
#include "tests/game/GameFixture.h"

namespace {

// The first stage won, then from its clear screen: a free sweep ticket after an advertisement,
// the free loop of ten runs with its countdowns, and back in the lobby the ticket claimed from
// the mail and spent on a sweep of the stage from the stage list.
class LoopPlayRunTest : public gametest::GameTest {
 protected:
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }
  static qv::QVUserData& Record() { return qv::UserMgr::Singleton->_QVUserData; }
  static constexpr const char* kTicket = "Item_000510";
  bool InBattle() {
    return WaitUntil([] { return SceneName() == "MainScene" && qv::MainSceneMgr::Singleton(); });
  }
  // The boss's fall is the stage clear tests' part; here the HUD shows the clear at once.
  bool Cleared() {
    qv::MainUIMgr::Singleton->ShowClearUI();
    RunFrames(2);
    return OnScreen("Stage clear!");
  }
};

TEST_F(LoopPlayRunTest, TheClearScreenLoopsTenRunsAndItsFreeTicketSweepsTheStage) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Robin"));
  ASSERT_TRUE(Press("World map") && Press("AutoHpPotionBtn") && Press("Set off"));
  RunFrames(2);
  ASSERT_TRUE(Press("1-1 New"));
  ASSERT_TRUE(InBattle()) << Screen();
  RunFrames(2);
  ASSERT_TRUE(Cleared()) << Screen();
  ASSERT_TRUE(Press("OK")) << Screen();  // the first-clear reward
  // The stand-in advertisement, then the ticket in the saved mail.
  ASSERT_TRUE(Press("Ad: sweep ticket")) << Screen();
  ASSERT_TRUE(WaitUntil([&] { return OnScreen("Sent to your mailbox."); })) << Screen();
  ASSERT_EQ(qv::UserDataStore::Load().record._MessageList.size(), 1u);
  EXPECT_EQ(Record()._MessageList[0]->_ItemData->_ItemCode, kTicket);
  EXPECT_FALSE(Pressable("Ad: sweep ticket"));
  ASSERT_TRUE(Press("OK")) << Screen();

  ASSERT_TRUE(Press("Loop play x10")) << Screen();
  int runs = 0;
  for (; runs < 12 && InBattle(); ++runs) {
    RunFrames(2);
    ASSERT_TRUE(Cleared()) << Screen();
    if (qv::MainSceneMgr::_LoopAdventure == 0) break;
    EXPECT_TRUE(OnScreen("Replays left: " + std::to_string(qv::MainSceneMgr::_LoopAdventure))) << Screen();
    EXPECT_FALSE(Pressable("Loop play x10"));
    Wait(5.1);
  }
  EXPECT_EQ(runs + 1, 10) << "the run pressed for and nine by countdown";
  EXPECT_TRUE(Pressable("Loop play x10")) << Screen();
  EXPECT_FALSE(Pressable("Loop play x50")) << Screen();

  ASSERT_TRUE(Press("To the lobby")) << Screen();
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "LobbyScene"; })) << Screen();
  RunFrames(2);
  EXPECT_EQ(qv::MainSceneMgr::_LoopAdventure, -1);
  ASSERT_TRUE(Press("Mail 1")) << Screen();
  ASSERT_TRUE(WaitUntil([&] { return Pressable("Claim"); })) << Screen();
  ASSERT_TRUE(Press("Claim all")) << Screen();
  ASSERT_TRUE(Press("Close")) << Screen();
  ASSERT_EQ(qv::MyUtil::GetItemCountFromInventory(kTicket), 1);

  const std::int64_t coins = Record()._Coin;
  const int clears = Record()._MyRankData.stageClearCount;
  ASSERT_TRUE(Press("World map") && Press("Set off"));
  RunFrames(2);
  ASSERT_TRUE(Press("Sweep")) << Screen();
  ASSERT_TRUE(Press("1-1")) << Screen();
  ASSERT_TRUE(WaitUntil([&] { return OnScreen("Sweep complete!") && Record()._Coin > coins; })) << Screen();
  EXPECT_EQ(qv::MyUtil::GetItemCountFromInventory(kTicket), 0);
  EXPECT_EQ(Record()._MyRankData.stageClearCount, clears);
  EXPECT_EQ(qv::UserDataStore::Load().record._Coin, Record()._Coin);
  EXPECT_TRUE(OnScreen("x0")) << "the list shows the tickets left";
  // The hero's level rose on the way: its screen stands above the sweep's.
  if (Pressable("OK")) {
    ASSERT_TRUE(Press("OK")) << Screen();
  }
  ASSERT_TRUE(Press("Great!")) << Screen();
  EXPECT_FALSE(OnScreen("Sweep complete!")) << Screen();
  EXPECT_EQ(SceneName(), "LobbyScene");
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

// The same road as `qv --headless --script tests/scripts/dev_loop.txt`, whose switches clear
// every stage as soon as it starts.
TEST_F(LoopPlayRunTest, TheScriptedLoopAndSweepPlayThrough) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  engine::ScopedSetting switches(qv::CustomData::kSwitchesSetting, (ScriptDir() / "dev_loop.json").string());
  ASSERT_TRUE(PlayScript("dev_loop.txt")) << Screen();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "LobbyScene");
  EXPECT_EQ(qv::MyUtil::GetItemCountFromInventory(kTicket), 0);
  EXPECT_TRUE(Record()._MessageList.empty());
  EXPECT_EQ(Record()._MyRankData.stageClearCount, 11) << "the first clear and ten loop runs";
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
