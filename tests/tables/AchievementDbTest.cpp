/*
 * Checks the achievement table as the registry serves it: the keys count up from 1 in row order,
 * and a row's goals rise with a positive reward beside each. One test passes saved-list lengths to
 * MetaReaders and compares the codes it returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meta/MetaReaders.h"
#include "tables/Achievement_Db.h"
#include "tables/ContentKeys.h"
#include "tests/tables/ContentTestSupport.h"

namespace qv {
namespace {

class AchievementDb : public testing::ContentTables {};

TEST_F(AchievementDb, RowsAreTheAchievementsNumberedWithoutGaps) {
  const auto& table = *TableRegistry::_Achievement_DB;
  ASSERT_EQ(table.Rows.size(), 15u);
  for (size_t k = 1; k <= table.Rows.size(); ++k)
    EXPECT_EQ(table.GetRow(ContentKeys::Achievement(static_cast<int>(k))), &table.Rows[k - 1]);
}

TEST_F(AchievementDb, ASavedListGainsTheAchievementsItLacks) {
  // 12 achievements held out of 15 leave numbers 13 to 15; a count above the table's size, such as
  // 20, gives an empty list.
  EXPECT_EQ(MetaReaders::GetNewAchievementCodes(12),
            (std::vector<std::string>{"Achievement_13", "Achievement_14", "Achievement_15"}));
  EXPECT_EQ(MetaReaders::GetNewAchievementCodes(0).size(), 15u);
  EXPECT_TRUE(MetaReaders::GetNewAchievementCodes(15).empty());
  EXPECT_TRUE(MetaReaders::GetNewAchievementCodes(20).empty());
}

TEST_F(AchievementDb, EveryLevelHasARisingGoalAndACashReward) {
  for (const auto& row : TableRegistry::_Achievement_DB->Rows) {
    SCOPED_TRACE(row._Name);
    EXPECT_FALSE(row._Name.empty());
    ASSERT_FALSE(row._Goal.empty());
    EXPECT_GE(row._Reward.size(), row._Goal.size());
    for (size_t i = 0; i < row._Goal.size(); ++i) {
      // Goal 0 is compared with 0, so goals must be positive as well as strictly rising.
      EXPECT_GT(row._Goal[i], i == 0 ? 0 : row._Goal[i - 1]);
      EXPECT_GT(row._Reward[i], 0);
    }
  }
}

}  // namespace
}  // namespace qv
