/*
 * Checks the quest table's length, the keys offered to the daily draw at different smith levels,
 * and the cells of every quest row. Of the twelve quests the draw offers eleven, and the twelfth
 * takes the place of the smith's quest once the smith is at the top level. The row order matters
 * for this, because the exchange depends on quest numbers.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"
#include "meta/MetaReaders.h"
#include "tables/ContentKeys.h"
#include "tables/Item_Db.h"
#include "tables/Quest_Db.h"
#include "tests/tables/ContentTestSupport.h"

namespace qv {
namespace {

class QuestDb : public testing::ContentTables {};

// Both ends are included, so Keys(1, 11) gives eleven keys, the last being quest 11.
std::vector<std::string> Keys(int from, int to) {
  std::vector<std::string> keys;
  for (int n = from; n <= to; ++n) keys.push_back(ContentKeys::Quest(n));
  return keys;
}

TEST_F(QuestDb, TheCountWalksTwelveRows) {
  engine::LogCapture capture;
  EXPECT_EQ(MyUtil::GetQuestDBCount(), 12);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{});  // the end of the quests is no fault
}

TEST_F(QuestDb, TheDailyDrawNeverGivesTheLastRowUnlessTheSmithIsAtTheTop) {
  EXPECT_EQ(MetaReaders::GetQuestDrawKeys(1), Keys(1, 11));
  EXPECT_EQ(MetaReaders::GetQuestDrawKeys(42), Keys(1, 11));
  std::vector<std::string> atTop = Keys(1, 11);
  // Index 7 is the eighth key. The replacement keeps that place, so the list stays at eleven keys
  // and the others do not move.
  atTop[7] = "Quest_12";
  EXPECT_EQ(MetaReaders::GetQuestDrawKeys(43), atTop);
  EXPECT_EQ(MetaReaders::QuestDrawKey(8, 43), "Quest_12");
  // The exchange needs both conditions: quest 8 stays itself at smith level 10, and quest 3 stays
  // itself even at level 43.
  EXPECT_EQ(MetaReaders::QuestDrawKey(8, 10), "Quest_08");
  EXPECT_EQ(MetaReaders::QuestDrawKey(3, 43), "Quest_03");
}

TEST_F(QuestDb, EveryRowNamesAQuestKindAndAPairedReward) {
  const std::set<std::string> kinds = {"Kill_Monster_01", "Clear_Stage_01",        "Item_Sell_01",
                                       "Use_Key_01",      "Use_Buff_01",           "Use_Merge_01",
                                       "Make_Item_01",    "Get_BlackSmith_Exp_01", "Use_Skill_01",
                                       "Use_Potion_01",   "Buy_Item_01",           "Item_Destroy_01"};
  for (const auto& row : TableRegistry::_Quest_DB->Rows) {
    SCOPED_TRACE(row._Quest_Code);
    EXPECT_TRUE(kinds.contains(row._Quest_Code));
    EXPECT_TRUE(testing::IsRangeText(row._Goal));
    EXPECT_TRUE(testing::IsRangeText(row._Reward_Exp));
    ASSERT_FALSE(row._Reward_Code.empty());
    // Codes and counts are paired by index, so each reward code needs its own count.
    ASSERT_EQ(row._Reward_Count.size(), row._Reward_Code.size());
    for (const auto& code : row._Reward_Code)
      EXPECT_NE(TableRegistry::_Item_DB->GetRow(code), nullptr) << code;
    for (const auto& count : row._Reward_Count) EXPECT_TRUE(testing::IsRangeText(count));
  }
  // The smith's quest is the one swapped out once the smith cannot gain experience any more.
  EXPECT_EQ(TableRegistry::_Quest_DB->GetRow("Quest_08")->_Quest_Code, "Get_BlackSmith_Exp_01");
  EXPECT_NE(TableRegistry::_Quest_DB->GetRow("Quest_12")->_Quest_Code, "Get_BlackSmith_Exp_01");
}

}  // namespace
}  // namespace qv
