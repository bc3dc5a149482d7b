/*
 * Checks what the stage-clear screen pays into the player's record and what it shows. A test first
 * prepares the request in MainSceneMgr::_StageData, the stage's table row or the record, then
 * calls Clear(), which has the main UI open the screen and runs one frame. Opening is what pays,
 * so whatever a case depends on must be set before that call. Afterwards the tests compare labels
 * and child screens, the live Record() and the copy from Saved(). Tests that loop over cases leave
 * through GotoLobby() and start the next pass with Enter().
 */
#include <string>
#include <vector>

#include "battle/Hero.h"
#include "core/AlertUI.h"
#include "engine/input/Input.h"
#include "engine/log/LogCapture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Format.h"
#include "engine/ui/ProgressBar.h"
#include "items/GetItemSlot.h"
#include "items/ItemData.h"
#include "meta/MessageData.h"
#include "stages/DeliveryData.h"
#include "stages/LevelUpUI.h"
#include "stages/StageClearRewardUI.h"
#include "stages/StageClearUI.h"
#include "stages/StageData.h"
#include "tables/Char_Db.h"
#include "tests/stages/ClearScreensFixture.h"
#include "tests/stages/StageRowEdits.h"

namespace qv {

namespace {

class StageClear : public ClearScreensTest {
 protected:
  void SetUp() override {
    ClearScreensTest::SetUp();
    // Both lists name the stage being cleared. A clear takes it off the new list and adds the
    // stages it opens, so one-entry lists make both effects visible.
    Record()._OpenStageList = {"Stage_1_1_1"};
    Record()._NewStageCodeList = {"Stage_1_1_1"};
  }
  // Looks the request up at every call instead of keeping a reference, so edits made after an
  // Enter() land in the object that is current then.
  StageData& Request() { return *MainSceneMgr::_StageData; }
  // The HUD's way to the screen; it runs in the next frame.
  StageClearUI& Clear() {
    MainUIMgr::Singleton->ShowClearUI();
    RunFrames(1);
    // Precondition: the screen must exist after this single frame, as the pointer is dereferenced
    // directly.
    return *MainUI()->GetComponentInChildren<StageClearUI>(true);
  }
  // Also finds hidden objects, so a null result means the screen was never made, while a found one
  // may still be inactive.
  template <class T>
  static T* Under() {
    return MainUI()->GetComponentInChildren<T>(true);
  }
  // Looks at each direct child's own active flag, so a hidden parent does not change the count.
  static int ShownCount(const engine::Transform& list) {
    int shown = 0;
    for (const engine::Transform* child : list.Children())
      if (child->GetGameObject().ActiveSelf()) ++shown;
    return shown;
  }
  // Adds up all entries with the stone's code, so the result does not depend on how the stones are
  // split into stacks.
  long long Stones() {
    long long count = 0;
    for (const auto& entry : Record()._Inventory)
      if (entry->_ItemData->_ItemCode == StageClearUI::kBPStoneCode) count += entry->_Count;
    return count;
  }

