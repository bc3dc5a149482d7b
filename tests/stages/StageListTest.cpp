/*
 * Covers the way from the stage list into a stage. The first tests check the pure rules, gauge,
 * warning and code parsing, without any screen. The others open the list on a prepared record and
 * touch a slot, which passes its checks in turn: the sweep, the warning for a weak hero and the
 * loop offer, until _StageData is set or the entry is refused. New stages and deliveries skip the
 * loop offer. Record and hero are prepared before the list or its slots are built.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "core/SystemAlertUI.h"
#include "engine/log/LogCapture.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ProgressBar.h"
#include "stages/CheckLoopPlay.h"
#include "stages/DeliveryData.h"
#include "stages/StageSlot.h"
#include "stages/WarningStageUI.h"
#include "tables/Config_Db.h"
#include "tables/Monster_Db.h"
#include "tables/Stage_Db.h"
#include "tests/stages/StageListFixture.h"
#include "tests/stages/StageRowEdits.h"

namespace qv {
namespace {

// The bar is monster / (0.6 * hero), held between 0.1 and 1. Against a hero of 100, a monster of
// 30 gives 30 / 60 = 0.5, one of 3 gives 0.05 and is raised to 0.1, and 200 is cut to 1. A hero
// value of zero or less gives a full bar instead of a division.
TEST(StageGauge, BarIsTheMonsterShareOfSixtyPercentBetweenATenthAndFull) {
  struct Case {
    int monster, hero;
    float bar;
  };
  for (const Case c : {Case{3, 100, 0.1f}, Case{30, 100, 0.5f}, Case{60, 100, 1.0f}, Case{200, 100, 1.0f},
                       Case{0, 100, 0.1f}, Case{5, 0, 1.0f}, Case{5, -7, 1.0f}})
    EXPECT_FLOAT_EQ(StageSlot::GaugeValue(c.monster, c.hero), c.bar) << c.monster << " vs " << c.hero;
}

// The limit of 0.825 is inclusive. Themes 101 and 1001 do not warn even with a full bar, nor does
// an Infinity stage in theme 1.
TEST(StageGauge, OnlyFullEasyNormalSlotsWarn) {
  struct Case {
    int theme;
    StageType type;
    float gauge;
    bool warns;
  };
  for (const Case c : {Case{1, StageType::Normal, 0.825f, true}, Case{4, StageType::Normal, 1.0f, true},
                       Case{1, StageType::Normal, 0.8249f, false}, Case{101, StageType::Normal, 1.0f, false},
                       Case{1001, StageType::Normal, 1.0f, false}, Case{1, StageType::Infinity, 1.0f, false}})
    EXPECT_EQ(StageSlot::NeedsWarning(c.theme, c.type, c.gauge), c.warns) << c.theme << " " << c.gauge;
}

// The number after the first underscore is the theme and the next one the stage. A part that is
// missing or not a number gives 0, and leading zeros are dropped.
TEST(StageCodes, ThemeAndStageParts) {
  EXPECT_EQ(StageSlot::ThemeOf("Stage_103_7_1"), 103);
  EXPECT_EQ(StageSlot::StageOf("Stage_103_7_1"), 7);
  EXPECT_EQ(StageSlot::ThemeOf("Dungeon_01"), 1);
  EXPECT_EQ(StageSlot::StageOf("Dungeon_01"), 0);
  EXPECT_EQ(StageSlot::ThemeOf("Stage_x_1_1"), 0);
}

class StageGaugeRows : public StageListTest {
 protected:
  // The table outlives the test, so its rows are put back before the rest is taken down.
  void TearDown() override {
    rows.Restore();
    StageListTest::TearDown();
  }
  StageRowEdits rows;
};

TEST_F(StageGaugeRows, EntriesAreReadBeforeTheirMarkAndUnknownMonstersSkipped) {
  // A reference to the row the gauge itself reads, so later changes through it take effect at
  // once.
  Stage_DbRow& map = rows.Edit("Stage_1_1_1");
  const int level = map._Mob_Lv;
  // Only the part before the @ names the monster. The unknown second entry is logged and left out
  // of the average, which therefore equals the stats of the one slime.
  map._Wave1_Mob_List = {"Slime_0101@x", "No_Such_Mob"};
  map._Wave2_Mob_List = {};
  int atk = 0;
  int def = 0;
  engine::LogCapture capture;
  ASSERT_TRUE(StageSlot::AverageMonster({"Stage_1_1_1"}, atk, def));
  const MyUtil::MonsterStats slime =
      MyUtil::GetMonsterDangerStats(*TableRegistry::_Monster_DB->GetRow("Slime_0101"), level);
  EXPECT_EQ(atk, slime.atk);
  EXPECT_EQ(def, slime.def);
  EXPECT_TRUE(capture.Contains("No_Such_Mob names no monster"));
  // Waves without monsters: the lowest bar, no division by zero.
  map._Wave1_Mob_List = {};
  // False tells the caller that there was nothing to average.
  EXPECT_FALSE(StageSlot::AverageMonster({"Stage_1_1_1"}, atk, def));
  EXPECT_FLOAT_EQ(StageSlot::StageGauge({"Stage_1_1_1"}), 0.1f);
}

TEST_F(StageListTest, AFreshRecordOpensOnTheFirstThemeWithOnlyItsFirstStageOpenAndNew) {
  StageListUI* list = Open<StageListUI>(StageListUI::kPath);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->_CurrentThemeCode, 1);
  EXPECT_EQ(list->_CurrentLevel, "Easy");
  // Locked stages have visible slots too, so the count matches the whole theme and not just the
  // open stages.
  EXPECT_EQ(static_cast<int>(Screens().GetComponentsInChildren<StageSlot>().size()),
            MyUtil::GetStageCount(1));
  StageSlot* first = Slot("Stage_1_1_1");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->_isOpen);
  EXPECT_TRUE(first->_isNewStage);
  EXPECT_TRUE(first->_StageCodeName->GetTransform().Find("New")->GetGameObject().ActiveSelf());
  EXPECT_EQ(first->_StageCodeName->Text(), "1-1");
  StageSlot* second = Slot("Stage_1_2_1");
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->_isOpen);
  EXPECT_TRUE(second->_Lock->ActiveSelf());
  EXPECT_FALSE(second->_Btn->IsEnabled());

  // A new stage goes straight in: no loop offer, nothing remembered.
  first->TouchBtn();
  EXPECT_EQ(Shown<CheckLoopPlay>(), nullptr);
  ASSERT_TRUE(Entered());
  EXPECT_EQ(MainSceneMgr::_StageData, first->_StageData);
  EXPECT_TRUE(AnythingSaved());
  // Only an entry through the loop offer is remembered; a first visit leaves the last code empty.
  EXPECT_EQ(StageListUI::_LastSelectStageCode, "");
  EXPECT_EQ(MainSceneMgr::_LoopAdventure, -1);
}

// The last entered stage wins over the new ones: with Stage_2_5_1 new and Stage_1_3_1 entered
// last, theme 1 opens. Without a last entry theme 2 is chosen although a stage of theme 3 is
// listed first. With no new stage left, the last entry no longer matters.
TEST_F(StageListTest, TheOpeningThemeFollowsTheNewStagesThenTheLastEntry) {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  struct Case {
    std::vector<std::string> fresh;
    std::string last;
    int theme;
  };
  const std::vector<Case> cases = {
      {{"Stage_1_1_1"}, "", 1},
      {{"Stage_3_2_1", "Stage_2_5_1"}, "", 2},
      {{"Stage_2_5_1"}, "Stage_1_3_1", 1},
      // Every opened stage cleared: the last hard theme, whatever was entered before.
      {{}, "Stage_1_3_1", config->_Theme_Count + StageListUI::kHardOffset},
      // Stage 0 codes do not count.
      {{"Stage_1_0_1"}, "", config->_Theme_Count + StageListUI::kHardOffset},
  };
  for (const Case& c : cases) {
    Record()._NewStageCodeList = c.fresh;
    StageListUI::_LastSelectStageCode = c.last;
    EXPECT_EQ(StageListUI::OpeningTheme(), c.theme) << c.last;
  }
}

TEST_F(StageListTest, HardThemesShowTheirMarkAndAGaugeFullAtEightyTwoPercentWarns) {
  // With nothing new left, the list opens on the last hard theme, and Stage_1_1_1 counts as played
  // before.
  Record()._NewStageCodeList.clear();
  StageListUI* list = Open<StageListUI>(StageListUI::kPath);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->_CurrentLevel, "Hard");
  EXPECT_TRUE(list->_HardMode->ActiveSelf());
  StageSlot* hard = Screens().GetComponentInChildren<StageSlot>();
  ASSERT_NE(hard, nullptr);
  EXPECT_TRUE(hard->_NormalUI->GetTransform().Find("HardMode")->GetGameObject().ActiveSelf());
  EXPECT_FALSE(hard->_NormalUI->GetTransform().Find("Level")->GetGameObject().ActiveSelf());

  // A weak hero on easy: the warning first; cancelling stays in the list unsaved.
  hero->_PassiveData._ATK = 0;
  hero->_PassiveData._DEF = 0;
  // Builds the slots of theme 1 after the hero was weakened, so the gauge is full and above the
  // warning limit.
  list->ShowStageList(1);
  StageSlot* first = Slot("Stage_1_1_1");
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->Gauge(), 1.0f);
  first->TouchBtn();
  WarningStageUI* warning = Shown<WarningStageUI>();
  ASSERT_NE(warning, nullptr);
  warning->TouchCancel();
  RunFrames(2);
  EXPECT_EQ(Shown<WarningStageUI>(), nullptr);
  EXPECT_FALSE(Entered());
  EXPECT_FALSE(AnythingSaved());
  // Going on leads to the next check, the loop offer of a stage played before.
  first->TouchBtn();
  ASSERT_NE(Shown<WarningStageUI>(), nullptr);
  Shown<WarningStageUI>()->TouchGoOn();
  RunFrames(2);
  EXPECT_NE(Shown<CheckLoopPlay>(), nullptr);
}

// A stage played before: the entry offers loops.
class LoopOffer : public StageListTest {
 protected:
  // The first stage is open but no longer new, which is what brings up the offer. A failed ASSERT
  // here makes gtest skip the test body, so tests can use the three pointers unchecked.
  void SetUp() override {
    StageListTest::SetUp();
    Record()._OpenStageList = {"Stage_1_1_1", "Stage_1_2_1"};
    Record()._NewStageCodeList = {"Stage_1_2_1"};
    Record()._Cash = 100;
    list = Open<StageListUI>(StageListUI::kPath);
    ASSERT_NE(list, nullptr);
    slot = Slot("Stage_1_1_1");
    ASSERT_NE(slot, nullptr);
    slot->TouchBtn();
    offer = Shown<CheckLoopPlay>();
    ASSERT_NE(offer, nullptr);
  }
  // Accepts the confirmation dialog that the paid loop puts in front of spending. A missing dialog
  // ends this helper only, not the calling test.
  void Confirm() {
    SystemAlertUI* dialog = Shown<SystemAlertUI>();
    ASSERT_NE(dialog, nullptr);
    dialog->TouchDone();
    RunFrames(2);
  }
  StageListUI* list = nullptr;
  StageSlot* slot = nullptr;
  // Valid only while the first offer is open. A test that closes it and touches the slot again
  // must fetch the new one with Shown().
  CheckLoopPlay* offer = nullptr;
};

TEST_F(LoopOffer, CancellingLeavesTheRecordUnsavedAndTheListAsItWas) {
  offer->TouchCancel();
  RunFrames(2);
  EXPECT_EQ(Shown<CheckLoopPlay>(), nullptr);
  EXPECT_FALSE(Entered());
  EXPECT_FALSE(AnythingSaved());
  EXPECT_EQ(StageListUI::_LastSelectStageCode, "");
  EXPECT_NE(Shown<StageListUI>(), nullptr);
}

TEST_F(LoopOffer, TheFreeLoopEntersForNineReplaysAndRemembersTheStage) {
  // A second touch while the offer is open is ignored.
  slot->TouchBtn();
  EXPECT_EQ(Screens().GetComponentsInChildren<CheckLoopPlay>().size(), 1u);
  // Accepting the free loop enters the stage at once, with no dialog in between.
  offer->SetLoopPlay();
  RunFrames(2);
  EXPECT_EQ(MainSceneMgr::_LoopAdventure, CheckLoopPlay::kFreeLoops);
  ASSERT_TRUE(Entered());
  EXPECT_TRUE(AnythingSaved());
  EXPECT_EQ(StageListUI::_LastSelectStageCode, "Stage_1_1_1");
}

TEST_F(LoopOffer, ThePaidLoopSpendsItsCashOnceForFiftyReplays) {
  // Taken from the config, so the test follows a changed price as long as 100 cash covers it.
  const int cost = MyUtil::GetConfigDB()->_Many_Loop_Play_Cost;
  offer->TouchManyLoopPlay();
  Confirm();
  EXPECT_EQ(Record()._Cash, 100 - cost);
  EXPECT_EQ(MainSceneMgr::_LoopAdventure, CheckLoopPlay::kPaidLoops);
  EXPECT_TRUE(Entered());
}

// The cash is checked only after the dialog is confirmed. A refusal must leave everything as it
// was: cash at 1, the loop counter at -1, and the offer still open for another choice.
TEST_F(LoopOffer, ShortCashForThePaidLoopKeepsTheOfferAndTheCounter) {
  Record()._Cash = 1;
  engine::LogCapture capture;
  offer->TouchManyLoopPlay();
  Confirm();
  EXPECT_EQ(Record()._Cash, 1);
  EXPECT_EQ(MainSceneMgr::_LoopAdventure, -1);
  EXPECT_NE(Shown<CheckLoopPlay>(), nullptr);
  EXPECT_FALSE(Entered());
  EXPECT_TRUE(capture.Contains("not enough cash"));
}

TEST_F(LoopOffer, ReplayingTheStoryForgetsTheStagesEventAndSaves) {
  const std::string event = TableRegistry::_Stage_DB->GetRow("Stage_1_1_1")->_Event_Code;
  ASSERT_FALSE(event.empty());
  // The event appears twice to show that every copy is removed while other events stay.
  Record()._EventCodeList = {event, "Other_01", event};
  // The offer from SetUp() has to go first, because the slot ignores touches while one is open.
  offer->TouchCancel();
  RunFrames(2);
  list->TouchViewStory();
  EXPECT_TRUE(list->_ViewStoryCheckObj->ActiveSelf());
  slot->TouchBtn();
  ASSERT_NE(Shown<CheckLoopPlay>(), nullptr);
  // DestroyUI() closes the offer and goes on into the stage, unlike TouchCancel(), which stays in
  // the list.
  Shown<CheckLoopPlay>()->DestroyUI();
  RunFrames(2);
  ASSERT_TRUE(Entered());
  EXPECT_EQ(Record()._EventCodeList, std::vector<std::string>{"Other_01"});
  ASSERT_TRUE(AnythingSaved());
}

// The slot becomes a delivery stage because an accepted mission names its code. With the sweep
// switched on it refuses with an alert. After the second toggle it enters with the board's own
// mission object, without a loop offer and without saving.
TEST_F(StageListTest, ADeliverySlotRefusesTheSweepAndEntersWithItsOwnMission) {
  auto mission = std::make_shared<DeliveryData>();
  mission->_Accept = true;
  mission->_StageCode = "Stage_1_1_1";
  mission->_Level = 1;
  Record()._MyDeliveryData._DeliveryList = {mission};
  Record()._NewStageCodeList.clear();
  Record()._OpenStageList = {"Stage_1_1_1", "Stage_1_2_1"};
  Record()._NewStageCodeList = {"Stage_1_2_1"};
  // The sweep can only be switched on with a ticket in the inventory.
  UserMgr::Singleton->AddItemToInventory(std::string(StageSlot::kSweepTicket), 1);
  StageListUI* list = Open<StageListUI>(StageListUI::kPath);
  ASSERT_NE(list, nullptr);
  StageSlot* slot = Slot("Stage_1_1_1");
  ASSERT_NE(slot, nullptr);
  EXPECT_TRUE(slot->_isDeliveryStage);
  EXPECT_EQ(list->_DeliveryStage.Get(), slot);

  list->TouchAutoPlayKey();
  ASSERT_TRUE(list->_UseAutoPlayKey);
  slot->TouchBtn();
  EXPECT_FALSE(Entered());
  EXPECT_TRUE(Alerted("Err_10")) << ::testing::PrintToString(Alerts());

  list->TouchAutoPlayKey();
  slot->TouchBtn();
  ASSERT_TRUE(Entered());
  EXPECT_EQ(MainSceneMgr::_StageData->_StageMode, StageMode::Delivery);
  EXPECT_EQ(MainSceneMgr::_StageData->_DeliveryData, mission);
  EXPECT_EQ(Shown<CheckLoopPlay>(), nullptr);
  EXPECT_FALSE(AnythingSaved());
}

TEST_F(StageListTest, TheSweepToggleNeedsATicketAndANewStageCannotBeSwept) {
  StageListUI* list = Open<StageListUI>(StageListUI::kPath);
  ASSERT_NE(list, nullptr);
  list->TouchAutoPlayKey();
  EXPECT_FALSE(list->_UseAutoPlayKey);
  EXPECT_TRUE(Alerted("UseAutoPlayKey_03")) << ::testing::PrintToString(Alerts());
  CloseAlerts();
  UserMgr::Singleton->AddItemToInventory(std::string(StageSlot::kSweepTicket), 1);
  // The ticket was added behind the open list's back, so its count and marker need this refresh.
  list->ReloadAutoPlayKey();
  EXPECT_EQ(list->_AutoPlayKey->Text(), "x1");
  EXPECT_TRUE(list->_AutoPlayKeyHere->ActiveSelf());
  list->TouchAutoPlayKey();
  EXPECT_TRUE(list->_UseAutoPlayKey);
  // The marker shows while a ticket waits unused and disappears once the sweep is on.
  EXPECT_FALSE(list->_AutoPlayKeyHere->ActiveSelf());
  // Stage_1_1_1 is still new in this record, so the sweep is refused and no stage is entered.
  Slot("Stage_1_1_1")->TouchBtn();
  EXPECT_TRUE(Alerted("AutoPlayErr_01")) << ::testing::PrintToString(Alerts());
  EXPECT_FALSE(Entered());
}

}  // namespace
}  // namespace qv
