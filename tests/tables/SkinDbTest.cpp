/*
 * Checks the skin table: its key order against the codes MyUtil builds, the bonus bundle made from
 * a skin's row, and the rules the content keeps for bonuses and prices. The fixture calls
 * LoadContentTables before each test. The bonus test then puts its own edited table in place of
 * the loaded one, while the others read the loaded rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/CharLevelStats.h"
#include "core/MyUtil.h"
#include "tables/Skin_Db.h"
#include "tests/tables/ContentTables.h"

namespace qv {
namespace {

class SkinDb : public ::testing::Test {
 protected:
  void SetUp() override { LoadContentTables(); }
};

// The skins of each character are numbered from 0 without a gap: 5, 4, 4, 4 and 2.
TEST_F(SkinDb, EveryCharacterHasItsSkinsInOrder) {
  const Skin_Db& table = *TableRegistry::_Skin_DB;
  ASSERT_EQ(table.rowNames.size(), 19u);
  const std::vector<std::pair<std::string, int>> counts = {
      {"Char_01", 5}, {"Char_02", 4}, {"Char_03", 4}, {"Char_04", 4}, {"Char_05", 2}};
  // Runs on from one character to the next, so 5 + 4 + 4 + 4 + 2 covers all 19 rows and Char_05_1
  // ends at 18.
  size_t position = 0;
  for (const auto& [base, count] : counts) {
    for (int n = 0; n < count; ++n, ++position) {
      const std::string code = MyUtil::GetSkinCode(base, n);
      EXPECT_EQ(table.rowNames[position], code);
      // Compares addresses, so the lookup must give the very row at the key's position.
      ASSERT_EQ(table.GetRow(code), &table.Rows[position]);
    }
  }
  EXPECT_EQ(static_cast<int>(Skin_Db::rowIds::Char_05_1), 18);
  EXPECT_EQ(table.Rows.front().Length(), 17);
}

TEST_F(SkinDb, BonusBundleTakesTheFourteenColumns) {
  Skin_Db table;
  table.Rows.assign(TableRegistry::_Skin_DB->Rows.begin(), TableRegistry::_Skin_DB->Rows.end());
  Skin_DbRow& row = table.Rows[2];  // "Char_01_2"
  // Clears the loaded values, so that only the four fields set below can reach the bundle.
  row = Skin_DbRow();
  row._IncATK = 7;
  row._CRI = 2.5f;
  row._IncSkillLv = 1;
  row._IncMoveSpeed = 4;
  WakeWithReplacement(table);
  Passive bonus = CharLevelStats::OfSkin("Char_01_2");
  EXPECT_EQ(bonus._IncATK, 7);
  EXPECT_FLOAT_EQ(bonus._CRI, 2.5f);
  EXPECT_EQ(bonus._IncSkillLv, 1);
  EXPECT_FLOAT_EQ(bonus._IncMoveSpeed, 4);
  // The increase in _IncATK must not also land in the plain _ATK field; the same goes for move
  // speed.
  EXPECT_EQ(bonus._ATK, 0);
  EXPECT_EQ(bonus._MaxHP, 0);
  EXPECT_FLOAT_EQ(bonus._MoveSpeed, 0);
}

// Skin 0 comes with the character: no bonus and no price. Every other skin grants one bonus
// and names exactly one price, so the shown price is the one charged.
TEST_F(SkinDb, ContentBonusesAndPrices) {
  const Skin_Db& table = *TableRegistry::_Skin_DB;
  for (size_t i = 0; i < table.Rows.size(); ++i) {
    const Skin_DbRow& row = table.Rows[i];
    const std::string key(table.rowNames[i]);
    // The last character is enough, because skin numbers stay below 10.
    const bool first = key.back() == '0';
    int bonuses = 0;
    // Columns count from 0, and 1 to 14 hold the bonuses. A zero number has the text form "0", so
    // any other text counts as a bonus.
    for (int column = 1; column <= 14; ++column)
      if (row.GetStringDataByIndex(column) != "0") ++bonuses;
    EXPECT_FALSE(row._Name.empty()) << key;
    EXPECT_EQ(bonuses, first ? 0 : 1) << key;
    EXPECT_GE(row._CoinPrice, 0) << key;
    EXPECT_GE(row._CashPrice, 0) << key;
    // Adds two truth values: 0 means no price, 1 exactly one, and 2 would mean both are set.
    EXPECT_EQ((row._CoinPrice > 0) + (row._CashPrice > 0), first ? 0 : 1) << key;
  }
}

}  // namespace
}  // namespace qv
