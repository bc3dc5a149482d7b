/*
 * Checks the enchant table, whose rows are found by item level and enchant step. The first test
 * builds keys at and beyond the edges of the table and compares lookup result and log; the second
 * checks each row for usable costs, chance, gain and material.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "engine/log/LogCapture.h"
#include "tables/Enchant_Db.h"
#include "tables/Item_Db.h"
#include "tests/tables/ContentTestSupport.h"

namespace qv {
namespace {

class EnchantDb : public testing::ContentTables {};

TEST_F(EnchantDb, TheStepKeyIsTheItemLevelAndTheNextEnchant) {
  struct Case {
    int level, enchants;
    std::string key;
    bool hasRow;
  };
  // The key names the step being tried, one above the enchants already made: 9 gives _10, the last
  // step with a row, and 10 gives _11, which has none.
  const std::vector<Case> cases = {{1, 0, "Enchant_Lv_01_01", true},   {3, 0, "Enchant_Lv_03_01", true},
                                   {3, 9, "Enchant_Lv_03_10", true},   {5, 9, "Enchant_Lv_05_10", true},
                                   {3, 10, "Enchant_Lv_03_11", false}, {6, 0, "Enchant_Lv_06_01", false},
                                   {0, 0, "Enchant_Lv_00_01", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(MyUtil::GetEnchantDBCode(c.level, c.enchants), c.key);
    // The capture has to exist before the lookup, as a miss logs its line during GetRow.
    engine::LogCapture capture;
    EXPECT_EQ(TableRegistry::_Enchant_DB->GetRow(c.key) != nullptr, c.hasRow);
    EXPECT_EQ(capture.Lines().size(), c.hasRow ? 0u : 1u);
  }
  // Each item level takes ten rows, so level 2 begins at index 10 and five levels make the 50 rows
  // counted below.
  EXPECT_EQ(static_cast<int>(Enchant_Db::rowIds::Enchant_Lv_02_01), 10);
}

TEST_F(EnchantDb, EveryStepCostsStonesAndCoinsAndGrowsTheItem) {
  ASSERT_EQ(TableRegistry::_Enchant_DB->Rows.size(), 50u);
  for (const auto& row : TableRegistry::_Enchant_DB->Rows) {
    EXPECT_GT(row._Need_Item_Cost, 0);  // a count of 0 refuses every attempt
    EXPECT_GT(row._Need_Coin, 0);
    EXPECT_GT(row._Percent, 0.0f);
    EXPECT_LE(row._Percent, 100.0f);
    EXPECT_GT(row._Enchant_Value, 0.0f);
    EXPECT_NE(TableRegistry::_Item_DB->GetRow(row._Need_Item), nullptr);
  }
}

}  // namespace
}  // namespace qv
