/*
 * Checks the party order screen, the locks on lobby buttons and the panel that repeats a dungeon,
 * each opened on a record the test has filled beforehand. Party tests drop one hero slot on
 * another and compare the record's hero list and current index with the expected order. Lock tests
 * build a lock and read its state and alerts after two frames. The panel tests share the static
 * _LoopDungeonIndex with the battle code and reset it when they end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "core/CustomData.h"
#include "core/SimpleScript.h"
#include "engine/object/Transform.h"
#include "engine/ui/Label.h"
#include "stages/LockBtn.h"
#include "stages/LoopPlayUI.h"
#include "stages/PotalCharSlot.h"
#include "stages/PotalUI.h"
#include "stages/SelectTeamUI.h"
#include "tables/Config_Db.h"
#include "tests/stages/StageListFixture.h"

namespace qv {
namespace {

// Four heroes W, X, Y, Z with X current, on the party order screen.
class PartyOrder : public StageListTest {
 protected:
  void SetUp() override {
    StageListTest::SetUp();
    // The templates have to be registered before a test opens the portal menu.
    PotalUI::RegisterTemplates();
    Record()._CharList.clear();
    for (const char* code : {"Char_01", "Char_02", "Char_03", "Char_04"})
      Owned(code, 1, {std::string(code) + "_0"});
    // Index 1 is Char_02, so a swap that includes this hero has to move the index along with it.
    Record()._CurrentCharIndex = 1;
  }
  SelectTeamUI* OpenTeam(std::string_view path) { return Open<SelectTeamUI>(path); }
  static std::vector<std::string> Order() {
    std::vector<std::string> codes;
    for (const auto& hero : Record()._CharList) codes.push_back(hero->_CharBaseCode);
    return codes;
  }
  // Look the slot up again after each drop, since the screen rebuilds its slots and an older
  // pointer would belong to a removed one.
  static PotalCharSlot* SlotAt(SelectTeamUI& team, int index) {
    return team._Slotlist[static_cast<std::size_t>(index)]->GetGameObject().GetComponent<PotalCharSlot>();
  }
  // Drops the slot of hero `from` on the slot of hero `onto`, as the drag ends there.
  static void Drop(SelectTeamUI& team, int from, int onto) {
    SlotAt(team, from)->DropOn(&SlotAt(team, onto)->GetGameObject());
  }
};

// The current index follows the hero, not the place. Dropping 1 on 3 takes Char_02 to the end, so
// the index becomes 3; 0 on 1 brings it to the front, so 0; 2 on 3 leaves it alone, so 1. A drop
// on its own slot changes nothing.
TEST_F(PartyOrder, DropsSwapTwoHeroesAndTheCurrentHeroFollowsItsHero) {
  struct Case {
    int from, onto;
    std::vector<std::string> order;
    int current;
  };
  const std::vector<Case> cases = {
      {1, 3, {"Char_01", "Char_04", "Char_03", "Char_02"}, 3},
      {0, 1, {"Char_02", "Char_01", "Char_03", "Char_04"}, 0},
      {2, 3, {"Char_01", "Char_02", "Char_04", "Char_03"}, 1},
      {2, 2, {"Char_01", "Char_02", "Char_03", "Char_04"}, 1},
  };
  for (const Case& c : cases) {
    // A copy of the list, put back at the end of the pass, so each case starts from the same
    // order.
    const auto heroes = Record()._CharList;
    Record()._CurrentCharIndex = 1;
    SelectTeamUI* team = OpenTeam(SelectTeamUI::kDungeonPath);
    ASSERT_NE(team, nullptr);
    ASSERT_EQ(team->_Slotlist.size(), 4u);
    Drop(*team, c.from, c.onto);
    EXPECT_EQ(Order(), c.order) << c.from << " onto " << c.onto;
    EXPECT_EQ(Record()._CurrentCharIndex, c.current) << c.from << " onto " << c.onto;
    // The rebuilt slots follow the new order.
    ASSERT_EQ(team->_Slotlist.size(), 4u);
    EXPECT_EQ(team->_Slotlist[0]->GetGameObject().Name(), c.order[0]);
    // The frame after Destroy lets the old screen go before the next case opens its own.
    engine::Destroy(&team->GetGameObject());
    RunFrames(1);
    Record()._CharList = heroes;
  }
}

// A drag can end on an object without a slot or on nothing at all; both must leave the order and
// the current index as they were.
TEST_F(PartyOrder, ADropOnSomethingElseChangesNothing) {
  SelectTeamUI* team = OpenTeam(SelectTeamUI::kDungeonPath);
  ASSERT_NE(team, nullptr);
  const std::vector<std::string> before = Order();
  SlotAt(*team, 0)->DropOn(&team->GetGameObject());
  SlotAt(*team, 0)->DropOn(nullptr);
  EXPECT_EQ(Order(), before);
  EXPECT_EQ(Record()._CurrentCharIndex, 1);
}

TEST_F(PartyOrder, TheRaidVariantMarksTheFirstThreeHeroes) {
  // The larger party comes first because resizing to two throws the other heroes away. With two
  // heroes both are marked, so the limit of three must not reach past the end of the list.
  for (const std::size_t heroes : {4u, 2u}) {
    Record()._CharList.resize(heroes);
    SelectTeamUI* team = OpenTeam(SelectTeamUI::kRaidPath);
    ASSERT_NE(team, nullptr);
    ASSERT_EQ(team->_Slotlist.size(), heroes);
    for (std::size_t i = 0; i < heroes; ++i)
      EXPECT_EQ(team->_Slotlist[i]->Find("On")->GetGameObject().ActiveSelf(), i < 3)
          << heroes << " heroes, slot " << i;
    // The label counts from one, so index 1 reads 2.
    EXPECT_EQ(SlotAt(*team, 1)->_CountLabel->Text(), "2");
    engine::Destroy(&team->GetGameObject());
    RunFrames(1);
  }
}

// In change mode closing the raid screen takes back the drop, both the order and the current
// index. The dungeon screen has no such step: the same drop survives closing, and the index stays
// at 3.
TEST_F(PartyOrder, ChangeModeRestoresItsSnapshotAndTheDungeonVariantKeepsTheNewOrder) {
  const std::vector<std::string> before = Order();
  SelectTeamUI* raid = OpenTeam(SelectTeamUI::kRaidPath);
  ASSERT_NE(raid, nullptr);
  raid->SetEntryChangeInfo();
  EXPECT_TRUE(raid->GetTransform().Find("UI/Change")->GetGameObject().ActiveSelf());
  EXPECT_FALSE(raid->GetTransform().Find("UI/Enter")->GetGameObject().ActiveSelf());
  Drop(*raid, 1, 3);
  // Makes sure the drop did change the order; otherwise the restored order below would prove
  // nothing.
  ASSERT_NE(Order(), before);
  raid->TouchDestroyUI();
  RunFrames(1);
  EXPECT_EQ(Order(), before);
  EXPECT_EQ(Record()._CurrentCharIndex, 1);

  SelectTeamUI* dungeon = OpenTeam(SelectTeamUI::kDungeonPath);
  ASSERT_NE(dungeon, nullptr);
  Drop(*dungeon, 1, 3);
  const std::vector<std::string> changed = Order();
  dungeon->TouchDestroyUI();
  RunFrames(1);
  EXPECT_EQ(Order(), changed);
  EXPECT_EQ(Record()._CurrentCharIndex, 3);
}

TEST_F(PartyOrder, ThePortalMenuOpensBothVariantsAndHidesTheLeagueMarker) {
  PotalUI* menu = Open<PotalUI>(PotalUI::kPath);
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->_LeagueFinishIcon->ActiveSelf());
  menu->TouchDungeonBtn();
  RunFrames(2);
  ASSERT_NE(Shown<SelectTeamUI>(), nullptr);
  EXPECT_NE(Shown<SelectTeamUI>()->_SelectType, SelectTeamUI::kRaidType);
}

// A lock on a lobby button of its own.
class Locks : public StageListTest {
 protected:
  // The two frames let the lock read the record and show its state, so whatever should open it
  // must be in the record before this call.
  LockBtn& Make(std::string id, LockType type, std::string code) {
    engine::GameObject& button = engine::GameObject::Create("Btn", &Screens());
    LockBtn& lock = LockBtn::AddTo(button, std::move(id), type, std::move(code));
    RunFrames(2);
    return lock;
  }
};

// A stage lock names the stage just before the one it needs. Within a chapter that is one less, so
// Stage_1_4_1 gives 1-3; the first stage of chapter 2 goes back to the tenth of chapter 1, and
// chapter numbers may have several digits. A blacksmith lock names the level itself.
TEST_F(Locks, ClosedLocksNameWhatIsMissing) {
  struct Case {
    LockType type;
    std::string code;
    std::string key, value;
  };
  const std::vector<Case> cases = {
      {LockType::StageCode, "Stage_2_1_1", "Err_11", "1-10"},
      {LockType::StageCode, "Stage_1_4_1", "Err_11", "1-3"},
      {LockType::StageCode, "Stage_102_3_1", "Err_11", "102-2"},
      {LockType::BlackSmithLv, "5", "Err_17", "5"},
  };
  Record()._MyBlackSmith._Level = 1;
  for (const Case& c : cases) {
    LockBtn& lock = Make("Lock_" + c.code, c.type, c.code);
    EXPECT_FALSE(lock.IsOpen());
    EXPECT_TRUE(lock._UI->ActiveSelf());
    // Clears alerts left from opening or from the case before, so the text found below comes from
    // this touch.
    CloseAlerts();
    lock.TouchLock();
    EXPECT_TRUE(std::find(Alerts().begin(), Alerts().end(), MyUtil::GetLocalizeTextWithKey(c.key, c.value)) !=
                Alerts().end())
        << c.code << ": " << ::testing::PrintToString(Alerts());
  }
  EXPECT_EQ(LockBtn::NeededStageText("Stage_1_1_1"), "");
}

// The lock's id goes into the record's event list when the opening is announced. The second lock
// has the same id and finds it there, so it stays silent; the save keeps that true for later
// sessions.
TEST_F(Locks, AnOpenedFeatureIsAnnouncedOncePerRecordAndIgnoresTouches) {
  Record()._OpenStageList.push_back("Stage_1_4_1");
  LockBtn& lock = Make("Farm_01", LockType::StageCode, "Stage_1_4_1");
  EXPECT_TRUE(lock.IsOpen());
  EXPECT_FALSE(lock._UI->ActiveSelf());
  EXPECT_TRUE(lock._Effect->ActiveSelf());
  EXPECT_TRUE(Alerted("TutorialEvent/Farm_01"));
  EXPECT_TRUE(SimpleScript::FindList(Record()._EventCodeList, std::string("Farm_01")));
  EXPECT_TRUE(AnythingSaved());
  CloseAlerts();
  lock.TouchLock();
  EXPECT_TRUE(Alerts().empty());
  // The next lobby visit: no second announcement.
  Make("Farm_01", LockType::StageCode, "Stage_1_4_1");
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(Locks, ABlacksmithLevelThatIsNoNumberStaysClosed) {
  // Level 99 would be enough for any small number, so the lock stays closed only because its code
  // cannot be read as one.
  Record()._MyBlackSmith._Level = 99;
  engine::LogCapture capture;
  LockBtn& lock = Make("Smith", LockType::BlackSmithLv, "five");
  EXPECT_FALSE(lock.IsOpen());
  EXPECT_TRUE(capture.Contains("is no number"));
  // The developer switch opens every lock without announcing.
  CustomData::_UnLockMode = true;
  LockBtn& unlocked = Make("Smith", LockType::BlackSmithLv, "five");
  EXPECT_FALSE(unlocked._UI->ActiveSelf());
  EXPECT_FALSE(SimpleScript::FindList(Record()._EventCodeList, std::string("Smith")));
  // The switch is static and would open the locks of later tests if it stayed on.
  CustomData::_UnLockMode = false;
}

// Index 0 means a dungeon loop is running on the first block, the state in which the panel is
// used; -1 afterwards switches it off for other tests.
class LoopPanel : public StageListTest {
 protected:
  void SetUp() override {
    StageListTest::SetUp();
    LoopPlayUI::RegisterTemplates();
    MainSceneMgr::_LoopDungeonIndex = 0;
  }
  void TearDown() override {
    MainSceneMgr::_LoopDungeonIndex = -1;
    StageListTest::TearDown();
  }
  static int Keys() { return MyUtil::GetItemCountFromInventory(LoopPlayUI::kKeyCode); }
};

TEST_F(LoopPanel, ExactlyTheKeysNeededReEnterAndLeaveNone) {
  const int cost = MyUtil::GetConfigDB()->_CostDungeonKey;
  // With a price of zero the test would pass without a key being spent.
  ASSERT_GT(cost, 0);
  UserMgr::Singleton->AddItemToInventory(std::string(LoopPlayUI::kKeyCode), cost);
  LoopPlayUI* panel = Open<LoopPlayUI>(LoopPlayUI::kPath);
  ASSERT_NE(panel, nullptr);
  // After two of the five seconds the label shows 3s and nothing is entered yet; 3.5 more make
  // 5.5, past the end.
  RunSeconds(2.0);
  EXPECT_EQ(panel->_TimeLabel->Text(), "3s");
  EXPECT_FALSE(Entered());
  RunSeconds(3.5);
  EXPECT_EQ(Keys(), 0);
  // A fatal check, because the stage request read next is known to be there only after an entry.
  ASSERT_TRUE(Entered());
  EXPECT_EQ(MainSceneMgr::_StageData->_StageMode, StageMode::Dungeon);
  EXPECT_TRUE(AnythingSaved());
}

// The player holds no keys, so the return value, the alert and the cleared index must all report
// the refusal.
TEST_F(LoopPanel, TooFewKeysSpendNoneAndClearTheLoop) {
  LoopPlayUI* panel = Open<LoopPlayUI>(LoopPlayUI::kPath);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->ReEnter());
  EXPECT_EQ(MainSceneMgr::_LoopDungeonIndex, -1);
  EXPECT_TRUE(Alerted("NoKey_01"));
  EXPECT_FALSE(Entered());
  // The refusal has already cleared the index, so it is set again to give TouchEnd a loop to end.
  MainSceneMgr::_LoopDungeonIndex = 2;
  panel->TouchEnd();
  EXPECT_EQ(MainSceneMgr::_LoopDungeonIndex, -1);
}

}  // namespace
}  // namespace qv
