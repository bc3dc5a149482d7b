/*
 * Checks the crystal table and the merge pools that hang on it. A crystal's code yields its level,
 * the level names a pool, and the pool lists the crystals a merge can give; the last test follows
 * that path for each row and looks the results up in the same table again. Lookups that miss are
 * checked through the captured log as well as the null result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"
#include "items/ItemReaders.h"
#include "tables/Crystal_Db.h"
#include "tests/tables/ContentTestSupport.h"

namespace qv {
namespace {

// Tests that read rows need this fixture; the pool name comes from the code text alone, so its
// test runs without loaded tables.
class CrystalDb : public testing::ContentTables {};

TEST(CrystalMergePool, IsNamedByTheCrystalLevel) {
  // Only the last two digits reach the pool name: 010203 gives 03, and the digits before them are
  // dropped.
  EXPECT_EQ(ItemReaders::CrystalMergePool("Crystal_010203"), "Crystal_Merge_03");
  EXPECT_EQ(ItemReaders::CrystalMergePool("Crystal_010800"), "Crystal_Merge_00");
}

TEST_F(CrystalDb, KeysAreTheThirtyTwoCrystalCodes) {
  const auto& names = TableRegistry::_Crystal_DB->rowNames;
  // Rows come in groups of four, so index 4 opens the 0102 group, and eight groups make 32.
  ASSERT_EQ(names.size(), 32u);
  EXPECT_EQ(names.front(), "Crystal_010100");
  EXPECT_EQ(names[4], "Crystal_010200");
  EXPECT_EQ(names.back(), "Crystal_010803");
  engine::LogCapture capture;
  EXPECT_EQ(TableRegistry::_Crystal_DB->GetRow("Crystal_010104"), nullptr);
  EXPECT_EQ(TableRegistry::_Crystal_DB->GetRow("Crystal_010900"), nullptr);
  EXPECT_EQ(capture.Lines().size(), 2u);
}

TEST_F(CrystalDb, EveryCrystalFitsAKnownStatAndMergesFromAPoolOfCrystals) {
  const std::set<std::string> fitted = {"IncMoveSpeed",    "IncMaxHP",     "IncATK",      "ATKSpeed",
                                        "IncDEF",          "CRI",          "IncCoin",     "BossAddDamage",
                                        "DecBulletDamage", "DoubleDamage", "Penetration", "Miss",
                                        "IncCRIDamage",    "IncSkillLv"};
  const auto& table = *TableRegistry::_Crystal_DB;
  for (size_t i = 0; i < table.Rows.size(); ++i) {
    // rowNames and Rows run in parallel, so one index gives both the code and its row.
    const std::string code(table.rowNames[i]);
    const Crystal_DbRow& row = table.Rows[i];
    SCOPED_TRACE(code);
    EXPECT_TRUE(fitted.contains(row._PassiveType));
    EXPECT_TRUE(testing::IsRangeText(row._Value));
    EXPECT_GT(row._Equip_Cost, 0);
    const auto merged = MyUtil::GetGachaItemCodeList(ItemReaders::CrystalMergePool(code));
    // An empty pool has to stop the test here, or the loop below would pass without checking
    // anything.
    ASSERT_FALSE(merged.empty());
    // Synthesis gives a crystal of the same level or the next.
    for (const auto& result : merged) {
      EXPECT_NE(table.GetRow(result), nullptr) << result;
      const int level = MyUtil::GetCrystalLevel(result);
      // A level 1 crystal may therefore merge into level 1 or 2, but not into 0 or 3.
      EXPECT_TRUE(level == MyUtil::GetCrystalLevel(code) || level == MyUtil::GetCrystalLevel(code) + 1);
    }
  }
}

}  // namespace
}  // namespace qv
