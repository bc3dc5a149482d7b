/*
 * Drives the stage clear screen through its touch handlers and checks the static loop state, the
 * player's record, the saved copy of it and the active scene. A usual test calls Clear to put the
 * screen up, touches a button or lets the countdown run, and then uses NextRunStarted to follow
 * the trip through the NextMap scene back into battle. _LoopAdventure holds the runs still owed
 * after the present one, and _LoopDungeonIndex the tower block; -1 in either means that loop is
 * off. Both are statics that outlive a scene, which is how a loop carries on from one battle to
 * the next.
 */
#include <map>
#include <string>
#include <vector>

#include "core/AlertUI.h"
#include "core/SystemAlertUI.h"
#include "engine/input/Input.h"
#include "engine/log/LogCapture.h"
#include "engine/platform/Ads.h"
#include "engine/random/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/ProgressBar.h"
#include "items/GetItemUI.h"
#include "meta/MessageData.h"
#include "shops/GotoShopUI.h"
#include "stages/CheckLoopPlay.h"
#include "stages/DeliveryData.h"
#include "stages/MyDungeonData.h"
#include "stages/StageClearUI.h"
#include "stages/StageData.h"
#include "tables/Config_Db.h"
#include "tests/stages/ClearScreensFixture.h"

namespace qv {

namespace {

// The clear screen of the first stage and what its loop buttons and advertisement buttons do.
class LoopPlay : public ClearScreensTest {
 protected:
  // The loop state is static and would leak from one test into the next, so it is set to -1 both
  // here and in TearDown. The base SetUp goes first because it prepares the record changed below.
  void SetUp() override {
    ClearScreensTest::SetUp();
    Record()._OpenStageList = {"Stage_1_1_1", "Stage_1_2_1"};
    Record()._NewStageCodeList.clear();
    MainSceneMgr::_LoopAdventure = -1;
    MainSceneMgr::_LoopDungeonIndex = -1;
  }
  void TearDown() override {
    MainSceneMgr::_LoopAdventure = -1;
    MainSceneMgr::_LoopDungeonIndex = -1;
    ClearScreensTest::TearDown();
  }
  // The reference is good only while the same request stays in place: ClearBlock puts a new one
  // into _StageData, so call this again instead of keeping the result.
  static StageData& Request() { return *MainSceneMgr::_StageData; }
  // Shows the clear screen in the current battle scene and gives it one frame before a test looks
  // at it. The reference dies with that scene, so once a next run has started the test needs a new
  // Clear.
  StageClearUI& Clear() {
    MainUIMgr::Singleton->ShowClearUI();
    RunFrames(1);
    return *MainUI()->GetComponentInChildren<StageClearUI>(true);
  }
  static bool PanelShows(const engine::Ref<engine::GameObject>& panel, const std::string& path) {
    return Shown(*panel, path);
  }
  // From the clear screen until the next battle has started; false when no run followed.
  bool NextRunStarted() {
    RunFrames(2);
    if (Active() != "NextMap") return false;
    // The first transit keeps its loading picture up for four seconds; 4.5 outlasts that, and the
    // extra frame lets the scene switch take effect.
    RunSeconds(4.5);
    RunFrames(1);
    return Active() == MainSceneMgr::kSceneName && MainSceneMgr::Singleton() != nullptr;
  }
  // Clears and lets each countdown run out, until a clear starts no run; the runs that followed.
  int RunsUntilTheLoopEnds(int limit) {
    int runs = 0;
    // The limit only stops a loop that fails to end. Callers pass more than the runs they expect,
    // so a result below the limit shows that the loop ended by itself.
    while (runs < limit) {
      Clear();
      // The extra 0.1 second carries the clock safely past the end of the countdown, which would
      // otherwise fall right on a frame's edge.
      RunSeconds(StageClearUI::kLoopWaitSeconds + 0.1);
      if (!NextRunStarted()) break;
      ++runs;
    }
    return runs;
  }
  std::vector<std::string> Alerts() {
    std::vector<std::string> texts;
    for (AlertUI* alert : MainUI()->GetComponentsInChildren<AlertUI>())
      texts.push_back(alert->_TextLabel->Text());
    return texts;
  }
  // Compares with the localized text of the key, so a test names the message and does not depend
  // on its wording or language.
  bool Alerted(std::string_view key) {
    for (const std::string& text : Alerts())
      if (text == engine::Localization::Get(key)) return true;
    return false;
  }
  static const Config_DbRow& Config() { return *MyUtil::GetConfigDB(); }
  // Waits out the stand-in advertisement.
  void WatchAd() { RunSeconds(engine::Ads::kStandInSeconds + 0.2); }
};

// Ten runs are one started by the touch plus nine started by countdowns, so the counter reads 9
// straight after the touch and 0 on the last clear screen. That 0 differs from the -1 of a player
// who has not looped: with 0 the fifty-run button stays hidden.
TEST_F(LoopPlay, TheFreeLoopPlaysTenRunsThenOffersOnlyTheFreeLoopAgain) {
  StageClearUI& first = Clear();
  EXPECT_TRUE(PanelShows(first._AdventureRewardUI, "LoopPlay"));
  EXPECT_TRUE(PanelShows(first._AdventureRewardUI, "50LoopPlay"));
  EXPECT_FALSE(PanelShows(first._AdventureRewardUI, "WaitLoopPlay"));
  RunSeconds(StageClearUI::kLoopWaitSeconds + 1.0);
  EXPECT_EQ(Active(), MainSceneMgr::kSceneName) << "no loop runs without the button";
  // Coins and stage index get values other than zero so that the two resets made by the touch can
  // be seen; a loop run has to begin with no coins carried over and at the first stage of its
  // list.
  MainSceneMgr::_GetCoin = 30;
  MainSceneMgr::Singleton()->_StageData->_CurrentIndex = 2;
  first.TouchLoopAdventurePlay();
  EXPECT_EQ(MainSceneMgr::_LoopAdventure, 9);
  EXPECT_EQ(MainSceneMgr::_GetCoin, 0);
  EXPECT_EQ(MainSceneMgr::_StageData->_CurrentIndex, 0);
  ASSERT_TRUE(NextRunStarted());
  // The run started at once and nine more.
  EXPECT_EQ(RunsUntilTheLoopEnds(20), 9);
  EXPECT_EQ(MainSceneMgr::_LoopAdventure, 0);
  // The screen is looked up again because `first` belonged to a battle scene that has since been
  // replaced. The last clear started no run, so its screen is still up.
  StageClearUI& last = *MainUI()->GetComponentInChildren<StageClearUI>(true);
  EXPECT_TRUE(PanelShows(last._AdventureRewardUI, "LoopPlay"));
  EXPECT_FALSE(PanelShows(last._AdventureRewardUI, "50LoopPlay"));
  EXPECT_FALSE(PanelShows(last._AdventureRewardUI, "WaitLoopPlay"));
  last.TouchLoopAdventurePlay();
  EXPECT_EQ(MainSceneMgr::_LoopAdventure, 9) << "a new loop of ten";
}

// Fifty runs add up as one started by the confirmation, one by the countdown watched here and 48
// counted by the helper. The 7 cash above the price makes the remainder exact: a wrong charge
// shows in the record and in the save alike.
TEST_F(LoopPlay, ThePaidLoopChargesOnceAndPlaysFiftyRuns) {
  const int cost = Config()._Many_Loop_Play_Cost;
  Record()._Cash = cost + 7;
  StageClearUI& first = Clear();
  first.TouchManyLoopPlay();
  RunFrames(1);
  SystemAlertUI* dialog = MainUI()->GetComponentInChildren<SystemAlertUI>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->_Text->Text(), MyUtil::GetLocalizeTextWithKey("LoopPlay_01", engine::Format::N0(cost)));
  dialog->TouchDone();
  first.StartManyLoopPlayer();  // a second confirm must not charge again
  EXPECT_EQ(Record()._Cash, 7);
  EXPECT_EQ(Saved()._Cash, 7);
  EXPECT_EQ(MainSceneMgr::_LoopAdventure, 49);
  ASSERT_TRUE(NextRunStarted());
  StageClearUI& second = Clear();
  EXPECT_TRUE(PanelShows(second._AdventureRewardUI, "WaitLoopPlay"));
  // The waiting text is read before the countdown ends, so it still says 49; the counter drops
  // when the next run starts, not when the screen opens.
  EXPECT_EQ(Text(*second._AdventureRewardUI, "WaitLoopPlay/Late"),
            MyUtil::GetLocalizeTextWithKey("Late_Text_01", "49"));
  RunSeconds(StageClearUI::kLoopWaitSeconds + 0.1);
  ASSERT_TRUE(NextRunStarted());
  EXPECT_EQ(RunsUntilTheLoopEnds(60), 48);
  EXPECT_GE(Record()._Cash, 7) << "no run charged again (level-ups may pay some cash)";
}

// One cash short is the closest failing amount. The confirmation dialog still appears, and the
// shortage comes out only when it is confirmed; the loop counter must stay at -1 then, or the next
// clear screen would start counting down.
TEST_F(LoopPlay, ShortCashOpensTheShopPromptAndStartsNoLoop) {
  Record()._Cash = Config()._Many_Loop_Play_Cost - 1;
  StageClearUI& screen = Clear();
  screen.TouchManyLoopPlay();
  RunFrames(1);
  MainUI()->GetComponentInChildren<SystemAlertUI>()->TouchDone();
  RunFrames(2);
  EXPECT_NE(MainUI()->GetComponentInChildren<GotoShopUI>(), nullptr);
  EXPECT_EQ(MainSceneMgr::_LoopAdventure, -1);
  EXPECT_EQ(Active(), MainSceneMgr::kSceneName);
  screen.TouchLoopAdventurePlay();
  EXPECT_EQ(MainSceneMgr::_LoopAdventure, 9) << "the free loop is still there";
}

// Setting the counter before the screen opens makes it start in its waiting state, without the two
// loop buttons. After 4.9 of 5 seconds the label shows the 0.1 left while the bar shows the part
// gone, 4.9 / 5 = 0.98. Another 0.2 second passes the end, and the counter goes from 3 to 2.
TEST_F(LoopPlay, TheCountdownTakesFiveSecondsOfScaledTime) {
  MainSceneMgr::_LoopAdventure = 3;
  StageClearUI& screen = Clear();
  EXPECT_FALSE(PanelShows(screen._AdventureRewardUI, "LoopPlay"));
  EXPECT_FALSE(PanelShows(screen._AdventureRewardUI, "50LoopPlay"));
  RunSeconds(4.9);
  EXPECT_EQ(Active(), MainSceneMgr::kSceneName);
  EXPECT_EQ(Text(*screen._AdventureRewardUI, "WaitLoopPlay/Time"), "0.1");
  auto* bar = screen._AdventureRewardUI->GetTransform()
                  .Find("WaitLoopPlay/Progress")
                  ->GetGameObject()
                  .GetComponent<engine::ProgressBar>();
  EXPECT_NEAR(bar->Value(), 0.98f, 0.01f);
  RunSeconds(0.2);
  RunFrames(1);
  EXPECT_EQ(Active(), "NextMap");
  EXPECT_EQ(MainSceneMgr::_LoopAdventure, 2);
}

TEST_F(LoopPlay, TwoFingersStartNoLoopButThePaidLoopStillAsks) {
  StageClearUI& screen = Clear();
  // A block index of 0 gives the dungeon touch a loop it could go on with, so an unchanged 0 means
  // the two fingers held it back and not that there was nothing to do.
  MainSceneMgr::_LoopDungeonIndex = 0;
  engine::Input::TouchDown(0, {100, 100});
  engine::Input::TouchDown(1, {300, 100});
  RunFrames(1);
  screen.TouchLoopAdventurePlay();
  screen.TouchLoopDungeonPlay();
  screen.TouchManyLoopPlay();
  RunFrames(1);
  EXPECT_EQ(MainSceneMgr::_LoopAdventure, -1);
  EXPECT_EQ(MainSceneMgr::_LoopDungeonIndex, 0);
  EXPECT_EQ(Active(), MainSceneMgr::kSceneName);
  EXPECT_NE(MainUI()->GetComponentInChildren<SystemAlertUI>(), nullptr);
  engine::Input::TouchUp(0);
  engine::Input::TouchUp(1);
  // The touch count must be back at zero before the same button is tried again. Its success then
  // proves that the fingers, and no other condition, blocked the first try.
  RunFrames(2);
  EXPECT_EQ(engine::Input::TouchCount(), 0);
  screen.TouchLoopAdventurePlay();
  EXPECT_EQ(MainSceneMgr::_LoopAdventure, 9);
}

// Leaving and both loop starts fall into the same frame, before the scene has switched. The start
// calls must give way to the pending lobby: no error logged, no run taken off the counter, and the
// lobby is where the player ends up.
TEST_F(LoopPlay, ACountdownEndingAsThePlayerLeavesStartsNothing) {
  MainSceneMgr::_LoopAdventure = 3;
  StageClearUI& screen = Clear();
  engine::LogCapture capture;
  screen.GotoLobby();
  screen.StartLoopAdventurePlay();
  screen.StartLoopDungeonPlay();
  EXPECT_EQ(MainSceneMgr::_LoopAdventure, 3);
  EXPECT_TRUE(capture.Texts(engine::LogLevel::Error).empty())
      << ::testing::PrintToString(capture.Texts(engine::LogLevel::Error));
  RunFrames(2);
  EXPECT_EQ(Active(), "LobbyScene");
}

// Adds three unused tower blocks, indexes 0 to 2, to the record. A loop moves from the block just
// climbed to the next index, so block 2 has no successor.
class DungeonLoop : public LoopPlay {
 protected:
  void SetUp() override {
    LoopPlay::SetUp();
    Record()._ClearDungeonFloorIndex.clear();
    // Each entry is its own object, so a test can mark one block as used without touching the
    // others.
    for (int i = 0; i < 3; ++i) Record()._ClearDungeonFloorIndex.push_back(std::make_shared<MyDungeonData>());
  }
  // The clear screen after the tower block `block` was climbed, its loop on.
  StageClearUI& ClearBlock(int block) {
    // The screen opens on the request already in place, and the tower request and loop index are
    // put in afterwards. Tests therefore start the dungeon loop themselves, by the routine or by
    // the touch.
    StageClearUI& screen = Clear();
    MainSceneMgr::_StageData = MyUtil::GetNewDungeonStageData(block);
    MainSceneMgr::_StageData->_Floor = (block + 1) * Config()._BossDungeonFloor;
    MainSceneMgr::_LoopDungeonIndex = block;
    return screen;
  }
  // Clearing the inventory first makes the count exact. For zero no item is added at all, so the
  // player holds no key entry, not an entry with count 0.
  void HoldKeys(int count) {
    Record()._Inventory.clear();
    if (count > 0) UserMgr::Singleton->AddItemToInventory(StageClearUI::kDungeonKeyCode, count);
  }
};

// With exactly one run's keys the countdown from block 0 leads to block 1 and leaves none. The
// second half climbs block 1 with empty hands: block 2 is free, so the missing keys alone end the
// loop.
TEST_F(DungeonLoop, KeysForOneMoreRunStartItThenTheNextStartWantsKeys) {
  HoldKeys(Config()._CostDungeonKey);
  StageClearUI& screen = ClearBlock(0);
  // The countdown routine is started by hand because the screen was opened before the tower
  // request was in place.
  screen.StartRoutine("CheckLoopDungeonPlay", screen.CheckLoopDungeonPlay());
  EXPECT_FALSE(PanelShows(screen._DungeonRewardUI, "LoopPlay"));
  RunSeconds(StageClearUI::kLoopWaitSeconds + 0.1);
  RunFrames(1);
  EXPECT_EQ(Active(), "NextMap");
  EXPECT_EQ(MainSceneMgr::_LoopDungeonIndex, 1);
  EXPECT_EQ(MyUtil::GetItemCountFromInventory(StageClearUI::kDungeonKeyCode), 0);
  EXPECT_EQ(MainSceneMgr::_StageData->_StageMode, StageMode::Dungeon);
  EXPECT_EQ(MainSceneMgr::_StageData->_StageCodeList,
            (std::vector<std::string>{MyUtil::GetDungeonStageCode(1)}));
  EXPECT_EQ(MainSceneMgr::_StageData->_Floor, MyUtil::GetDungeonFirstFloor(1));
  for (const auto& entry : Saved()._Inventory)
    EXPECT_NE(entry->_ItemData->_ItemCode, StageClearUI::kDungeonKeyCode) << "the keys' payment is saved";

  Enter(Adventure("Stage_1_1_1"));
  StageClearUI& after = ClearBlock(1);
  after.TouchLoopDungeonPlay();
  RunFrames(1);
  EXPECT_TRUE(Alerted("NoKey_01")) << ::testing::PrintToString(Alerts());
  EXPECT_EQ(MainSceneMgr::_LoopDungeonIndex, -1);
  EXPECT_EQ(Active(), MainSceneMgr::kSceneName);
}

// Block 0 leads to block 1, whose _Floor is false and so counts as used; block 2 leads to index 3,
// past the end of the list. Keys for three runs rule out a shortage as the cause, and they must
// all be there afterwards, so the block is checked before anything is paid.
TEST_F(DungeonLoop, ABlockUsedOrOutsideTheListEndsTheLoop) {
  HoldKeys(Config()._CostDungeonKey * 3);
  Record()._ClearDungeonFloorIndex[1]->_Floor = false;
  for (int block : {0, 2}) {
    SCOPED_TRACE(block);
    Enter(Adventure("Stage_1_1_1"));
    StageClearUI& screen = ClearBlock(block);
    screen.TouchLoopDungeonPlay();
    RunFrames(1);
    EXPECT_TRUE(Alerted("No_Dungeon_02")) << ::testing::PrintToString(Alerts());
    EXPECT_EQ(MainSceneMgr::_LoopDungeonIndex, -1);
    EXPECT_EQ(Active(), MainSceneMgr::kSceneName);
    EXPECT_EQ(MyUtil::GetItemCountFromInventory(StageClearUI::kDungeonKeyCode), Config()._CostDungeonKey * 3);
  }
}

// The multiples 1, 2 and 3 are expected in 50, 30 and 20 of a hundred draws. In 10000 draws the
// largest standard deviation is 50, so a margin of 250 is at least five of them, and the fixed
// seed makes the result repeatable.
TEST_F(LoopPlay, TheCoinBonusDrawsItsMultipleHalfAThirdAndAFifthOfTheTime) {
  engine::Random::InitState(42);
  std::map<int, int> counts;
  for (int i = 0; i < 10000; ++i) ++counts[StageClearUI::DrawCoinBonusMultiple()];
  // Checked before the lookups below, because reading a missing key from the map would insert it
  // and hide a multiple that was not drawn.
  ASSERT_EQ(counts.size(), 3u);
  EXPECT_NEAR(counts[1], 5000, 250);
  EXPECT_NEAR(counts[2], 3000, 250);
  EXPECT_NEAR(counts[3], 2000, 250);
}

TEST_F(LoopPlay, TheCoinBonusPaysTheRunsCoinsAgainOnceAndSaves) {
  // The multiple depends on the seed, so the checks accept each of the three and derive the shown
  // text from what was really paid.
  for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    Enter(Adventure("Stage_1_1_1"));
    auto mission = std::make_shared<DeliveryData>();
    // The mission's 35, the request's 40 and the 25 picked up make 100 coins, so the payment
    // divided by 100 is the multiple drawn. The label counts the run's own coins too: a payment of
    // 200 shows as x3.
    mission->_RewardCoin = 35;
    mission->_RewardKey = 1;
    mission->_HeroList = {"Hero_Sprite_01"};
    Request()._StageMode = StageMode::Delivery;
    Request()._DeliveryData = mission;
    Request()._RewardCoin = 40;
    MainSceneMgr::_GetCoin = 25;
    StageClearUI& screen = Clear();
    // Read once the screen is up, so the difference holds the bonus alone. The seed follows right
    // before the touch so that draws made while the screen was opening cannot shift it.
    const long long before = Record()._Coin;
    engine::Random::InitState(seed);
    screen.TouchAdCoinBonus();
    screen.TouchAdCoinBonus();  // pressed again while the advertisement plays
    WatchAd();
    const long long paid = Record()._Coin - before;
    EXPECT_TRUE(paid == 100 || paid == 200 || paid == 300) << paid;
    const std::string shown = "x" + std::to_string(paid / 100 + 1);
    EXPECT_EQ(Text(*screen._DeliveryRewardUI, "GetCoin/AddReward_B"), shown);
    EXPECT_TRUE(Shown(*screen._DeliveryRewardUI, "GetCoin/AddReward_B"));
    EXPECT_EQ(Text(screen.GetGameObject(), "UI/GetCoin/GetCoin/AddReward_A"), shown);
    EXPECT_NE(MainUI()->GetComponentInChildren<GetItemUI>(), nullptr);
    EXPECT_EQ(Saved()._Coin, Record()._Coin);
    auto* button = screen._DeliveryRewardUI->GetTransform()
                       .Find("AdCoinBonus")
                       ->GetGameObject()
                       .GetComponent<engine::Button>();
    EXPECT_FALSE(button->IsEnabled());
    screen.TouchAdCoinBonus();
    WatchAd();
    EXPECT_EQ(Record()._Coin - before, paid) << "once per screen";
    screen.GotoLobby();
    RunFrames(1);
  }
}

