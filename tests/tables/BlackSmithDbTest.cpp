/*
 * Checks the smith's level table and the MyUtil readers over it: where the levels end, what level
 * 0 gives, and the value ranges and growth from one level to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "engine/log/LogCapture.h"
#include "tables/BlackSmith_Db.h"
#include "tables/ContentKeys.h"
#include "tests/tables/ContentTestSupport.h"

namespace qv {
namespace {

class BlackSmithDb : public testing::ContentTables {};

TEST_F(BlackSmithDb, TheTopLevelIsTheLastLevelWithARow) {
  engine::LogCapture capture;
  EXPECT_EQ(MyUtil::GetBlackSmithMaxLv(), 43);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{});  // the end of the levels is no fault
  // Fewer rows than keys end the walk early.
  TableCopy<BlackSmith_Db> twentyLevels(*TableRegistry::_BlackSmith_DB, 20);
  // Emptied so that the second walk's log is judged alone.
  capture.Clear();
  EXPECT_EQ(MyUtil::GetBlackSmithMaxLv(), 20);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{});
}

TEST_F(BlackSmithDb, LevelZeroReadsAsLevelOne) {
  const BlackSmith_DbRow* first = TableRegistry::_BlackSmith_DB->GetRow("BlackSmith_Lv1");
  ASSERT_NE(first, nullptr);
  // Level 0 borrows the first level's row, while level 12 below shows that other levels are not
  // shifted.
  EXPECT_EQ(MyUtil::GetBlackSmithStamina(0), first->_Stamina);
  EXPECT_EQ(MyUtil::MaxBPCount(0), first->_Max_BP_Count);
  EXPECT_EQ(MyUtil::GetBlackSmithStamina(12),
            TableRegistry::_BlackSmith_DB->GetRow("BlackSmith_Lv12")->_Stamina);
  EXPECT_EQ(ContentKeys::BlackSmith(12), "BlackSmith_Lv12");
  // Levels count from 1 and ids from 0, so level 43 has id 42.
  EXPECT_EQ(static_cast<int>(BlackSmith_Db::rowIds::BlackSmith_Lv43), 42);
}

TEST_F(BlackSmithDb, LevelsGrowAndEveryRecipeCanBeCosted) {
  // The row one level down; null at level 1, so growth is compared from level 2 on.
  const BlackSmith_DbRow* before = nullptr;
  for (int level = 1; level <= 43; ++level) {
    SCOPED_TRACE(level);
    const BlackSmith_DbRow* row = TableRegistry::_BlackSmith_DB->GetRow(ContentKeys::BlackSmith(level));
    ASSERT_NE(row, nullptr);
    EXPECT_GT(row->_Max_Exp, 0);
    EXPECT_GT(row->_Stamina, 0);
    // The probability is a percentage from 0 to 100, not a fraction.
    EXPECT_GE(row->_Make_Probability, 0.0f);
    EXPECT_LE(row->_Make_Probability, 100.0f);
    EXPECT_TRUE(testing::IsRangeText(row->_BP_Cost));
    EXPECT_TRUE(testing::IsRangeText(row->_Cost));
    if (before) {
      EXPECT_GT(row->_Max_Exp, before->_Max_Exp);
      EXPECT_GE(row->_Max_BP_Count, before->_Max_BP_Count);
    }
    before = row;
  }
}

}  // namespace
}  // namespace qv
