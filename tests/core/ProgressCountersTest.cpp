#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "OwnerFixture.h"
#include "core/MyUtil.h"
#include "engine/object/Resources.h"
#include "meta/MyAchievementData.h"
#include "meta/MyQuestCode.h"

namespace {

using coretest::OwnerTest;
using qv::MyUtil;

class ProgressCountersTest : public OwnerTest {};

struct QuestCase {
  const char* name;
  qv::MyQuestCode kind;
  int completed;
  int value;
  int goal;
  bool counted;
  int after;
};

TEST_F(ProgressCountersTest, QuestProgressCountsOnlyItsKindWhileTheDaysQuestsLast) {
  // The shipped configuration allows 5 quests a day.
  const QuestCase cases[] = {
      {"counts", qv::MyQuestCode::Use_Key_01, 0, 2, 5, true, 3},
      {"stays at the goal", qv::MyQuestCode::Use_Key_01, 0, 5, 5, true, 5},
      {"other kind", qv::MyQuestCode::Buy_Item_01, 0, 2, 5, false, 2},
      {"day used up", qv::MyQuestCode::Use_Key_01, 5, 2, 5, false, 2},
  };
  for (const QuestCase& c : cases) {
    SCOPED_TRACE(c.name);
    qv::MyQuestData& quest = Record()._MyQuestData;
    quest._QuestCode = qv::MyQuestCode::Use_Key_01;
    quest._CompleteQuestCount = c.completed;
    quest._CurrentValue = c.value;
    quest._Goal = c.goal;
    EXPECT_EQ(MyUtil::CheckQuestCode(c.kind), c.counted);
    EXPECT_EQ(quest._CurrentValue, c.after);
  }
}

TEST_F(ProgressCountersTest, NewAchievementsAreAppendedAfterTheRecordsLastOne) {
  auto& list = Record()._AchievementList;
  ASSERT_EQ(list.size(), 15u) << "start-up filled a fresh record";
  list.resize(13);
  MyUtil::CheckNewAchievemnet();
  ASSERT_EQ(list.size(), 15u);
  EXPECT_EQ(list[13]->_AchievementCode, "Achievement_14");
  EXPECT_EQ(list[14]->_AchievementCode, "Achievement_15");
  EXPECT_EQ(list[14]->_Lv, 1);
  EXPECT_EQ(list[14]->_Goal, 5);
  MyUtil::CheckNewAchievemnet();
  EXPECT_EQ(list.size(), 15u);
}

TEST_F(ProgressCountersTest, PlayTimeSetsWholeHoursOnTheOpenPlayTimeAchievement) {
  struct Case {
    const char* playTime;
    bool done;
    std::int64_t before;
    std::int64_t after;
  };
  const Case cases[] = {
      {"0", false, 7, 0},    // set, not added: it may go down
      {"59", false, 0, 0},   // whole hours only
      {"185", false, 0, 3},  // 3 h 5 min
      {"", false, 4, 0},     // no play time yet
      {"12a", false, 4, 4},  // unreadable: left alone
      {"600", true, 2, 2},   // a done achievement stays
  };
  qv::MyAchievementData* playTime = nullptr;
  for (const auto& entry : Record()._AchievementList)
    if (entry->_AchievementCode == "Achievement_13") playTime = entry.get();
  ASSERT_NE(playTime, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playTime);
    playTime->_Done = c.done;
    playTime->_CurrentValue = c.before;
    MyUtil::AddAchievementValuePlayTime(c.playTime);
    EXPECT_EQ(playTime->_CurrentValue, c.after);
  }
  EXPECT_TRUE(Logs().Contains("the play time \"12a\" is not a number of minutes"));
}

TEST_F(ProgressCountersTest, LoginDayWrapsAfterTheLastRewardAndOpensTheDialog) {
  // Seven rewards are configured.
  const int cases[][2] = {{-1, 0}, {0, 1}, {5, 6}, {6, 0}, {40, 0}};
  for (const auto& c : cases) {
    Record()._LoginDay = c[0];
    MyUtil::AddLoginDay();
    EXPECT_EQ(Record()._LoginDay, c[1]) << "from " << c[0];
  }
  engine::Resources::Register("UI/Lobby/DailyLoginRewardUI",
                              [] { return &engine::GameObject::Create("DailyLoginRewardUI"); });
  MyUtil::AddLoginDay();
  EXPECT_NE(engine::GameObject::Find("DailyLoginRewardUI(Clone)"), nullptr);
}

TEST_F(ProgressCountersTest, FreePetRefillsUnlessThePackagePetIsOwned) {
  Record().freePetValue = 3;
  MyUtil::ResetFreePet();
  EXPECT_EQ(Record().freePetValue, 100);
  Record().freePetValue = 3;
  Record()._EventCodeList.push_back("package_1");
  MyUtil::ResetFreePet();
  EXPECT_EQ(Record().freePetValue, 3);
  Owner().ResetDailyContents();
  EXPECT_EQ(Record().freePetValue, 100) << "the daily reset fills it in any case";
}

}  // namespace