TEST_F(LoopPlay, ASkippedAdvertisementPaysNoBonus) {
  // Both networks have to skip; were only the first to do so, the backup could still complete the
  // advertisement and pay.
  engine::Ads::SetRewardedOutcome(engine::AdNetwork::Primary, engine::AdOutcome::Skip);
  engine::Ads::SetRewardedOutcome(engine::AdNetwork::Backup, engine::AdOutcome::Skip);
  Request()._RewardCoin = 100;
  StageClearUI& screen = Clear();
  const long long coins = Record()._Coin;
  screen.TouchAdCoinBonus();
  WatchAd();
  screen.TouchGetFreeST();
  WatchAd();
  EXPECT_EQ(Record()._Coin, coins);
  EXPECT_TRUE(Record()._MessageList.empty());
  EXPECT_FALSE(Shown(screen.GetGameObject(), "UI/GetCoin/GetCoin/AddReward_A"));
  auto* ad =
      screen._AdventureRewardUI->GetTransform().Find("Ad")->GetGameObject().GetComponent<engine::Button>();
  EXPECT_TRUE(ad->IsEnabled()) << "a skipped advertisement may be watched again";
  // The outcomes are static settings, so they are put back to complete for the tests that follow.
  engine::Ads::SetRewardedOutcome(engine::AdNetwork::Primary, engine::AdOutcome::Complete);
  engine::Ads::SetRewardedOutcome(engine::AdNetwork::Backup, engine::AdOutcome::Complete);
}

