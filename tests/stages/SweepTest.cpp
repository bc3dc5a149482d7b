/*
 * Drives the stage list in sweep mode, where a ticket pays out the rewards of a cleared stage
 * without a fight. Setup changes the waves and the coin reward in the shared tables so that the
 * payout has known bounds, and TearDown writes the rows back. A test hands out tickets, then
 * either touches a stage slot or makes the sweep screen directly. The payout comes when the
 * opening tween ends, so Opened has to run before coins, tickets, experience and labels can be
 * read.
 */
#include <string>
#include <utility>
#include <vector>

#include "combat/ShakeCamera.h"
#include "core/UserDataStore.h"
#include "engine/ui/Format.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/UiCamera.h"
#include "stages/AutoPlayUI.h"
#include "stages/LevelUpUI.h"
#include "stages/StageData.h"
#include "tables/Char_Db.h"
#include "tables/Monster_Db.h"
#include "tests/stages/StageListFixture.h"
#include "tests/stages/StageRowEdits.h"

namespace qv {

namespace {

// The stage list in sweep mode over stage 1-2, cleared before: three maps whose two waves hold
// four entries each of a monster worth 10 coins, most with an "@" suffix.
class Sweep : public StageListTest {
 protected:
  void SetUp() override {
    StageListTest::SetUp();
    AutoPlayUI::RegisterTemplates();
    LevelUpUI::RegisterTemplates();
    MyUtil::ReloadCharStat();
    Record()._OpenStageList = {"Stage_1_1_1", "Stage_1_2_1", "Stage_1_3_1"};
    Record()._NewStageCodeList = {"Stage_1_3_1"};
    for (const char* map : {"Stage_1_2_1", "Stage_1_2_2", "Stage_1_2_3"}) {
      Stage_DbRow& row = rows.Edit(map);
      // Whatever follows an "@" names no other monster and no count.
      row._Wave1_Mob_List = {"Slime_0101@2", "Slime_0101@Boss", "Slime_0101", "Slime_0101@1"};
      row._Wave2_Mob_List = {"Slime_0101@3", "Slime_0101@2", "Slime_0101@x", "Slime_0101@1"};
    }
    auto* slime = const_cast<Monster_DbRow*>(TableRegistry::_Monster_DB->GetRow("Slime_0101"));
    // The row's address and a copy of its values are kept together before the coin reward changes,
    // so TearDown can write the old values back in place.
    monster = {slime, *slime};
    slime->_Reward_Coin = 10;
  }
  void TearDown() override {
    *monster.first = monster.second;
    rows.Restore();
    StageListTest::TearDown();
  }
  void HoldTickets(int count) { UserMgr::Singleton->AddItemToInventory(AutoPlayUI::kTicketCode, count); }
  // Checks that the mode took hold, since the slot touches that follow open sweep screens only
  // because of it.
  StageListUI& SweepMode() {
    StageListUI* list = Open<StageListUI>(StageListUI::kPath);
    list->TouchAutoPlayKey();
    EXPECT_TRUE(list->_UseAutoPlayKey);
    return *list;
  }
  // The opening tween has run the sweep.
  void Opened() { RunSeconds(AutoPlayUI::kOpenSeconds + 0.2); }
  std::vector<AutoPlayUI*> Screens_() { return Screens().GetComponentsInChildren<AutoPlayUI>(); }
  // Reads the record back from the store, so it shows what was saved and not what is in memory.
  static QVUserData Saved() { return UserDataStore::Load().record; }

