/*
 * Checks the MyUtil functions that move counters in the owner's record: quests, event codes,
 * achievements, login days and the free pet. The tests set fields of the live record by hand, call
 * a MyUtil function and read the same fields back. Table rows run one after another on the same
 * record, so a row resets what it depends on, except for the event codes, where rows build on each
 * other. The quest limit, the number of login rewards and the list of achievements come from the
 * loaded tables, so a change there can change the expected numbers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "OwnerFixture.h"
#include "core/MyUtil.h"
#include "engine/object/Resources.h"
#include "meta/MyAchievementData.h"
#include "meta/MyQuestCode.h"
#include "tables/Config_Db.h"

namespace {

using coretest::OwnerTest;
using qv::MyUtil;

class ProgressCountersTest : public OwnerTest {};

// The return value (counted) and the stored value (after) are checked separately because they can
// disagree: a quest already at its goal still returns true but does not move.
struct QuestCase {
  const char* name;
  qv::MyQuestCode kind;
  int completed;
  int value;
  int goal;
  bool counted;
  int after;
};

// A matching call raises the value by one and stops at the goal, so 2 becomes 3 while 5 of 5 stays
// 5. With 5 quests completed the same call returns false and leaves 2 as it was.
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

// A kill has to match the monster in _DetailCode as well as the quest kind, and the match is
// case-sensitive: slime_01 does not count for Slime_01.
TEST_F(ProgressCountersTest, KillsCountOnlyTheQuestsMonsterWhileTheDaysQuestsLast) {
  const struct {
    const char* name;
    qv::MyQuestCode kind;
    const char* monster;
    int completed;
    int value;
    bool counted;
    int after;
  } cases[] = {
      {"counts", qv::MyQuestCode::Kill_Monster_01, "Slime_01", 0, 2, true, 3},
      {"case differs", qv::MyQuestCode::Kill_Monster_01, "slime_01", 0, 2, false, 2},
      {"other kind", qv::MyQuestCode::Use_Skill_01, "Slime_01", 0, 2, false, 2},
      {"day used up", qv::MyQuestCode::Kill_Monster_01, "Slime_01", 5, 2, false, 2},
      {"stays at the goal", qv::MyQuestCode::Kill_Monster_01, "Slime_01", 0, 5, true, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qv::MyQuestData& quest = Record()._MyQuestData;
    quest._QuestCode = qv::MyQuestCode::Kill_Monster_01;
    quest._DetailCode = "Slime_01";
    quest._CompleteQuestCount = c.completed;
    quest._CurrentValue = c.value;
    quest._Goal = 5;
    EXPECT_EQ(MyUtil::CheckQuestCode(c.kind, c.monster), c.counted);
    EXPECT_EQ(quest._CurrentValue, c.after);
  }
}

// Row order matters here. The list starts with one code, the lower-case spelling makes it two and
// the empty string makes it three. The final lookup holds for refused codes too, because a code is
// refused when it is already in the list.
TEST_F(ProgressCountersTest, EventCodesAreAddedOnceAndComparedExactly) {
  const struct {
    const char* code;
    bool added;
    std::size_t size;
  } cases[] = {
      {"Story_Stage_01", false, 1},
      {"story_stage_01", true, 2},
      {"Story_Stage_01", false, 2},
      {"", true, 3},
  };
  // Bound by reference, so the assignment below replaces the record's own list and the sizes
  // checked later are the record's.
  auto& codes = Record()._EventCodeList;
  codes = {"Story_Stage_01"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(MyUtil::AddEventCode(c.code), c.added);
    EXPECT_EQ(codes.size(), c.size);
    EXPECT_TRUE(MyUtil::CheckEventCode(c.code));
  }
  // A newly added code must not displace the existing first one.
  EXPECT_EQ(codes.front(), "Story_Stage_01");
}

TEST_F(ProgressCountersTest, AchievementValuesCountOnlyOnOpenAchievements) {
  const struct {
    const char* code;
    bool done;
    std::int64_t after;
  } cases[] = {
      {"Achievement_07", false, 4},
      {"Achievement_07", true, 3},
      {"Achievement_99", false, 3},
  };
  qv::MyAchievementData* deaths = nullptr;
  for (const auto& entry : Record()._AchievementList)
    if (entry->_AchievementCode == "Achievement_07") deaths = entry.get();
  // The pointer stays usable through the loop because the list still owns the object and nothing
  // below removes it.
  ASSERT_NE(deaths, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Starting from 3 on each pass keeps the rows independent: an open achievement ends at 4,
    // while a done one, or a code that does not match, leaves 3.
    deaths->_Done = c.done;
    deaths->_CurrentValue = 3;
    MyUtil::AddAchievementValue(c.code);
    EXPECT_EQ(deaths->_CurrentValue, c.after);
  }
}

TEST_F(ProgressCountersTest, NewAchievementsAreAppendedAfterTheRecordsLastOne) {
  auto& list = Record()._AchievementList;
  ASSERT_EQ(list.size(), 15u) << "start-up filled a fresh record";
  // Cutting the list from 15 to 13 stands for a record that holds fewer achievements than the
  // tables. The call has to add entries 14 and 15 at the end, in order, without touching the
  // others.
  list.resize(13);
  MyUtil::CheckNewAchievemnet();
  ASSERT_EQ(list.size(), 15u);
  EXPECT_EQ(list[13]->_AchievementCode, "Achievement_14");
  EXPECT_EQ(list[14]->_AchievementCode, "Achievement_15");
  EXPECT_EQ(list[14]->_Lv, 1);
  EXPECT_EQ(list[14]->_Goal, 5);
  // A second call finds nothing missing, so repeated calls do not add duplicates.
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
  // Minutes are divided by 60 and the remainder dropped, so 185 gives 3. The starting values are
  // chosen to tell a write from no write: an empty text turns 4 into 0, while an unreadable one
  // leaves 4.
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
  // Valid days run from 0 to 6, so 5 moves to 6 and 6 wraps to 0. A value far past the end
  // restarts at 0 as well and is not reduced by a remainder: 41 % 7 would have given 6.
  for (const auto& c : cases) {
    Record()._LoginDay = c[0];
    MyUtil::AddLoginDay();
    EXPECT_EQ(Record()._LoginDay, c[1]) << "from " << c[0];
  }
  engine::Resources::Register("UI/Lobby/DailyLoginRewardUI",
                              [] { return &engine::GameObject::Create("DailyLoginRewardUI"); });
  MyUtil::AddLoginDay();
  // The created instance carries the template's name with (Clone) added, so the lookup has to use
  // that form.
  EXPECT_NE(engine::GameObject::Find("DailyLoginRewardUI(Clone)"), nullptr);
}

// The event code package_1 marks the pet as owned. ResetFreePet then leaves the counter at 3 where
// it otherwise fills it to 100, but ResetDailyContents does not make that exception.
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

TEST_F(ProgressCountersTest, FreePetRunsSpendOneEachAndTheRefillSetsTheAllowance) {
  // The row belongs to the shared tables, so the lowered allowance is put back on the last line.
  // The checks in between are EXPECT, which do not return early and skip that step.
  auto* config = const_cast<qv::Config_DbRow*>(MyUtil::GetConfigDB());
  const int saved = config->_Free_Pet_MaxValue;
  config->_Free_Pet_MaxValue = 5;
  MyUtil::ResetFreePet();
  for (int run = 0; run < 5; ++run) {
    // Asking does not spend: five pairs of calls take the counter from 5 to exactly 0.
    EXPECT_TRUE(MyUtil::CheckFreePet()) << run;
    MyUtil::MinusFreePetValue();
  }
  EXPECT_EQ(Record().freePetValue, 0);
  // The sixth run has no pet and still spends.
  EXPECT_FALSE(MyUtil::CheckFreePet());
  MyUtil::MinusFreePetValue();
  EXPECT_EQ(Record().freePetValue, -1);
  MyUtil::ResetFreePet();
  // Three runs leave 2, and the refill must set 5; adding the allowance would give 7.
  for (int run = 0; run < 3; ++run) MyUtil::MinusFreePetValue();
  MyUtil::ResetFreePet();
  EXPECT_EQ(Record().freePetValue, 5);
  // With the package the runs leave the counter alone.
  Record()._EventCodeList.push_back("package_1");
  // Starting at 0 makes an unwanted spend visible, since it would leave -1.
  Record().freePetValue = 0;
  MyUtil::MinusFreePetValue();
  EXPECT_EQ(Record().freePetValue, 0);
  EXPECT_EQ(MyUtil::GetPetName("pet_1"), MyUtil::GetLocalizeTextWithKey("PetNameList/pet_1"));
  config->_Free_Pet_MaxValue = saved;
}

}  // namespace