  StageRowEdits rows;
};

// The first code in _Open_StageCode decides about the reward. Stage_1_2_1 is open already, so
// neither reward screen nor mail appears, although Stage_1_3_1 behind it does get opened. Open
// stages are not added twice, and only the newly opened one counts as new.
TEST_F(StageClear, OpensOnlyTheStagesNotOpenAndPaysNoRewardWhenTheFirstWasOpen) {
  rows.Edit("Stage_1_1_1")._Open_StageCode = {"Stage_1_2_1", "Stage_1_3_1"};
  Record()._OpenStageList.push_back("Stage_1_2_1");
  Clear();
  EXPECT_EQ(Record()._OpenStageList, (std::vector<std::string>{"Stage_1_1_1", "Stage_1_2_1", "Stage_1_3_1"}));
  EXPECT_EQ(Record()._NewStageCodeList, (std::vector<std::string>{"Stage_1_3_1"}));
  EXPECT_EQ(Under<StageClearRewardUI>(), nullptr);
  EXPECT_TRUE(Record()._MessageList.empty());
}

// A code beginning with none_ opens no stage but brings up a note. The code itself is the key of a
// Prefs flag, which the first clear sets to 1; the second pass finds it set and shows no note.
TEST_F(StageClear, TheLastStageNotesTheEndOncePerDevice) {
  rows.Edit("Stage_1_1_1")._Open_StageCode = {"none_Stage_1004_10"};
  for (int clear = 0; clear < 2; ++clear) {
    SCOPED_TRACE(clear);
    Enter(Adventure("Stage_1_1_1"));
    StageClearUI& screen = Clear();
    AlertUI* note = Under<AlertUI>();
    // On the second pass a missing alert and a hidden one are equally good, hence the test for
    // both.
    EXPECT_EQ(note != nullptr && note->GetGameObject().ActiveInHierarchy(), clear == 0);
    if (note) {
      EXPECT_EQ(note->_TextLabel->Text(), MyUtil::GetLocalizeTextWithKey("NoStage_01"));
    }
    EXPECT_EQ(Record()._OpenStageList, (std::vector<std::string>{"Stage_1_1_1"}));
    EXPECT_TRUE(Record()._NewStageCodeList.empty());
    screen.GotoLobby();
    RunFrames(1);
  }
  EXPECT_EQ(engine::Prefs::GetInt("none_Stage_1004_10"), 1);
}

// Runs the reward strings through the whole clear. Coin(500) goes straight to the coins,
// Item_000020(2) arrives as one message with a count of 2. Coin500 has no brackets and Coin(5~9)
// gives a range instead of one number, so both pay nothing and are logged; an empty string pays
// nothing silently.
TEST_F(StageClear, TheFirstClearRewardIsPaidInsideTheSavedRecord) {
  struct Case {
    const char* reward;
    long long coin;
    std::size_t mail;
    bool logged;
  };
  for (Case c : {Case{"Coin(500)", 500, 0, false}, Case{"Item_000020(2)", 0, 1, false},
                 Case{"Coin500", 0, 0, true}, Case{"Coin(5~9)", 0, 0, true}, Case{"", 0, 0, false}}) {
    SCOPED_TRACE(c.reward);
    rows.Edit("Stage_1_1_1")._Clear_Reward = c.reward;
    // The previous pass opened the next stage. Unless the list is cut back, this clear would find
    // that stage open and pay no reward.
    Record()._OpenStageList = {"Stage_1_1_1"};
    Record()._MessageList.clear();
    Record()._Inventory.clear();
    Record()._Coin = 0;
    Enter(Adventure("Stage_1_1_1"));
    // Without reward coins, and without exp that could bring a level-up's coins, _Coin shows the
    // clear reward alone.
    Request()._RewardCoin = 0;
    Request()._RewardExp = 0;
    Request()._Reward_BP = 3;
    engine::LogCapture capture;
    StageClearUI& screen = Clear();
    EXPECT_EQ(Record()._Coin, c.coin);
    // The saved copy must already hold the coins and the mail here, so the payment has to come
    // before the save.
    EXPECT_EQ(Saved()._Coin, c.coin);
    ASSERT_EQ(Saved()._MessageList.size(), c.mail);
    if (c.mail) {
      EXPECT_EQ(Record()._MessageList[0]->_ItemData->_ItemCode, "Item_000020");
      EXPECT_EQ(Record()._MessageList[0]->_Count, 2);
    }
    EXPECT_EQ(Stones(), 3) << "the inventory holds the clear's stones only";
    EXPECT_EQ(capture.Contains("is not code(n)"), c.logged);
    EXPECT_EQ(Under<StageClearRewardUI>() != nullptr, c.coin > 0 || c.mail > 0);
    screen.GotoLobby();
    RunFrames(1);
    // Undoes this case's edit before the next one edits the same row.
    rows.Restore();
  }
}

// Separates the shown coins from the paid ones, 85 + 40 = 125 on the label against 85 in the
// record, and levels the hero up with exactly the exp needed.
TEST_F(StageClear, ShowsPickedUpCoinsButPaysTheRewardAndOpensTheLevelUpOnAnExactLevel) {
  rows.Edit("Stage_1_1_1")._Clear_Reward.clear();
  Record()._Coin = 0;
  Request()._RewardCoin = 85;
  Request()._Reward_BP = 1;
  MainSceneMgr::_GetCoin = 40;
  MainSceneMgr::_PlayTime = 75;
  hero->_Exp = 0;
  // Starting from 0 exp, this fills the level to the last point, the boundary at which level 2
  // must already be reached.
  Request()._RewardExp = MyUtil::GetCurrentMaxExp();
  StageClearUI& screen = Clear();
  EXPECT_EQ(screen._GetCoinLabel->Text(), "125");
  EXPECT_EQ(screen._PlayTimeLabel->Text(), "01:15");
  EXPECT_EQ(screen._BPLabel->Text(), "1");
  EXPECT_EQ(Stones(), 1);
  EXPECT_EQ(hero->_Level, 2);
  LevelUpUI* levelUp = Under<LevelUpUI>();
  ASSERT_NE(levelUp, nullptr);
  EXPECT_EQ(levelUp->_BeforeLv, 1);
  EXPECT_EQ(levelUp->_CurrentLv, 2);
  // After a level-up the bar stands full at 100%, not at the empty start of the new level.
  EXPECT_FLOAT_EQ(screen._CurrentExpProgressBar->Value(), 1.0f);
  EXPECT_EQ(screen._CurrentExpPercentLabel->Text(), "100%");
  EXPECT_TRUE(screen._LevelUpEffect->ActiveSelf());
  RunFrames(1);
  // The level-up pays by the row of the level just left, so going from 1 to 2 uses Char_01_Lv1.
  const Char_DbRow& levelOne = *TableRegistry::_Char_DB->GetRow("Char_01_Lv1");
  EXPECT_EQ(Record()._Coin, 85 + levelOne._LevelUpReward_Coin)
      << "the clear pays its reward coins, not the picked-up ones";
  EXPECT_EQ(Saved()._MyRankData.stageClearCount, 1);
  EXPECT_TRUE(screen._NormalUI->ActiveSelf());
  EXPECT_TRUE(screen._PlayerTalk->ActiveSelf());
  EXPECT_FALSE(screen._DeliveryRewardUI->ActiveSelf());
}

TEST_F(StageClear, AStageWithoutStonesAddsNone) {
  Request()._Reward_BP = 0;
  // Starts before Clear() so that errors logged while the screen opens are caught; adding zero
  // stones must not log one.
  engine::LogCapture capture;
  StageClearUI& screen = Clear();
  EXPECT_EQ(screen._BPLabel->Text(), "0");
  EXPECT_EQ(Stones(), 0);
  for (const std::string& line : capture.Texts(engine::LogLevel::Error))
    EXPECT_NE(line.find("rowIds"), std::string::npos) << line;  // only the level walk's end
}

// The same 10 exp read as about a third of level 1 when the hero can still rise, and as 100% when
// level 1 is the cap.
TEST_F(StageClear, TheBarShowsTheLevelsShareAndFullAtTheCap) {
  struct Case {
    int exp;
    bool capped;
    const char* label;
  };
  // Kept because the capped case overwrites _MaxLv and the case after it needs the real cap again.
  const int cap = hero->_MaxLv;
  for (Case c : {Case{10, false, "33%"}, Case{10, true, "100%"}, Case{0, false, "0%"}}) {
    SCOPED_TRACE(c.label);
    Enter(Adventure("Stage_1_1_1"));
    // Each clear pays its exp into the same hero, so level and exp go back to the start before
    // every case.
    hero->_Level = 1;
    hero->_Exp = 0;
    hero->_MaxLv = c.capped ? 1 : cap;
    Request()._RewardExp = c.exp;
    StageClearUI& screen = Clear();
    EXPECT_EQ(screen._CurrentExpPercentLabel->Text(), c.label);
    EXPECT_EQ(Under<LevelUpUI>(), nullptr);
    EXPECT_FALSE(screen._LevelUpEffect->ActiveSelf());
    screen.GotoLobby();
    RunFrames(1);
  }
}

TEST_F(StageClear, ADeliveryFinishesTheBoardsOwnMissionAndSaves) {
  auto mission = std::make_shared<DeliveryData>();
  mission->_Accept = true;
  mission->_RewardCoin = 300;
  mission->_RewardKey = 2;
  mission->_HeroList = {"Hero_Sprite_01"};
  // Record and request share this one mission object, so finishing it through the request also
  // changes the board's entry.
  Record()._MyDeliveryData._DeliveryList = {mission};
  Request()._StageMode = StageMode::Delivery;
  Request()._DeliveryData = mission;
  Request()._RewardCoin = 10;
  Record()._Coin = 0;
  // Counted beforehand, so the check holds whatever number of keys the record starts with.
  const int keys = MyUtil::GetItemCountFromInventory("Item_000500");
  StageClearUI& screen = Clear();
  EXPECT_TRUE(mission->_Clear);
  EXPECT_FALSE(mission->_Accept);
  // 10 coins from the stage plus 300 from the mission.
  EXPECT_EQ(Record()._Coin, 310);
  EXPECT_EQ(MyUtil::GetItemCountFromInventory("Item_000500"), keys + 2);
  const QVUserData saved = Saved();
  ASSERT_EQ(saved._MyDeliveryData._DeliveryList.size(), 1u);
  EXPECT_TRUE(saved._MyDeliveryData._DeliveryList[0]->_Clear);
  EXPECT_FALSE(saved._MyDeliveryData._DeliveryList[0]->_Accept);
  EXPECT_EQ(Text(*screen._DeliveryRewardUI.Get(), "GetCoin"), "300");
  EXPECT_EQ(Text(*screen._DeliveryRewardUI.Get(), "GetKey"), "2");
  EXPECT_TRUE(screen._HeroTalk->ActiveSelf());
  // The companion stands on the screen in the mission's first picture, still.
  const Hero* companion = screen._HeroSlot->GetComponentInChildren<Hero>();
  ASSERT_NE(companion, nullptr);
  ASSERT_TRUE(companion->_HeroSprite);
  EXPECT_EQ(companion->_HeroSprite->Sprite(), std::string(Hero::kPictureFolder) + "Hero_Sprite_01");
  EXPECT_TRUE(companion->_AtkStop);
  EXPECT_EQ(Record()._OpenStageList, (std::vector<std::string>{"Stage_1_1_1"})) << "a delivery opens nothing";
}

TEST_F(StageClear, ADeliveryWithoutKeysAddsNone) {
  auto mission = std::make_shared<DeliveryData>();
  mission->_Accept = true;
  mission->_RewardCoin = 50;
  mission->_RewardKey = 0;
  Record()._MyDeliveryData._DeliveryList = {mission};
  Request()._StageMode = StageMode::Delivery;
  Request()._DeliveryData = mission;
  const int keys = MyUtil::GetItemCountFromInventory("Item_000500");
  engine::LogCapture capture;
  StageClearUI& screen = Clear();
  EXPECT_TRUE(mission->_Clear);
  EXPECT_EQ(MyUtil::GetItemCountFromInventory("Item_000500"), keys);
  // The label still shows the zero, although no key item is added.
  EXPECT_EQ(Text(*screen._DeliveryRewardUI.Get(), "GetKey"), "0");
  for (const std::string& line : capture.Texts(engine::LogLevel::Error))
    EXPECT_NE(line.find("rowIds"), std::string::npos) << line;  // only the level walk's end
}

TEST_F(StageClear, FoundItemsShowOneByOneAndTheLobbyButtonWantsOneFinger) {
  MainSceneMgr::_GetItemList = {MyUtil::MakeNewItemData("Item_000030"),
                                MyUtil::MakeNewItemData("Weapon_000001")};
  StageClearUI& screen = Clear();
  engine::Transform& grid = *screen._AdventureRewardUI->GetTransform().Find("FindItemList/Grid");
  // Both slots exist from the start; the reveal only switches them on, the first within 0.55
  // seconds and the second by 0.8.
  ASSERT_EQ(grid.Children().size(), 2u);
  EXPECT_FALSE(Shown(*screen._AdventureRewardUI.Get(), "NoGetItemInfo"));
  EXPECT_EQ(ShownCount(grid), 0) << "all hidden at first";
  RunSeconds(0.55);
  EXPECT_EQ(ShownCount(grid), 1);
  RunSeconds(0.25);
  EXPECT_EQ(ShownCount(grid), 2);
  EXPECT_NE(grid.Children()[1]->GetGameObject().GetComponent<GetItemSlot>(), nullptr);

  engine::Input::TouchDown(1, {10, 10});
  engine::Input::TouchDown(2, {20, 20});
  RunFrames(1);
  // Makes sure both fingers are registered, as otherwise the ignored button would prove nothing.
  ASSERT_EQ(engine::Input::TouchCount(), 2);
  screen.GotoLobby();
  RunFrames(1);
  EXPECT_EQ(Active(), MainSceneMgr::kSceneName) << "two fingers: ignored";
  engine::Input::TouchUp(1);
  engine::Input::TouchUp(2);
  RunFrames(2);
  ASSERT_EQ(engine::Input::TouchCount(), 0);
  screen.GotoLobby();
  RunFrames(1);
  EXPECT_EQ(Active(), "LobbyScene");
  // Leaving empties the static list, so these finds do not turn up again after the next stage.
  EXPECT_TRUE(MainSceneMgr::_GetItemList.empty());
}

}  // namespace

}  // namespace qv