  StageRowEdits rows;
  std::pair<Monster_DbRow*, Monster_DbRow> monster;
};

TEST_F(Sweep, ATicketPaysExperienceStonesAndAShareOfTheMonsterCoinsAndSaves) {
  HoldTickets(2);
  Record()._Coin = 1000;
  StageListUI& list = SweepMode();
  // The expected stones and experience come from a new request for the same stage, so the test
  // holds whatever the shipped row pays.
  const StageData fresh = *MyUtil::GetNewStageData("Stage_1_2_1");
  Slot("Stage_1_2_1")->TouchBtn();
  RunFrames(1);
  std::vector<AutoPlayUI*> shown = Screens_();
  ASSERT_EQ(shown.size(), 1u);
  AutoPlayUI& sweep = *shown[0];
  EXPECT_EQ(sweep._StageCode, "Stage_1_2_1");
  EXPECT_EQ(Record()._Coin, 1000) << "nothing before the screen has opened";
  Opened();
  const std::int64_t coins = Record()._Coin - 1000;
  // Three maps with two waves of four make 24 monsters, which at 10 coins each are worth 240. The
  // share paid lies between half of that and all of it.
  EXPECT_GE(coins, 120);
  EXPECT_LE(coins, 240);
  EXPECT_EQ(sweep._GetCoinLabel->Text(), engine::Format::N0(coins));
  EXPECT_EQ(MyUtil::GetItemCountFromInventory(AutoPlayUI::kTicketCode), 1);
  EXPECT_EQ(MyUtil::GetItemCountFromInventory(AutoPlayUI::kBPStoneCode), fresh._Reward_BP);
  EXPECT_EQ(sweep._GetBPLabel->Text(), engine::Format::N0(fresh._Reward_BP));
  EXPECT_EQ(hero->_Exp, fresh._RewardExp);
  EXPECT_EQ(sweep._RewardExpLabel->Text(), engine::Format::N0(fresh._RewardExp));
  EXPECT_EQ(sweep._LevelLabel->Text(), "LV.1");
  EXPECT_FALSE(sweep._LevelUpObj->ActiveSelf());
  EXPECT_EQ(list._AutoPlayKey->Text(), "x1");
  // No clear: nothing opened, the clear count and the new marks as they were.
  EXPECT_EQ(Record()._OpenStageList, (std::vector<std::string>{"Stage_1_1_1", "Stage_1_2_1", "Stage_1_3_1"}));
  EXPECT_EQ(Record()._NewStageCodeList, std::vector<std::string>{"Stage_1_3_1"});
  EXPECT_EQ(Record()._MyRankData.stageClearCount, 0);
  EXPECT_EQ(MainSceneMgr::_LoopAdventure, -1);
  EXPECT_EQ(MainSceneMgr::_StageData, nullptr) << "no fight";
  const QVUserData saved = Saved();
  EXPECT_EQ(saved._Coin, Record()._Coin);
  EXPECT_EQ(saved._MyRankData.stageClearCount, 0);
  // One ticket is still held, so a second run of ShowUI could pay again if the screen did not
  // remember its sweep.
  sweep.ShowUI();
  EXPECT_EQ(MyUtil::GetItemCountFromInventory(AutoPlayUI::kTicketCode), 1) << "one sweep per screen";
}

TEST_F(Sweep, ADoubleTapSweepsOnceAndTheSecondScreenClosesWithoutATicket) {
  HoldTickets(1);
  Record()._Coin = 0;
  SweepMode();
  Slot("Stage_1_2_1")->TouchBtn();
  // The second touch comes before a frame has passed, so both screens open while the only ticket
  // is still there.
  Slot("Stage_1_2_1")->TouchBtn();
  RunFrames(1);
  ASSERT_EQ(Screens_().size(), 2u);
  Opened();
  // One screen has spent the ticket; the other found none, raised the alert and closed itself.
  EXPECT_EQ(Screens_().size(), 1u);
  EXPECT_TRUE(Alerted("더 이상 소탕권이 없습니다.")) << ::testing::PrintToString(Alerts());
  EXPECT_EQ(MyUtil::GetItemCountFromInventory(AutoPlayUI::kTicketCode), 0);
  // A single sweep pays at most 240, so a higher sum would mean that both screens paid.
  EXPECT_LE(Record()._Coin, 240);
}

TEST_F(Sweep, ALevelCrossedOpensTheLevelUpScreenAbove) {
  HoldTickets(1);
  // One point short of the next level, so even the smallest reward crosses it.
  hero->_Exp = MyUtil::GetCurrentMaxExp() - 1;
  SweepMode();
  Slot("Stage_1_2_1")->TouchBtn();
  Opened();
  AutoPlayUI& sweep = *Screens_().at(0);
  EXPECT_EQ(hero->_Level, 2);
  EXPECT_TRUE(sweep._LevelUpObj->ActiveSelf());
  EXPECT_EQ(sweep._LevelLabel->Text(), "LV.2");
  LevelUpUI* levelUp = Shown<LevelUpUI>();
  ASSERT_NE(levelUp, nullptr);
  EXPECT_EQ(levelUp->_BeforeLv, 1);
  EXPECT_EQ(levelUp->_CurrentLv, 2);
}

TEST_F(Sweep, TheBarsReadFullAtTheCapAndWhereNothingIsNeeded) {
  const StageData fresh = *MyUtil::GetNewStageData("Stage_1_2_1");
  struct Case {
    const char* name;
    int stonesBefore;
    int need;
    bool capped;
    int maxExp;
    const char* bpLabel;
    bool effect;
    const char* expLabel;
  };
  const int stones = fresh._Reward_BP;
  const int maxExp = TableRegistry::_Char_DB->GetRow("Char_01_Lv1")->_MaxExp;
  // Whole-number division drops the fraction, and the label adds ".0" to the result: a reward of
  // 50 on a maximum of 300 would give 16 and read "16.0%".
  const int share = fresh._RewardExp * 100 / maxExp;
  // The cases keep only a pointer to these characters, so the string has to outlive them.
  const std::string normalExp = std::to_string(share) + ".0%";
  // The stone bar compares the stones held after the sweep with the need: an exact match reads
  // 100%, half reads 50%, and five extra stones still read 100%. A need of 0 counts as full, with
  // no division by it. At the level cap the experience bar reads 100.0%, even on a row whose
  // maximum is 0.
  for (const Case& c :
       {Case{"exactly the recipe", 0, stones, false, maxExp, "100%", true, normalExp.c_str()},
        Case{"half the recipe", 0, stones * 2, false, maxExp, "50%", false, normalExp.c_str()},
        Case{"more than the recipe", 5, stones, false, maxExp, "100%", true, normalExp.c_str()},
        Case{"no recipe", 0, 0, false, maxExp, "100%", true, normalExp.c_str()},
        Case{"at the cap", 0, stones * 2, true, maxExp, "50%", false, "100.0%"},
        Case{"at the cap on a row needing nothing", 0, stones * 2, true, 0, "50%", false, "100.0%"}}) {
    SCOPED_TRACE(c.name);
    Record()._Inventory.clear();
    HoldTickets(1);
    if (c.stonesBefore > 0) UserMgr::Singleton->AddItemToInventory(AutoPlayUI::kBPStoneCode, c.stonesBefore);
    Record()._MyBlackSmith._MakeItemData._MaxBP = c.need;
    hero->_Level = 1;
    hero->_Exp = 0;
    // The hero is at level 1, so a limit of 1 puts him at the cap.
    hero->_MaxLv = c.capped ? 1 : 60;
    auto* levelRow = const_cast<Char_DbRow*>(TableRegistry::_Char_DB->GetRow("Char_01_Lv1"));
    // The shared row is changed only while the screen fills its bars. It goes back before the
    // checks, so a failed one cannot leave it changed and the next case copies shipped values
    // again.
    const Char_DbRow savedRow = *levelRow;
    levelRow->_MaxExp = c.maxExp;
    AutoPlayUI& sweep = *engine::Instantiate(AutoPlayUI::kPath, &Screens())->GetComponent<AutoPlayUI>();
    sweep.SetStageCode("Stage_1_2_1");
    Opened();
    *levelRow = savedRow;
    EXPECT_EQ(sweep._BPProgressValue->Text(), c.bpLabel);
    EXPECT_EQ(sweep._MaxBPEffect->ActiveSelf(), c.effect);
    // The bar stops at 100%, but this text keeps the real count, including the stones held before.
    EXPECT_EQ(sweep._CurrentBP->Text(),
              "(" + std::to_string(c.stonesBefore + stones) + " / " + std::to_string(c.need) + ")");
    EXPECT_EQ(sweep._ExpPercentLabel->Text(), c.expLabel);
    sweep.DestroyUI();
    RunFrames(1);
  }
}

TEST_F(Sweep, TheScreenShakesTheWidgetCameraAndLeavesTheBattleShakerAlone) {
  HoldTickets(1);
  SweepMode();
  Slot("Stage_1_2_1")->TouchBtn();
  RunFrames(2);
  engine::UiCamera* camera = Screens().GetComponent<engine::UiRoot>()->GetCamera();
  ShakeCamera* shaker = camera->GetGameObject().GetComponent<ShakeCamera>();
  ASSERT_NE(shaker, nullptr);
  EXPECT_TRUE(shaker->Shaking);
  EXPECT_FLOAT_EQ(shaker->shakePower, AutoPlayUI::kShakePower);
  // The widget camera now has a shaker, yet the shared battle pointer stays empty, so battle code
  // does not reach this one through it.
  EXPECT_EQ(ShakeCamera::_myShakeCam.Get(), nullptr);
  RunSeconds(AutoPlayUI::kShakeSeconds + 0.2);
  EXPECT_FALSE(shaker->Shaking);
}

}  // namespace
}  // namespace qv
