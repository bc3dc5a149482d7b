/*
 * Checks that the farm table holds ten consecutive levels whose seed counts, prices and currencies
 * are usable, and then, on a hand-made row, that the currency test accepts a single spelling.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"
#include "meta/MetaReaders.h"
#include "tables/ContentKeys.h"
#include "tables/Farm_Db.h"
#include "tests/tables/ContentTestSupport.h"

namespace qv {
namespace {

class FarmDb : public testing::ContentTables {};

TEST_F(FarmDb, TheTopLevelIsTenAndEveryLevelCanBeRead) {
  engine::LogCapture capture;
  EXPECT_EQ(MetaReaders::GetFarmMaxLv(), 10);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{});  // the end of the levels is no fault
  for (int level = 1; level <= 10; ++level) {
    const Farm_DbRow* row = TableRegistry::_Farm_DB->GetRow(ContentKeys::Farm(level));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Length(), 14);
    EXPECT_GE(row->_Seed_Count, 1);
    EXPECT_GT(row->_LevelUp_Cost, 0);
    EXPECT_TRUE(row->_LevelUp_Type == "Coin" || row->_LevelUp_Type == "Cash");
  }
}

TEST(FarmLevelUp, OnlyTheExactWordCoinPaysInCoins) {
  Farm_DbRow row;
  row._LevelUp_Type = "Coin";
  EXPECT_TRUE(MetaReaders::FarmLevelUpInCoins(row));
  // The match is exact and case-sensitive, so a cell spelt "coin" counts as not paying in coins.
  // That is why the table test above admits just the two exact words.
  for (const char* type : {"coin", "COIN", "Cash", ""}) {
    row._LevelUp_Type = type;
    EXPECT_FALSE(MetaReaders::FarmLevelUpInCoins(row)) << type;
  }
}

}  // namespace
}  // namespace qv