TEST_F(LoopPlay, TheFreeTicketGoesToTheSavedMailboxOnce) {
  StageClearUI& screen = Clear();
  screen.TouchGetFreeST();
  // A second touch while the advertisement plays must not order a second ticket: one message with
  // a count of 1 is expected, in the record and in the save.
  screen.TouchGetFreeST();
  WatchAd();
  ASSERT_EQ(Record()._MessageList.size(), 1u);
  EXPECT_EQ(Record()._MessageList[0]->_ItemData->_ItemCode, StageClearUI::kSweepTicketCode);
  EXPECT_EQ(Record()._MessageList[0]->_Count, 1);
  ASSERT_EQ(Saved()._MessageList.size(), 1u);
  EXPECT_TRUE(Alerted("UnequipItem_01")) << ::testing::PrintToString(Alerts());
  auto* ad =
      screen._AdventureRewardUI->GetTransform().Find("Ad")->GetGameObject().GetComponent<engine::Button>();
  EXPECT_FALSE(ad->IsEnabled());
  // Two more frames show that no later update of the screen turns the used button on again.
  RunFrames(2);
  EXPECT_FALSE(ad->IsEnabled());
  screen.TouchGetFreeST();
  WatchAd();
  EXPECT_EQ(Record()._MessageList.size(), 1u);
}

}  // namespace
}  // namespace qv
