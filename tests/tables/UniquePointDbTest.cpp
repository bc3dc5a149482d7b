/*
 * Checks the loaded table of score weights, then the arithmetic that turns a bundle into a score.
 * SetUp loads the content before each test. The score test then wakes the registry with hand-set
 * weights, since OfBundle takes none as an argument.
 */
#include <gtest/gtest.h>

#include "battle/UniquePointScore.h"
#include "engine/log/Log.h"
#include "tables/UniquePoint_Db.h"
#include "tests/tables/ContentTables.h"

namespace qv {
namespace {

using Bundle = Passive;

class UniquePointDb : public ::testing::Test {
 protected:
  void SetUp() override { LoadContentTables(); }
};

TEST_F(UniquePointDb, OneRowOfPositiveWeights) {
  const UniquePoint_Db& table = *TableRegistry::_UniquePoint_DB;
  ASSERT_EQ(table.rowNames.size(), 1u);
  const UniquePoint_DbRow* row = table.GetRow("UniquePoint_01");
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->Length(), 18);
  // std::stof throws on text that doesn't start with a number, so an empty cell fails too.
  for (int i = 0; i < 18; ++i) EXPECT_GT(std::stof(row->GetStringDataByIndex(i)), 0) << i;
  EXPECT_EQ(row->GetStringData("_IncCoin"), row->GetStringDataByIndex(16));
}

TEST_F(UniquePointDb, ScoreTerms) {
  UniquePoint_Db weights;
  weights.Rows.resize(1);
  UniquePoint_DbRow& w = weights.Rows[0];
  w._MaxHP = 1;
  w._IncMaxHP = 1;
  w._ATK = 2;
  w._CRI = 3;
  WakeWithReplacement(weights);

  Bundle hp;
  hp._MaxHP = 500;  // no term reads it
  EXPECT_FLOAT_EQ(UniquePointScore::OfBundle(hp, 1.0f), 0.0f);
  hp._IncMaxHP = 10;  // counted twice: scaled under _MaxHP and plain under _IncMaxHP
  // The sum is divided by ten: 10 x 1.0 + 10 = 20 gives 2.0, and with 0.5 it is 5 + 10 = 15, so
  // 1.5.
  EXPECT_FLOAT_EQ(UniquePointScore::OfBundle(hp, 1.0f), 2.0f);
  EXPECT_FLOAT_EQ(UniquePointScore::OfBundle(hp, 0.5f), 1.5f);

  Bundle attack;
  attack._ATK = 5;     // 5 x 0.5 = 2.5 rounds to 2, times 2 = 4
  attack._CRI = 0.5f;  // 0.5 x 3 = 1.5 rounds to 2
  // 4 + 2 = 6, a tenth of which is 0.6. Halves round to the even number, and the 0.5 scales _ATK
  // but not _CRI.
  EXPECT_FLOAT_EQ(UniquePointScore::OfBundle(attack, 0.5f), 0.6f);
}

}  // namespace
}  // namespace qv
