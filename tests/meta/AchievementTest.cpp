/*
 * Claims achievement levels through the real screen and its rows, and checks what reaches the user
 * record, the saved copy, the alerts and the lobby icon. The entries in the record are the shared
 * state: a test changes an entry, opens the screen so the rows pick the change up, presses a
 * button and then reads the same entry again. An entry changed while its row is already on screen
 * needs the row reloaded before the press. The icon has no such step, since it notices changes as
 * time runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CommunityFixture.h"
#include "core/UserMgr.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/TweenRotation.h"
#include "meta/AchievementIcon.h"
#include "meta/AchievementSlot.h"
#include "meta/AchievementUI.h"
#include "meta/MyAchievementData.h"

namespace {

using qv::AchievementSlot;
using qv::AchievementUI;

class AchievementTest : public metatest::CommunityTest {
 protected:
  void SetUp() override {
    CommunityTest::SetUp();
    AchievementUI::RegisterTemplates();
    // The list is emptied first so that the check on the next line fills it anew. The tests count
    // on entries that begin at level 1 with no progress of their own.
    Record()._AchievementList.clear();
    qv::MyUtil::CheckNewAchievemnet();
  }
  // Returns the entry held by the record itself, not a copy, so a write through the reference is
  // what the screen sees. An unknown code fails the test and falls back to the first entry,
  // because a reference has to refer to something; the list must not be empty.
  static qv::MyAchievementData& Entry(const std::string& code) {
    for (const auto& entry : Record()._AchievementList)
      if (entry->_AchievementCode == code) return *entry;
    ADD_FAILURE() << code;
    return *Record()._AchievementList.front();
  }
  AchievementUI& Open() {
    engine::GameObject* screen = engine::Instantiate(AchievementUI::kPath, uiRoot.Get());
    // One frame passes before the screen is handed back, because callers look for its rows
    // straight away.
    RunFrames(1);
    return *screen->GetComponent<AchievementUI>();
  }
  // Reads the children of the grid afresh on each call, in the order they are shown. A claim can
  // move a row, so a list taken before a press may be out of order after it.
  static std::vector<AchievementSlot*> Rows(AchievementUI& screen) {
    std::vector<AchievementSlot*> rows;
    for (engine::Transform* child : screen._Grid->GetTransform().Children())
      rows.push_back(child->GetGameObject().GetComponent<AchievementSlot>());
    return rows;
  }
  static AchievementSlot& Row(AchievementUI& screen, const std::string& code) {
    for (AchievementSlot* row : Rows(screen))
      if (row->_MAD->_AchievementCode == code) return *row;
    ADD_FAILURE() << code;
    return *Rows(screen).front();
  }
};

TEST_F(AchievementTest, AClaimPaysALevelAndTheLastOneMarksTheEntryDone) {
  qv::MyAchievementData& stones = Entry("Achievement_01");
  // Ten is exactly the goal of level 1, hence "(10/10)" and an active reward button.
  stones._CurrentValue = 10;
  const std::int64_t cash = Record()._Cash;
  AchievementUI& screen = Open();
  AchievementSlot& row = Row(screen, "Achievement_01");
  EXPECT_EQ(Rows(screen).front(), &row);
  EXPECT_TRUE(row._RewardBtn->ActiveSelf());
  EXPECT_EQ(row._ValueLabel->Text(), "(10/10)");
  row.TouchGetReward();
  EXPECT_EQ(Record()._Cash, cash + 10);
  EXPECT_EQ(stones._Lv, 2);
  EXPECT_EQ(stones._Goal, 30);
  // This entry counts anew for each level, so the claim sets it back to 0. The entry in the next
  // test keeps its value instead.
  EXPECT_EQ(stones._CurrentValue, 0);
  EXPECT_EQ(Alerts(), TextsOf({"UseItem_03"}));
  EXPECT_EQ(Saved()._AchievementList[0]->_Lv, 2);
  EXPECT_FALSE(row._RewardBtn->ActiveSelf());
  EXPECT_TRUE(row._NoRewardBtn->ActiveSelf());
  CloseAlerts();

  // The last level: 210 cash, then done for good.
  stones._Lv = 5;
  stones._Goal = 1000;
  stones._CurrentValue = 1000;
  // The entry was changed directly, so the row must read it again; it still shows level 2 with a
  // goal of 30.
  row.ReloadSlot();
  row.TouchGetReward();
  EXPECT_EQ(Record()._Cash, cash + 10 + 210);
  EXPECT_TRUE(stones._Done);
  // A finished entry has a goal of 0, yet the row shows a full bar and "100%" and offers no
  // further claim.
  EXPECT_EQ(stones._Goal, 0);
  EXPECT_TRUE(row._Done->ActiveSelf());
  EXPECT_EQ(row._RewardLabel->Text(), "-");
  EXPECT_FLOAT_EQ(row._Progress->Value(), 1.0f);
  EXPECT_EQ(row._PercentLabel->Text(), "100%");
  EXPECT_FALSE(AchievementSlot::Claimable(stones));
}

TEST_F(AchievementTest, TotalsKeepTheirValueAndClaimAllPaysOneLevelARowAPress) {
  qv::MyAchievementData& floors = Entry("Achievement_04");
  // 120 is enough for the goals of levels 1 to 3 but not for the 200 of level 4, so three claims
  // in a row succeed without any new progress.
  floors._CurrentValue = 120;
  AchievementUI& screen = Open();
  AchievementSlot& row = Row(screen, "Achievement_04");
  row.TouchGetReward();
  EXPECT_EQ(floors._Lv, 2);
  EXPECT_EQ(floors._Goal, 50);
  EXPECT_EQ(floors._CurrentValue, 120);
  // Claimable rows stand on top: after the claim 120 still covers the new goal of 50, so this row
  // is first.
  EXPECT_EQ(Rows(screen).front(), &row);
  EXPECT_TRUE(row._RewardBtn->ActiveSelf());
  CloseAlerts();
  screen.TouchAllDone();
  EXPECT_EQ(floors._Lv, 3);
  // The second press takes the entry from level 3 to 4. Had one press paid every level it could,
  // the entry would have been at 4 already after the first.
  screen.TouchAllDone();
  EXPECT_EQ(floors._Lv, 4);
  EXPECT_EQ(floors._Goal, 200);
  EXPECT_FALSE(row._RewardBtn->ActiveSelf());
}

TEST_F(AchievementTest, ClaimAllVisitsEveryRowOnceWhenAMiddleRowMovesToTheTop) {
  // Rows 1, 3 and 5 claimable; the totals row (4) becomes claimable again as it is paid.
  for (const char* code : {"Achievement_01", "Achievement_03", "Achievement_05"})
    Entry(code)._CurrentValue = 1000;
  Entry("Achievement_04")._CurrentValue = 120;
  AchievementUI& screen = Open();
  const std::int64_t cash = Record()._Cash;
  screen.TouchAllDone();
  // Level 2 shows one visit a row. Achievement_04 is the telling one: its 120 still covers the
  // next goal of 50, so a second visit would have brought it to level 3.
  for (const char* code : {"Achievement_01", "Achievement_03", "Achievement_04", "Achievement_05"})
    EXPECT_EQ(Entry(code)._Lv, 2) << code;
  EXPECT_EQ(Record()._Cash, cash + 40);
  // Four rows were paid, but one press gives a single alert.
  EXPECT_EQ(Alerts(), TextsOf({"UseItem_03"}));
  EXPECT_EQ(Saved()._AchievementList[3]->_Lv, 2);
}

TEST_F(AchievementTest, PlayTimeShowsAgainAfterASingleClaimButNotAfterClaimAll) {
  Record()._PlayTime = "310";
  struct Case {
    const char* name;
    bool all;
    // The progress expected after the claim: a single claim takes it from the play time again and
    // gets 5, claim-all leaves it at 0.
    std::int64_t after;
  };
  for (const Case c : {Case{"single", false, 5}, Case{"claim-all", true, 0}}) {
    SCOPED_TRACE(c.name);
    qv::MyAchievementData& hours = Entry("Achievement_13");
    // Level, goal and value are set back in each round, since the round before has raised the
    // level to 2.
    hours._Lv = 1;
    hours._Goal = 5;
    hours._CurrentValue = 5;
    AchievementUI& screen = Open();
    if (c.all) screen.TouchAllDone();
    else Row(screen, "Achievement_13").TouchGetReward();
    EXPECT_EQ(hours._Lv, 2);
    EXPECT_EQ(hours._CurrentValue, c.after);
    engine::Destroy(&screen.GetGameObject());
    CloseAlerts();
  }
}

TEST_F(AchievementTest, NothingClaimableIsRefusedInRedAndChangesNothing) {
  AchievementUI& screen = Open();
  const std::int64_t cash = Record()._Cash;
  screen.TouchAllDone();
  EXPECT_EQ(Alerts(), TextsOf({"Achievement_Alert_01"}));
  EXPECT_EQ(Record()._Cash, cash);
  // Nothing has been written since the set-up, so a refused press that saved the record would show
  // here.
  EXPECT_FALSE(AnythingSaved());
}

TEST_F(AchievementTest, BrokenEntriesAreLeftOutOrReadInRange) {
  auto stray = std::make_shared<qv::MyAchievementData>();
  stray->_AchievementCode = "Achievement_99";
  stray->_Lv = 1;
  stray->_Goal = 1;
  // Five is well over the goal of 1, so by its numbers alone the entry would be claimable. It is
  // refused because of its unknown code.
  stray->_CurrentValue = 5;
  Record()._AchievementList.push_back(stray);
  qv::MyAchievementData& low = Entry("Achievement_02");
  low._Lv = 0;
  low._Goal = 0;
  AchievementUI& screen = Open();
  // One row fewer than entries: the unknown code gets none, while the entry with level 0 keeps its
  // row.
  EXPECT_EQ(Rows(screen).size(), Record()._AchievementList.size() - 1);
  EXPECT_FALSE(AchievementSlot::Claimable(*stray));
  AchievementSlot& row = Row(screen, "Achievement_02");
  // Level 0 reads as level 1; a goal of 0 is a full bar rather than a division.
  EXPECT_EQ(row._RewardValue, 10);
  EXPECT_FLOAT_EQ(row._Progress->Value(), 1.0f);
  // An open entry shows one decimal place, unlike the plain "100%" of a finished one.
  EXPECT_EQ(row._PercentLabel->Text(), "100.0%");
}

TEST_F(AchievementTest, TheIconLightsWithinHalfASecondOfAReachedGoal) {
  engine::GameObject& button = engine::GameObject::Create("AchievementBtn", uiRoot.Get());
  qv::AchievementIcon& icon = qv::AchievementIcon::AddTo(button);
  RunFrames(1);
  EXPECT_FALSE(icon._Alert->ActiveSelf());
  EXPECT_FALSE(icon._Ani->Enabled());
  Entry("Achievement_07")._CurrentValue = 1000;
  RunSeconds(0.5);
  EXPECT_TRUE(icon._Alert->ActiveSelf());
  EXPECT_TRUE(icon._Ani->Enabled());
  // The value stays at 1000, so it is the done mark alone that makes the icon go out.
  Entry("Achievement_07")._Done = true;
  RunSeconds(0.5);
  EXPECT_FALSE(icon._Alert->ActiveSelf());
  // The button has to come to rest upright and not at the angle the animation had reached.
  EXPECT_EQ(button.GetTransform().LocalEulerAngles().z, 0.0f);
}

}  // namespace
