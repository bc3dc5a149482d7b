/*
 * Tests the player's quest from three sides: the draw in MyUtil, the board built from
 * QuestUI::kPath, and the advertisement that earns a re-roll. Tests that open a board first write
 * a whole quest into the record with SetQuest, since the board works on whatever the record holds
 * when it starts. They then compare the record, the saved copy, the alerts and the labels. A board
 * that should disappear is watched through an engine::Ref, which reads as empty once the object is
 * gone.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CommunityFixture.h"
#include "core/ETCMenuUI.h"
#include "core/MyServerTime.h"
#include "core/UserMgr.h"
#include "engine/platform/Ads.h"
#include "engine/random/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/ItemIcon.h"
#include "meta/MyAchievementData.h"
#include "meta/MyQuestData.h"
#include "meta/QuestUI.h"
#include "shops/CharData.h"
#include "shops/MyAdMgr.h"

namespace {

using qv::MyQuestCode;
using qv::QuestUI;

class QuestTest : public metatest::CommunityTest {
 protected:
  void SetUp() override {
    CommunityTest::SetUp();
    qv::ETCMenuUI::RegisterTemplates();
    qv::ItemIcon::RegisterTemplates();
    qv::MyAdMgr::RegisterTemplates();
    QuestUI::RegisterTemplates();
    Record()._CurrentInventorySlotCount = 10;
    qv::MyUtil::CheckNewAchievemnet();
  }
  void TearDown() override {
    // The outcome is held by engine::Ads and not by the fixture, so the last one set in the
    // re-roll test would otherwise leak into later tests.
    engine::Ads::SetRewardedOutcome(engine::AdNetwork::Primary, engine::AdOutcome::Complete);
    CommunityTest::TearDown();
  }
  static qv::MyQuestData& Quest() { return Record()._MyQuestData; }
  // Replaces the whole quest, so no field from an earlier case survives. Only progress, goal and
  // the completed count vary; the fixed reward of 10 experience and seven of Item_000020 is what
  // the board and claim tests look for.
  static void SetQuest(int value, int goal, int completed = 0) {
    qv::MyQuestData quest;
    quest._QuestCode = MyQuestCode::Use_Key_01;
    quest._Goal = goal;
    quest._CurrentValue = value;
    quest._RewardExp = 10;
    quest._RewardItemCode = "Item_000020";
    quest._RewardCount = 7;
    quest._CompleteQuestCount = completed;
    Quest() = quest;
  }
  // One frame has to pass before the labels can be read, because the board fills them as it
  // starts. Gives null if the path makes no object.
  QuestUI* Open() {
    engine::GameObject* board = engine::Instantiate(QuestUI::kPath, uiRoot.Get());
    RunFrames(1);
    return board != nullptr ? board->GetComponent<QuestUI>() : nullptr;
  }
  // Requires both the enabled flag and full alpha, because the board dims the sprite as well as
  // disabling the button.
  static bool On(const engine::Ref<engine::Button>& button) {
    return button->IsEnabled() && button->GetComponent<engine::Sprite>()->Alpha() == 1.0f;
  }
  // Gives -1 when the entry is missing. The claim test then expects 0, so an entry that never
  // appears still fails it.
  static std::int64_t Achievement15() {
    for (const auto& entry : Record()._AchievementList)
      if (entry->_AchievementCode == "Achievement_15") return entry->_CurrentValue;
    return -1;
  }
};

TEST_F(QuestTest, TheDrawSwapsTheSmithQuestAtTheTopLevelAndKeepsTheDaysCount) {
  struct Case {
    const char* name;
    bool topSmith;
    MyQuestCode drawn;
    MyQuestCode never;
  };
  const Case cases[] = {
      {"below the top", false, MyQuestCode::Get_BlackSmith_Exp_01, MyQuestCode::Item_Destroy_01},
      {"at the top", true, MyQuestCode::Item_Destroy_01, MyQuestCode::Get_BlackSmith_Exp_01},
  };
  // The fixed seed makes the 300 draws of each case repeatable, so finding the expected code among
  // them does not depend on luck.
  engine::Random::InitState(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Record()._MyBlackSmith._Level = c.topSmith ? qv::MyUtil::GetBlackSmithMaxLv() : 1;
    std::set<MyQuestCode> seen;
    for (int i = 0; i < 300; ++i) {
      // Progress 2 and count 3 are put back before each draw, to show that the draw clears the
      // first and leaves the second alone.
      SetQuest(2, 5, 3);
      qv::MyUtil::ResetQuest();
      seen.insert(Quest()._QuestCode);
      EXPECT_EQ(Quest()._CompleteQuestCount, 3);
      EXPECT_EQ(Quest()._CurrentValue, 0);
      EXPECT_GT(Quest()._Goal, 0);
    }
    EXPECT_TRUE(seen.contains(c.drawn));
    EXPECT_FALSE(seen.contains(c.never));
  }
}

TEST_F(QuestTest, AKillQuestTargetsAMetMonsterOrTheFirstSlime) {
  // With no monster met there is nothing to pick from, so the fallback applies; with a single
  // entry in the book the random pick has one possible result.
  EXPECT_EQ(qv::MyUtil::GetRandomMobCodeInOpenStage(), "Slime_01");
  Record()._MonsterBookList = {"Bat_01"};
  EXPECT_EQ(qv::MyUtil::GetRandomMobCodeInOpenStage(), "Bat_01");
}

TEST_F(QuestTest, TheBoardShowsProgressAndSwitchesItsButtonsAtTheGoal) {
  SetQuest(1, 3);
  QuestUI* board = Open();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->_CurrentValueLabel->Text(), "(1/3)");
  EXPECT_EQ(board->_PercentLabel->Text(), "33.3%");
  EXPECT_EQ(board->_RewardCountLabel->Text(), "x7");
  EXPECT_EQ(board->_TitleLabel->Text(), engine::Localization::Get("Quest/Use_Key_01"));
  EXPECT_FALSE(On(board->_DoneBtn));
  EXPECT_TRUE(On(board->_CashDoneBtn));
  // Called directly, past the dimmed button: the handler itself must refuse a claim at 1 of 3.
  board->TouchGetRewardBtn();
  EXPECT_EQ(Quest()._CurrentValue, 1);
  board->TouchClose();
  RunFrames(1);

  SetQuest(3, 3);
  board = Open();
  EXPECT_TRUE(On(board->_DoneBtn));
  // At 3 of 3 the buttons trade places: the reward can be claimed, and paying to finish has
  // nothing left to buy.
  EXPECT_FALSE(board->_CashDoneBtn->IsEnabled());
  EXPECT_FLOAT_EQ(board->_CashDoneBtn->GetComponent<engine::Sprite>()->Alpha(), QuestUI::kDimmedAlpha);
}

TEST_F(QuestTest, AClaimMailsTheRewardDrawsTheNextQuestAndSaves) {
  SetQuest(3, 3, 1);
  // The claim gives experience to the current character, so one must exist. At level 1 of 60, the
  // 10 points stay in _Exp without raising the level.
  auto hero = std::make_shared<qv::CharData>();
  hero->_CharBaseCode = "Char_01";
  hero->_Skin = {"Char_01_0"};
  hero->_Level = 1;
  hero->_MaxLv = 60;
  Record()._CharList = {hero};
  Record()._CurrentCharIndex = 0;
  const std::size_t inventory = Record()._Inventory.size();
  const std::int64_t done = Achievement15();
  QuestUI* board = Open();
  engine::Ref<QuestUI> shown = board;
  board->TouchGetRewardBtn();
  RunFrames(1);
  ASSERT_EQ(Record()._MessageList.size(), 1u);
  EXPECT_EQ(Record()._MessageList[0]->_ItemData->_ItemCode, "Item_000020");
  EXPECT_EQ(Record()._MessageList[0]->_Count, 7);
  // The reward travels as a message with the item attached; the inventory must not grow at the
  // claim.
  EXPECT_EQ(Record()._Inventory.size(), inventory);
  EXPECT_EQ(Quest()._CompleteQuestCount, 2);
  EXPECT_EQ(Quest()._CurrentValue, 0);
  EXPECT_EQ(Achievement15(), done + 1);
  EXPECT_EQ(hero->_Level, 1);
  EXPECT_EQ(hero->_Exp, 10);
  EXPECT_EQ(Alerts(), std::vector<std::string>{qv::MyUtil::GetLocalizeTextWithKey(
                          "Get_Item_03", qv::MyUtil::GetItemName("Item_000020"))});
  EXPECT_EQ(Saved()._MyQuestData._CompleteQuestCount, 2);
  EXPECT_FALSE(shown);
}

TEST_F(QuestTest, ShortCashKeepsTheQuestAndABrokenGoalIsRedrawnFirst) {
  SetQuest(1, 3);
  Record()._Cash = 0;
  QuestUI* board = Open();
  board->TouchCashDone();
  EXPECT_EQ(Quest()._CurrentValue, 1);
  EXPECT_EQ(Quest()._CompleteQuestCount, 0);
  EXPECT_TRUE(Record()._MessageList.empty());
  board->TouchClose();
  RunFrames(1);

  // A goal of 0 cannot give a percentage. Opening the board must draw a new quest and save it
  // before showing it, without losing the two completed ones.
  SetQuest(0, 0, 2);
  board = Open();
  EXPECT_GT(Quest()._Goal, 0);
  EXPECT_EQ(Quest()._CompleteQuestCount, 2);
  EXPECT_GT(Saved()._MyQuestData._Goal, 0);
  EXPECT_NE(board->_CurrentValueLabel->Text(), "(0/0)");
}

TEST_F(QuestTest, AReRollRedrawsOnlyAfterACompletedAdvertisement) {
  struct Case {
    const char* name;
    engine::AdOutcome outcome;
    bool closeFirst;
    bool redrawn;
    bool boardGone;
    std::vector<std::string> alerts;
  };
  const Case cases[] = {
      {"completed", engine::AdOutcome::Complete, false, true, true, TextsOf({"Reset_Quest_01"})},
      {"skipped", engine::AdOutcome::Skip, false, false, false, {}},
      {"not ready", engine::AdOutcome::NotReady, false, false, false, TextsOf({"NoAds_01"})},
      {"board closed first", engine::AdOutcome::Complete, true, true, true, {}},
  };
  // One advertisement manager serves all the cases and must be there before the first re-roll is
  // requested.
  engine::Instantiate(qv::MyAdMgr::kPath);
  RunFrames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloseAlerts();
    // Goal 99 is a marker: the quest counts as redrawn once its goal is something else.
    SetQuest(1, 99, 2);
    engine::Ads::SetRewardedOutcome(engine::AdNetwork::Primary, c.outcome);
    QuestUI* board = Open();
    engine::Ref<QuestUI> shown = board;
    board->TouchReload();
    // Closing the board while the advertisement runs does not cancel the re-roll; the quest is
    // still redrawn and saved, but no alert appears.
    if (c.closeFirst) board->TouchClose();
    RunSeconds(engine::Ads::kStandInSeconds + 0.2);
    EXPECT_EQ(Quest()._Goal != 99, c.redrawn);
    EXPECT_EQ(Quest()._CompleteQuestCount, 2);
    if (c.redrawn) {
      EXPECT_NE(Saved()._MyQuestData._Goal, 99);
    }
    EXPECT_EQ(!shown, c.boardGone);
    EXPECT_EQ(Alerts(), c.alerts);
    // A skipped or unavailable advertisement leaves the board open, so it is removed here before
    // the next case opens its own.
    if (shown) engine::Destroy(&shown->GetGameObject());
    RunFrames(1);
  }
}

TEST_F(QuestTest, AfterTheDaysClaimsTheBoardCountsDownAndClosesAtMidnight) {
  EXPECT_EQ(QuestUI::CountdownText(2), "00:00:02");
  EXPECT_EQ(QuestUI::CountdownText(0), "00:00:00");
  // 90061 seconds are one day, one hour, one minute and one second; the day part appears only when
  // it is not zero.
  EXPECT_EQ(QuestUI::CountdownText(90061), "1.01:01:01");

  // Five completed quests use up the day. The board then shows _DoneUI, clears the progress of 2,
  // and CheckQuestCode refuses even the code of the stored quest.
  SetQuest(2, 3, 5);
  const qv::LocalDateTime midnight = qv::DateText::FromCivil(2026, 5, 2);
  qv::MyServerTime::_CurrentTime = midnight - std::chrono::seconds(2);
  qv::MyServerTime::_EndTime = midnight;
  QuestUI* board = Open();
  engine::Ref<QuestUI> shown = board;
  EXPECT_FALSE(board->_UI->ActiveSelf());
  EXPECT_TRUE(board->_DoneUI->ActiveSelf());
  EXPECT_EQ(board->_LateTime->Text(), "00:00:02");
  EXPECT_EQ(Quest()._CurrentValue, 0);
  EXPECT_FALSE(qv::MyUtil::CheckQuestCode(MyQuestCode::Use_Key_01));
  qv::MyServerTime::_CurrentTime = midnight;
  RunFrames(2);
  EXPECT_FALSE(shown);
}

}  // namespace
