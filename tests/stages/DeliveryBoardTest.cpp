/*
 * Exercises the delivery board from the record through its screens to the timer that renews it.
 * The fixture fixes the server time and draws a board; the tests open screens over it, press their
 * buttons and compare the record in memory, the saved record and what is shown. Missions are
 * shared pointers, so one object serves the record, the pages and the tests, and a changed pointer
 * tells a new board from the old one. Screens start and go away over frames, so most steps run a
 * frame or two before they look.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "core/DateText.h"
#include "core/MyServerTime.h"
#include "core/UserDataStore.h"
#include "engine/log/LogCapture.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "shops/GotoShopUI.h"
#include "stages/CancelDeliveryUI.h"
#include "stages/DeliveryAlert.h"
#include "stages/DeliveryBoardUI.h"
#include "stages/DeliveryData.h"
#include "stages/DeliverySlot.h"
#include "stages/DeliveryTimerMgr.h"
#include "stages/DetailDeliveryPageUI.h"
#include "stages/HeroPictures.h"
#include "stages/MyDeliveryData.h"
#include "stages/StartDeliveryUI.h"
#include "tables/Config_Db.h"
#include "tables/Delivery_Db.h"
#include "tests/stages/StageListFixture.h"
#include "tests/stages/StageRowEdits.h"
#include "tests/tables/ContentTables.h"

namespace qv {
namespace {

// The lobby's screens with the board's templates and a drawn board of five open missions.
class DeliveryBoard : public StageListTest {
 protected:
  void SetUp() override {
    StageListTest::SetUp();
    // Pictures are registered before the board is drawn, because drawing a mission also picks its
    // hero pictures.
    HeroPictures::RegisterFromData();
    GotoShopUI::RegisterTemplates();
    DeliveryBoardUI::RegisterTemplates();
    DeliverySlot::RegisterTemplates();
    DetailDeliveryPageUI::RegisterTemplates();
    StartDeliveryUI::RegisterTemplates();
    CancelDeliveryUI::RegisterTemplates();
    // The clock must be set before the draw, which derives the board's start from it. With a
    // 6-hour window, 10:59:30 falls in the one from 06:00 to 12:00, so 1 hour and 30 seconds
    // remain.
    MyServerTime::_CurrentTime = DateText::FromCivil(2026, 12, 28, 10, 59, 30);
    MyUtil::ResetDeliveryList();
  }
  static MyDeliveryData& Board() { return Record()._MyDeliveryData; }
  // The newest live board after opening one, or null when it gave way.
  DeliveryBoardUI* OpenBoard() {
    // Opening does not close boards that are already there, so a test can hold several at once.
    // The two frames let the new one start and, if a mission is accepted, give way to the cancel
    // dialog before the live boards are listed.
    engine::Instantiate(DeliveryBoardUI::kPath, &Screens());
    RunFrames(2);
    const std::vector<DeliveryBoardUI*> live = Boards();
    return live.empty() ? nullptr : live.back();
  }
  // The live board screens (a replaced one goes at the end of its frame).
  std::vector<DeliveryBoardUI*> Boards() {
    std::vector<DeliveryBoardUI*> live;
    for (DeliveryBoardUI* board : Screens().GetComponentsInChildren<DeliveryBoardUI>(true))
      if (!board->GetGameObject().IsDestroyed()) live.push_back(board);
    return live;
  }
  // Reads the order of the grid's children, which is the order on screen. A slot's name carries
  // its mission's place on the board counted from 1, so DeliverySlot_1 belongs to
  // _DeliveryList[0]. A board must be showing.
  std::vector<std::string> SlotOrder() {
    std::vector<std::string> order;
    DeliveryBoardUI* board = Shown<DeliveryBoardUI>();
    for (engine::Transform* child : board->_QuestListGrid->GetTransform().Children())
      order.push_back(child->GetGameObject().Name());
    return order;
  }
  // Null means that no completion panel exists, which is how the tests recognise a board whose
  // reward is already claimed.
  engine::GameObject* Panel() {
    engine::Transform* found = Screens().GetTransform().Find("DeliveryBoard_UI(Clone)/UI/" +
                                                             std::string(DeliveryBoardUI::kCompleteName));
    return found != nullptr ? &found->GetGameObject() : nullptr;
  }
  // Goes through the button's click event, so the wiring of the button is tested along with the
  // claim. The panel must exist.
  void Claim() {
    Panel()->GetTransform().Find("Btn")->GetGameObject().GetComponent<engine::Button>()->onClick.Invoke();
    RunFrames(1);
  }
  // Loads the record back from the store, which shows that a change was written and not just made
  // in memory. The missions in it are new objects, so compare their fields and not their pointers.
  static QVUserData Saved() { return UserDataStore::Load().record; }
};

TEST(DeliveryCountdown, HoursWithinADayMinutesAndSecondsAsTwoDigits) {
  struct Case {
    std::int64_t seconds;
    const char* shown;
  };
  // Whole days are dropped: 26 hours and 61 seconds leave 2 hours, 1 minute and 1 second. A
  // negative rest, as when the window is already over, shows as zero.
  for (const Case c : {Case{0, "00:00:00"}, Case{59, "00:00:59"}, Case{3 * 3600 + 7 * 60 + 5, "03:07:05"},
                       Case{26 * 3600 + 61, "02:01:01"}, Case{-5, "00:00:00"}})
    EXPECT_EQ(DeliveryBoardUI::LateTimeText(std::chrono::seconds(c.seconds)), c.shown) << c.seconds;
}

TEST(DeliveryWindowEnd, TheStartTextPlusTheWindowOrNothingWhenItDoesNotRead) {
  EXPECT_EQ(DeliveryTimerMgr::WindowEnd("12/28/2026 06:00:00", 6), DateText::FromCivil(2026, 12, 28, 12));
  // A window of 0 hours counts as a full day, so the end is 06:00 on the next date.
  EXPECT_EQ(DeliveryTimerMgr::WindowEnd("12/28/2026 06:00:00", 0), DateText::FromCivil(2026, 12, 29, 6));
  // Text that cannot be read as a time gives an empty result, which the timer tests below rely on
  // to force a new board.
  EXPECT_FALSE(DeliveryTimerMgr::WindowEnd("", 6));
  EXPECT_FALSE(DeliveryTimerMgr::WindowEnd("yesterday", 6));
}

TEST_F(DeliveryBoard, ResetsCostMoreEachTimeUpToTheCapAndTheDailyResetStartsOver) {
  TableCopy<Config_Db> config(*TableRegistry::_Config_DB);
  // First price, step and cap. The price is 100 plus 50 for each reset already paid, at most 300:
  // the fifth costs 100 + 4 * 50 = 300, and the sixth would be 350 but is held at 300.
  config.Row(0)._Reset_Delivery_Value = {100, 50, 300};
  config.Row(0)._Delivery_Reset_Time = 6;
  Record()._Cash = 10000;
  std::vector<std::int64_t> paid;
  for (int i = 0; i < 6; ++i) {
    const std::int64_t before = Record()._Cash;
    ASSERT_NE(OpenBoard(), nullptr);
    Boards().front()->ReloadDelivery();
    RunFrames(1);
    paid.push_back(before - Record()._Cash);
    CloseAlerts();
    // Every board is closed before the next round, so that front() is then the board just opened.
    for (DeliveryBoardUI* board : Boards()) board->Close();
    RunFrames(1);
  }
  EXPECT_EQ(paid, (std::vector<std::int64_t>{100, 150, 200, 250, 300, 300}));
  EXPECT_EQ(Saved()._MyDeliveryData._ResetCount, 6);
  // Paid at 10:59 in a 6-hour window: the new board still ends at 12:00.
  EXPECT_EQ(DeliveryTimerMgr::WindowEnd(Board()._StartTime, 6), DateText::FromCivil(2026, 12, 28, 12));
  // The daily reset zeroes the count of paid resets, which brings the price back to the first
  // value.
  UserMgr::Singleton->ResetDailyContents();
  EXPECT_EQ(DeliveryBoardUI::ResetCost(Board()._ResetCount), 100);
}

TEST_F(DeliveryBoard, TooLittleCashOpensTheShopPromptAndChangesNothing) {
  Record()._Cash = 5;
  // Copies the list of pointers, so the comparison below proves that the very same missions are
  // still there in the same order.
  const std::vector<std::shared_ptr<DeliveryData>> missions = Board()._DeliveryList;
  DeliveryBoardUI* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  // The price here comes from the table as loaded, with no edits: 10 for the first reset, more
  // than the 5 in hand.
  EXPECT_EQ(board->_ResetCost, 10);
  board->ReloadDelivery();
  RunFrames(1);
  EXPECT_NE(Shown<GotoShopUI>(), nullptr);
  EXPECT_EQ(Record()._Cash, 5);
  EXPECT_EQ(Board()._ResetCount, 0);
  EXPECT_EQ(Board()._DeliveryList, missions);
  EXPECT_EQ(board->_CostLabel->Text(), "10");
  EXPECT_EQ(Boards().size(), 1u);
}

TEST_F(DeliveryBoard, APaidResetIsPricedWhenPressedNotWhenTheBoardOpened) {
  Record()._Cash = 1000;
  // Both boards open while no reset has been paid, so both start out with a price of 10.
  DeliveryBoardUI* stale = OpenBoard();
  DeliveryBoardUI* other = OpenBoard();
  ASSERT_NE(other, nullptr);
  other->ReloadDelivery();
  RunFrames(1);
  ASSERT_EQ(Record()._Cash, 990);
  ASSERT_TRUE(stale->GetGameObject().ActiveSelf());
  // The first reset took 10 and left 990. This one must cost 20 and leave 970; a price remembered
  // from the opening would leave 980.
  stale->ReloadDelivery();
  RunFrames(1);
  EXPECT_EQ(Record()._Cash, 970);
  EXPECT_EQ(Board()._ResetCount, 2);
}

TEST_F(DeliveryBoard, AnAcceptedMissionShowsOnlyTheCancelDialogWhichFreesItForNothing) {
  Record()._Cash = 100;
  const std::shared_ptr<DeliveryData> mission = Board()._DeliveryList[2];
  // Set directly on the shared mission, so the next board to open finds it accepted without going
  // through the detail page.
  mission->_Accept = true;
  ASSERT_EQ(OpenBoard(), nullptr);
  RunFrames(1);
  EXPECT_TRUE(Boards().empty());
  CancelDeliveryUI* dialog = Shown<CancelDeliveryUI>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->_DeliveryData, mission);
  EXPECT_EQ(dialog->_StageNameLabel->Text(), MyUtil::GetStageName(mission->_StageCode));
  const std::string talk = dialog->_MasterTalkLabel->Text();
  // The line is one of three texts, so any of them passes.
  EXPECT_TRUE(talk == Text("Accept_Text_01") || talk == Text("Accept_Text_02") ||
              talk == Text("Accept_Text_03"))
      << talk;
  // Giving the mission up costs nothing and is saved at once, as the balance and the stored record
  // below show.
  dialog->SetUnAccept();
  RunFrames(1);
  EXPECT_FALSE(mission->_Accept);
  EXPECT_EQ(Record()._Cash, 100);
  EXPECT_TRUE(Alerted("Sel_Delivery_02"));
  EXPECT_EQ(Shown<CancelDeliveryUI>(), nullptr);
  const QVUserData saved = Saved();
  EXPECT_TRUE(std::none_of(saved._MyDeliveryData._DeliveryList.begin(),
                           saved._MyDeliveryData._DeliveryList.end(),
                           [](const auto& m) { return m->_Accept; }));
  CloseAlerts();
  // With no accepted mission left the board opens normally again, with all five slots.
  ASSERT_NE(OpenBoard(), nullptr);
  EXPECT_EQ(SlotOrder().size(), 5u);
}

TEST_F(DeliveryBoard, ClearedMissionsComeLastInBoardOrderAndDoNotOpen) {
  Board()._DeliveryList[0]->_Clear = true;
  Board()._DeliveryList[3]->_Clear = true;
  ASSERT_NE(OpenBoard(), nullptr);
  // Clearing indexes 0 and 3 moves slots 1 and 4 behind the open ones; within each group the
  // board's order is kept.
  EXPECT_EQ(SlotOrder(), (std::vector<std::string>{"DeliverySlot_2", "DeliverySlot_3", "DeliverySlot_5",
                                                   "DeliverySlot_1", "DeliverySlot_4"}));
  std::vector<DeliverySlot*> slots = Screens().GetComponentsInChildren<DeliverySlot>();
  // The name must belong to one of the collected slots, because the search result is dereferenced
  // directly.
  auto slot = [&](const char* name) {
    return *std::find_if(slots.begin(), slots.end(),
                         [&](DeliverySlot* s) { return s->GetGameObject().Name() == name; });
  };
  EXPECT_TRUE(slot("DeliverySlot_1")->_IsDone);
  EXPECT_TRUE(slot("DeliverySlot_1")->_DoneIcon->ActiveSelf());
  // Touching a cleared slot must do nothing, while an open one leads to the page of its own
  // mission: slot 2 shows index 1.
  slot("DeliverySlot_1")->TouchSlot();
  RunFrames(1);
  EXPECT_EQ(Shown<DetailDeliveryPageUI>(), nullptr);
  slot("DeliverySlot_2")->TouchSlot();
  RunFrames(1);
  DetailDeliveryPageUI* page = Shown<DetailDeliveryPageUI>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->_DeliveryData, Board()._DeliveryList[1]);
  // The detail page opens on top, and the board stays alive behind it.
  EXPECT_EQ(Boards().size(), 1u);
}

TEST_F(DeliveryBoard, TheCompletionCashWaitsForEveryMissionAndPaysOncePerBoard) {
  Record()._Cash = 0;
  Board()._RewardCash = 40;
  ASSERT_NE(OpenBoard(), nullptr);
  ASSERT_NE(Panel(), nullptr);
  // While the panel is there, the grid sits at a fixed height that makes room for it.
  EXPECT_EQ(Boards().front()->_QuestListGrid->GetTransform().LocalPosition().y,
            DeliveryBoardUI::kGridYWithPanel);
  // With missions still open the claim only raises an alert: nothing is paid and the reward stays
  // available.
  Claim();
  EXPECT_TRUE(Alerted("Delivery_Alert_01"));
  EXPECT_EQ(Record()._Cash, 0);
  EXPECT_FALSE(Board()._isDoneReward);
  CloseAlerts();

  // The flags are set on the shared missions, so the board that is already open sees them too.
  for (const auto& mission : Board()._DeliveryList) mission->_Clear = true;
  // Two boards open on one board's missions: the second claim pays nothing.
  DeliveryBoardUI* second = OpenBoard();
  ASSERT_NE(second, nullptr);
  Claim();
  EXPECT_TRUE(Alerted("Delivery_Alert_02"));
  EXPECT_EQ(Record()._Cash, 40);
  EXPECT_TRUE(Saved()._MyDeliveryData._isDoneReward);
  EXPECT_EQ(Saved()._Cash, 40);
  engine::LogCapture capture;
  // Called on the second board directly, which was opened before the claim. The payment must be
  // refused because of the flag in the record, so the balance stays at 40 and the log says why.
  second->TouchCompleteBtn();
  RunFrames(1);
  EXPECT_EQ(Record()._Cash, 40);
  EXPECT_TRUE(capture.Contains("already claimed"));

  // A claimed board: no panel, the grid where the template put it.
  CloseAlerts();
  for (DeliveryBoardUI* board : Boards()) board->Close();
  RunFrames(1);
  DeliveryBoardUI* claimed = OpenBoard();
  ASSERT_NE(claimed, nullptr);
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_GT(claimed->_QuestListGrid->GetTransform().LocalPosition().y, DeliveryBoardUI::kGridYWithPanel);
  claimed->Close();
  RunFrames(1);
  // A fresh draw clears the claimed flag, so the panel comes back with the new board.
  MyUtil::ResetDeliveryList();
  ASSERT_NE(OpenBoard(), nullptr);
  EXPECT_NE(Panel(), nullptr);
}

TEST_F(DeliveryBoard, AcceptingSetsTheListsThemeAndClosesTheBoard) {
  Record()._OpenStageList.push_back("Stage_101_3_1");
  const std::shared_ptr<DeliveryData> mission = Board()._DeliveryList[1];
  // Replaces the drawn stage with a known one, opened above, so that the theme the stage list must
  // switch to is certain.
  mission->_StageCode = "Stage_101_3_1";
  mission->_ThemeCode = 101;
  ASSERT_NE(OpenBoard(), nullptr);
  DetailDeliveryPageUI* page = Open<DetailDeliveryPageUI>(DetailDeliveryPageUI::kPath);
  ASSERT_NE(page, nullptr);
  page->SetDeliveryData(mission);
  EXPECT_EQ(page->_StageNameLabel->Text(), MyUtil::GetStageName("Stage_101_3_1"));
  // Pictures the mission does not need are inactive, so only the active ones are counted against
  // its heroes.
  int heroes = 0;
  for (engine::Transform* picture : page->_HeroList->GetTransform().Children())
    heroes += picture->GetGameObject().ActiveSelf() ? 1 : 0;
  EXPECT_EQ(heroes, static_cast<int>(mission->_HeroList.size()));
  page->TouchAccept();
  RunFrames(1);
  // The mission stores its theme as the number 101, the stage list as text.
  EXPECT_EQ(StageListUI::_ThemeCode, "101");
  EXPECT_TRUE(mission->_Accept);
  EXPECT_TRUE(Saved()._MyDeliveryData._DeliveryList[1]->_Accept);
  EXPECT_TRUE(Boards().empty());
  EXPECT_EQ(Shown<DetailDeliveryPageUI>(), nullptr);
  StartDeliveryUI* dialog = Shown<StartDeliveryUI>();
  ASSERT_NE(dialog, nullptr);
  dialog->TouchGotoDelivery();
  RunFrames(1);
  EXPECT_NE(Shown<EquipPotionUI>(), nullptr);
  EXPECT_EQ(Shown<StartDeliveryUI>(), nullptr);

  // Later, from the cancel dialog the board gives way to: the same theme.
  engine::Destroy(&Shown<EquipPotionUI>()->GetGameObject());
  // Cleared, and the loadout screen destroyed, so that the second route has to set the theme and
  // open that screen by itself.
  StageListUI::_ThemeCode.clear();
  EXPECT_EQ(OpenBoard(), nullptr);
  CancelDeliveryUI* cancel = Shown<CancelDeliveryUI>();
  ASSERT_NE(cancel, nullptr);
  cancel->TouchGotoDelivery();
  RunFrames(1);
  EXPECT_EQ(StageListUI::_ThemeCode, "101");
  EXPECT_NE(Shown<EquipPotionUI>(), nullptr);
  EXPECT_EQ(Shown<CancelDeliveryUI>(), nullptr);
  // Going on to the delivery from the cancel dialog keeps the mission accepted; SetUnAccept is
  // what frees it.
  EXPECT_TRUE(mission->_Accept);
}

TEST_F(DeliveryBoard, TheDirectStartSharesTheMissionAndRollsNoSecondGimmick) {
  TableCopy<Delivery_Db> levels(*TableRegistry::_Delivery_DB);
  // At 100 percent a roll against the mission's level would always give a gimmick, and the stage's
  // own chance of 0 can give none. The None expected below therefore shows that the start does not
  // roll by level again.
  for (std::size_t i = 0; i < 6; ++i) levels.Row(i)._Gimmick_Percent = 100;
  StageRowEdits rows;
  rows.Edit("Stage_1_1_1")._Gimmick_Probability = 0;
  const std::shared_ptr<DeliveryData> mission = Board()._DeliveryList[0];
  ASSERT_NE(OpenBoard(), nullptr);
  DetailDeliveryPageUI* page = Open<DetailDeliveryPageUI>(DetailDeliveryPageUI::kPath);
  page->SetDeliveryData(mission);
  page->ShowWorldMapUI();
  RunFrames(1);
  ASSERT_TRUE(MainSceneMgr::_StageData);
  EXPECT_EQ(MainSceneMgr::_StageData->_StageMode, StageMode::Delivery);
  // The same object and not a copy, so what changes on the mission through the stage data also
  // changes on the board.
  EXPECT_EQ(MainSceneMgr::_StageData->_DeliveryData, mission);
  EXPECT_EQ(MainSceneMgr::_StageData->_GimmickType, MyGimmickType::None);
  // Starting straight from the page leaves the mission unaccepted, unlike TouchAccept.
  EXPECT_FALSE(mission->_Accept);
  EquipPotionUI* loadout = Shown<EquipPotionUI>();
  ASSERT_NE(loadout, nullptr);
  EXPECT_EQ(loadout->_StageMode, StageMode::Delivery);
  EXPECT_TRUE(loadout->_DeliveryEnter->ActiveSelf());
  EXPECT_TRUE(Boards().empty());
}

TEST_F(DeliveryBoard, APageOfAReplacedMissionAnnouncesTheNewBoardInsteadOfAccepting) {
  const std::shared_ptr<DeliveryData> old = Board()._DeliveryList[0];
  DetailDeliveryPageUI* page = Open<DetailDeliveryPageUI>(DetailDeliveryPageUI::kPath);
  page->SetDeliveryData(old);
  // The page still holds the old mission, but the record's list no longer contains it. Accepting
  // has to notice this, or it would mark a mission that no board shows.
  MyUtil::ResetDeliveryList();
  page->TouchAccept();
  RunFrames(1);
  EXPECT_FALSE(old->_Accept);
  EXPECT_TRUE(Alerted("NewDeliveryList_01"));
  EXPECT_EQ(Shown<DetailDeliveryPageUI>(), nullptr);
  EXPECT_EQ(Shown<StartDeliveryUI>(), nullptr);
}

// The lobby's timer beside an open board; it reads the window's length when it starts.
class DeliveryTimer : public DeliveryBoard {
 protected:
  // Call this after any edit of the window's length, since a later edit would not reach the
  // running timer. The frame lets the timer start and register itself as the singleton; until then
  // the timer field is not set.
  void StartTimer() {
    timer = &engine::GameObject::Create("DeliveryTimerMgr").AddComponent<DeliveryTimerMgr>();
    RunFrames(1);
  }
  engine::Ref<DeliveryTimerMgr> timer;
};

TEST_F(DeliveryTimer, AWindowEndingWhileTheBoardIsOpenRenewsItWithinASecond) {
  TableCopy<Config_Db> config(*TableRegistry::_Config_DB);
  config.Row(0)._Delivery_Reset_Time = 6;
  // Drawn again under the 6-hour window, so the board starts at 06:00 whatever length the loaded
  // table has.
  MyUtil::ResetDeliveryList();
  StartTimer();
  ASSERT_EQ(DeliveryTimerMgr::Singleton.Get(), timer.Get());
  ASSERT_NE(OpenBoard(), nullptr);
  RunSeconds(1.1);
  // From 10:59:30 to 12:00:00 are 3630 seconds. The time set by the fixture stands still while
  // frames run, so the rest is exact.
  EXPECT_EQ(timer->_LateTime, std::chrono::seconds(3630));
  EXPECT_EQ(Boards().front()->_LateTimeLabel->Text(), "01:00:30");
  const std::shared_ptr<DeliveryData> first = Board()._DeliveryList.front();
  // Exactly the end of the window, which already counts as over.
  MyServerTime::_CurrentTime = DateText::FromCivil(2026, 12, 28, 12, 0, 0);
  RunSeconds(1.0);
  EXPECT_TRUE(Alerted("NewDeliveryList_01"));
  // The open board is replaced by one for the new missions, not joined by a second.
  ASSERT_EQ(Boards().size(), 1u);
  EXPECT_NE(Board()._DeliveryList.front(), first);
  EXPECT_EQ(Board()._StartTime, "12/28/2026 12:00:00");
  EXPECT_EQ(Saved()._MyDeliveryData._StartTime, "12/28/2026 12:00:00");
  // The open board has taken the notice and lowered the flag. Without a board, as in the next
  // test, it stays raised.
  EXPECT_FALSE(timer->_CheckReset);
  EXPECT_EQ(timer->_LateTime, std::chrono::hours(6));
}

TEST_F(DeliveryTimer, AStartTimeThatDoesNotReadDrawsANewBoardAndShowsTheBadge) {
  StartTimer();
  for (const char* start : {"", "soon"}) {
    // Neither text can be read as a time, so no end can be worked out and the timer has to draw a
    // new board.
    Board()._StartTime = start;
    engine::GameObject& button = engine::GameObject::Create("MasterBtn", &Screens());
    DeliveryAlert& alert = DeliveryAlert::AddTo(button);
    engine::LogCapture capture;
    RunSeconds(1.1);
    EXPECT_TRUE(alert._Alert->ActiveSelf()) << start;
    EXPECT_TRUE(capture.Contains("does not read; a new board is drawn")) << start;
    // The new board wrote a start time that can be read, so the timer does not draw again at its
    // next check.
    EXPECT_TRUE(DeliveryTimerMgr::WindowEnd(Board()._StartTime, DeliveryTimerMgr::ResetHours())) << start;
    EXPECT_TRUE(timer->_CheckReset);
    EXPECT_EQ(Board()._DeliveryList.size(), 5u);
    // Lowered by hand, since no board is open to do it; the second pass must raise it again from
    // the start.
    timer->_CheckReset = false;
    engine::Destroy(&button);
  }
}

TEST_F(DeliveryTimer, TheBadgeStaysHiddenWhileTheWindowRuns) {
  StartTimer();
  engine::GameObject& button = engine::GameObject::Create("MasterBtn", &Screens());
  DeliveryAlert& alert = DeliveryAlert::AddTo(button);
  // The fixture's board has a readable start and its window still runs, so a second of checks must
  // leave the badge hidden.
  RunSeconds(1.0);
  EXPECT_FALSE(alert._Alert->ActiveSelf());
}

}  // namespace
}  // namespace qv
