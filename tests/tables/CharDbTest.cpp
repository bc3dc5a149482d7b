/*
 * Tests the character level table, where one row stands for one character at one level, and the
 * code that builds its keys and walks its levels. Some tests read the loaded content; others build
 * a cut or edited table, put it in the registry's place with WakeWithReplacement and then call the
 * same readers. Log captures show which lookups are expected to miss noisily and which quietly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/CharLevelStats.h"
#include "core/MyUtil.h"
#include "engine/log/LogCapture.h"
#include "items/MyItemType.h"
#include "tables/Char_Db.h"
#include "tests/tables/ContentTables.h"

namespace qv {
namespace {

class CharDb : public ::testing::Test {
 protected:
  void SetUp() override { LoadContentTables(); }
};

TEST_F(CharDb, KeysByRule) {
  const Char_Db& table = *TableRegistry::_Char_DB;
  ASSERT_EQ(table.rowNames.size(), 300u);
  struct Case {
    const char* key;
    Char_Db::rowIds id;
    int position;
  };
  // With 60 levels to a character, the position is (character - 1) * 60 + (level - 1): Char_02_Lv5
  // is 60 + 4 = 64, and Char_05_Lv60 is 240 + 59 = 299.
  const Case cases[] = {{"Char_01_Lv1", Char_Db::rowIds::Char_01_Lv1, 0},
                        {"Char_01_Lv10", Char_Db::rowIds::Char_01_Lv10, 9},
                        {"Char_02_Lv5", Char_Db::rowIds::Char_02_Lv5, 64},
                        {"Char_05_Lv60", Char_Db::rowIds::Char_05_Lv60, 299}};
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(c.id), c.position) << c.key;
    EXPECT_EQ(table.rowNames[static_cast<size_t>(c.position)], c.key);
    // Comparing addresses shows that GetRow hands out the table's own row, not a copy.
    EXPECT_EQ(table.GetRow(c.key), &table.Rows[static_cast<size_t>(c.position)]) << c.key;
  }
  EXPECT_EQ(table.Rows.front().Length(), 14);
}

TEST_F(CharDb, KeyBuilding) {
  EXPECT_EQ(MyUtil::GetCharDBCode("Char_02", 5), "Char_02_Lv5");
  // The first two parts of the name are kept and the rest is replaced by the level, be it a skin
  // number, an old level or the "(Clone)" that Unity adds to instantiated objects. "Slime" has no
  // second part and gives an empty key.
  EXPECT_EQ(MyUtil::RebuildCharDBCode("Char_03_2", 7), "Char_03_Lv7");
  EXPECT_EQ(MyUtil::RebuildCharDBCode("Char_03_Lv7", 1), "Char_03_Lv1");
  EXPECT_EQ(MyUtil::RebuildCharDBCode("Char_04_1(Clone)", 1), "Char_04_Lv1");
  EXPECT_EQ(MyUtil::RebuildCharDBCode("Slime", 1), "");
  EXPECT_EQ(MyUtil::GetSkinCode("Char_01", 0), "Char_01_0");
}

TEST_F(CharDb, WalksReachLevelSixtyWithOneLogLine) {
  engine::LogCapture capture;
  EXPECT_EQ(MyUtil::GetCharTableMaxLevel("Char_03"), 60);
  // The walk learns where the levels end by asking for one too many, so level 61 leaves exactly
  // one line in the log.
  EXPECT_EQ(capture.Texts(),
            std::vector<std::string>{"Char_03_Lv61 is not a member of the rowIds enumeration."});
  EXPECT_TRUE(MyUtil::HasNextCharLevel("Char_03", 59));
  EXPECT_FALSE(MyUtil::HasNextCharLevel("Char_03", 60));
  EXPECT_EQ(MyUtil::GetCharTableMaxLevel("Char_06"), 0);
}

TEST_F(CharDb, GapEndsTheWalksEarly) {
  // Only the first 30 rows: "Char_01_Lv31" lies past the end of the rows.
  Char_Db gap;
  // A character has 60 rows, so the first 30 are levels 1 to 30 of Char_01.
  gap.Rows.assign(TableRegistry::_Char_DB->Rows.begin(), TableRegistry::_Char_DB->Rows.begin() + 30);
  WakeWithReplacement(gap);
  engine::LogCapture capture;
  EXPECT_EQ(MyUtil::GetCharTableMaxLevel("Char_01"), 30);
  // A key whose row is absent logs the same text as a name that was never a key.
  EXPECT_EQ(capture.Texts(),
            std::vector<std::string>{"Char_01_Lv31 is not a member of the rowIds enumeration."});
  std::vector<int> passives = MyUtil::GetCharPassiveLevelList("Char_01");
  ASSERT_FALSE(passives.empty());
  EXPECT_LE(passives.back(), 30);
}

TEST_F(CharDb, LevelUpRewardsSumTheLevelsLeft) {
  const Char_Db& table = *TableRegistry::_Char_DB;
  const auto* lv3 = table.GetRow("Char_02_Lv3");
  const auto* lv4 = table.GetRow("Char_02_Lv4");
  const auto* lv5 = table.GetRow("Char_02_Lv5");
  // The range takes in the start level and leaves out the end: 3 to 6 adds the rewards of levels
  // 3, 4 and 5, and 4 to 4 adds nothing.
  auto [coin, cash] = MyUtil::GetLevelUpRewardSum("Char_02", 3, 6);
  EXPECT_EQ(coin, lv3->_LevelUpReward_Coin + lv4->_LevelUpReward_Coin + lv5->_LevelUpReward_Coin);
  EXPECT_EQ(cash, lv3->_LevelUpReward_Cash + lv4->_LevelUpReward_Cash + lv5->_LevelUpReward_Cash);
  EXPECT_EQ(MyUtil::GetLevelUpRewardSum("Char_02", 4, 4), (MyUtil::RewardSum{0, 0}));
}

TEST_F(CharDb, LevelStatsCarryThePassivesUpToTheLevel) {
  Char_Db table;
  table.Rows.assign(TableRegistry::_Char_DB->Rows.begin(), TableRegistry::_Char_DB->Rows.begin() + 5);
  // The loaded passives are cleared so that only the values set below can add to the sums.
  for (Char_DbRow& row : table.Rows) row._GetPassive_Type.clear();
  table.Rows[0]._GetPassive_Type = "IncATK";
  table.Rows[0]._GetPassive_Value = 2.5f;  // rounds to 2
  table.Rows[1]._GetPassive_Type = "IncATK";
  table.Rows[1]._GetPassive_Value = 3.5f;         // rounds to 4
  table.Rows[2]._GetPassive_Type = "IncSkillLv";  // listed, adds nothing
  table.Rows[2]._GetPassive_Value = 1;
  table.Rows[3]._GetPassive_Type = "CRI";
  table.Rows[3]._GetPassive_Value = 1.5f;
  WakeWithReplacement(table);

  Passive first = CharLevelStats::Of("Char_01_Lv1");
  EXPECT_EQ(first._ATK, table.Rows[0]._ATK);
  // A half goes to the even neighbour, 2.5 to 2 and 3.5 to 4, which makes 6 at level 3; rounding
  // halves up would make 7.
  EXPECT_EQ(first._IncATK, 2);
  Passive third = CharLevelStats::Of("Char_01_Lv3");
  // Base stats come from the level's own row alone, while passives add up from level 1.
  EXPECT_EQ(third._ATK, table.Rows[2]._ATK);
  EXPECT_EQ(third._MaxHP, table.Rows[2]._MaxHP);
  EXPECT_FLOAT_EQ(third._MoveSpeed, table.Rows[2]._MoveSpeed);
  EXPECT_EQ(third._IncATK, 6);
  EXPECT_EQ(third._IncSkillLv, 0);
  // The CRI passive sits on level 4, so level 3 must not have it yet.
  EXPECT_FLOAT_EQ(third._CRI, 0);
  EXPECT_FLOAT_EQ(CharLevelStats::Of("Char_01_Lv4")._CRI, 1.5f);
  // Level 3 is listed though its passive adds nothing, and level 5 is left out because its type is
  // empty.
  EXPECT_EQ(MyUtil::GetCharPassiveLevelList("Char_01"), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(CharDb, UnitProbeFindsCharactersOnly) {
  const int slots = TableRegistry::_Char_DB->GetRow("Char_02_Lv1")->_Skill_Slot;
  EXPECT_EQ(MyUtil::GetLevel1SkillSlot("Char_02_1(Clone)"), slots);
  engine::LogCapture capture;
  // Every monster's AI asks: no row is quietly no slot.
  EXPECT_EQ(MyUtil::GetLevel1SkillSlot("Orc_0101"), 0);
  EXPECT_EQ(MyUtil::GetLevel1SkillSlot("Bat_Boss_01"), 0);
  EXPECT_EQ(MyUtil::GetLevel1SkillSlot("Hero"), 0);
  EXPECT_TRUE(capture.Texts().empty());
}

TEST_F(CharDb, ContentHoldsWhatTheReadersRelyOn) {
  // IncSkillLv is not among these, so a content row that uses it fails here.
  const std::vector<std::string> passiveTypes = {
      "IncMaxHP", "ATKSpeed", "CRI",         "DecBulletDamage", "DoubleDamage", "BossAddDamage",
      "IncCoin",  "Miss",     "Penetration", "IncCRIDamage",    "IncATK",       "IncDEF"};
  for (const char* base : {"Char_01", "Char_02", "Char_03", "Char_04", "Char_05"}) {
    const Char_DbRow* first = TableRegistry::_Char_DB->GetRow(MyUtil::GetCharDBCode(base, 1));
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->_Name.empty());
    EXPECT_GE(first->_Skill_Slot, 1);
    for (int level = 1; level <= 60; ++level) {
      const Char_DbRow* row = TableRegistry::_Char_DB->GetRow(MyUtil::GetCharDBCode(base, level));
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(MyUtil::GetItemTypeWithItemCode(row->_Skill_Code), MyItemType::Skill) << base << level;
      EXPECT_GT(row->_MaxExp, 0);
      if (!row->_GetPassive_Type.empty()) {
        EXPECT_NE(std::find(passiveTypes.begin(), passiveTypes.end(), row->_GetPassive_Type),
                  passiveTypes.end());
      }
      if (level > 1) {
        // This row exists, because the previous pass of the loop asserted it.
        const Char_DbRow* below = TableRegistry::_Char_DB->GetRow(MyUtil::GetCharDBCode(base, level - 1));
        EXPECT_GT(row->_ATK, below->_ATK) << base << " level " << level;
        EXPECT_GE(row->_MaxHP, below->_MaxHP);
        EXPECT_GT(row->_MaxExp, below->_MaxExp);
      }
    }
  }
  // The first character is owned from the start; it is not sold.
  EXPECT_EQ(TableRegistry::_Char_DB->GetRow("Char_01_Lv1")->_CashPrice, -1);
}

}  // namespace
}  // namespace qv
