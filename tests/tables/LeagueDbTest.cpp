#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/MyUtil.h"
#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"
#include "online/OnlineReaders.h"
#include "tables/Char_Db.h"
#include "tables/ContentKeys.h"
#include "tables/Item_Db.h"
#include "tables/LeagueDummy_Db.h"
#include "tables/League_Db.h"
#include "tables/Skin_Db.h"
#include "tests/tables/ContentTestSupport.h"

namespace qv {
namespace {

class LeagueDb : public testing::ContentTables {};

TEST_F(LeagueDb, TopLevelEndsBeforeTheRankRows) {
  engine::LogCapture capture;
  EXPECT_EQ(MyUtil::GetMaxLeagueLv(), 15);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{});  // the end of the levels is no fault
  // Ids count from 0: the 15 levels take 0 to 14, and the first rank row comes directly after
  // them. A level walk that ran on would take rank rows for levels.
  EXPECT_EQ(static_cast<int>(League_Db::rowIds::Rank_01), 15);
}

TEST_F(LeagueDb, RankBandsFollowEachOtherUpToAnOpenLastBand) {
  engine::LogCapture capture;
  const auto bands = OnlineReaders::GetLeagueRankRows();
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{});
  ASSERT_EQ(bands.size(), 8u);
  // The rank the next band has to start at. If a band covers 2 to 5, next becomes 6, so both a gap
  // and an overlap fail.
  int next = 1;
  for (const League_DbRow* band : bands) {
    // The size checks are fatal because the lines below index both lists.
    ASSERT_GE(band->_RankRange.size(), 2u);
    ASSERT_GE(band->_Reward.size(), 2u);
    EXPECT_EQ(band->_RankRange[0], next);
    EXPECT_GE(band->_RankRange[1], band->_RankRange[0]);
    next = band->_RankRange[1] + 1;
    EXPECT_GT(band->_Reward[0], 0);
    EXPECT_GT(band->_Reward[1], 0);
  }
  EXPECT_EQ(bands.back()->_RankRange[1], 999);
}

TEST_F(LeagueDb, LevelRowsPayMoreForAWinThanALossCosts) {
  for (int level = 1; level <= 15; ++level) {
    const League_DbRow* row = TableRegistry::_League_DB->GetRow(ContentKeys::LeagueLevel(level));
    ASSERT_NE(row, nullptr);
    ASSERT_GE(row->_GetExp.size(), 3u);
    EXPECT_FALSE(row->_IconSprite.empty());
    EXPECT_GT(row->_MaxExp, 0);
    // The loss is charged when the battle starts; a win then adds win - |loss|.
    const int loss = row->_GetExp[1];
    // With a loss of -10 and a win of 30 this is -10 + 30 - 10 = 10, which passes; a win of 20
    // gives 0 and fails. For a negative loss the win must therefore be more than twice its size.
    EXPECT_GT(loss + row->_GetExp[0] - std::abs(loss), 0) << level;
  }
}

TEST_F(LeagueDb, OpponentRowsForEveryLevelWithParallelEquipmentSets) {
  const auto& dummies = *TableRegistry::_LeagueDummy_DB;
  ASSERT_EQ(dummies.rowNames.size(), 15u);
  for (int level = 1; level <= 15; ++level) {
    SCOPED_TRACE(level);
    const LeagueDummy_DbRow* row = dummies.GetRow(ContentKeys::LeagueLevel(level));
    ASSERT_NE(row, nullptr);
    ASSERT_FALSE(row->_Char_Code.empty());
    ASSERT_FALSE(row->_Equip_Weapon.empty());
    const size_t sets = row->_Equip_Weapon.size();
    // The weapon list sets the number of equipment sets, and one index is used across all six
    // lists. The others may be longer, but a shorter one would be read past its end in the loop
    // below.
    EXPECT_GE(row->_Equip_Shield.size(), sets);
    EXPECT_GE(row->_Equip_Accessori.size(), sets);
    EXPECT_GE(row->_Enchant_Equip_Weapon.size(), sets);
    EXPECT_GE(row->_Enchant_Equip_Shield.size(), sets);
    EXPECT_GE(row->_Enchant_Equip_Accessori.size(), sets);
    EXPECT_TRUE(testing::IsRangeText(row->_Lv));
    for (const auto& skin : row->_Char_Code)
      EXPECT_TRUE(std::regex_match(skin, std::regex("Char_0[1-5]_[0-4]"))) << skin;
    for (size_t i = 0; i < sets; ++i) {
      // A slot holds either the word "none" or an item code from its own family, so a shield code
      // in the weapon list fails.
      for (const auto& [slot, family] :
           {std::pair{row->_Equip_Weapon[i], "Weapon_"}, std::pair{row->_Equip_Shield[i], "Shield_"},
            std::pair{row->_Equip_Accessori[i], "Accessori_"}})
        EXPECT_TRUE(slot == "none" || (testing::IsItemCode(slot) && slot.starts_with(family))) << slot;
      for (int enchants :
           {row->_Enchant_Equip_Weapon[i], row->_Enchant_Equip_Shield[i], row->_Enchant_Equip_Accessori[i]}) {
        EXPECT_GE(enchants, 0);
        EXPECT_LE(enchants, 10);
      }
    }
  }
}

TEST_F(LeagueDb, LeagueOpponentsWearRealSkinsItemsAndLevels) {
  for (const auto& row : TableRegistry::_LeagueDummy_DB->Rows) {
    for (const auto& skin : row._Char_Code) EXPECT_NE(TableRegistry::_Skin_DB->GetRow(skin), nullptr) << skin;
    for (const auto* slots : {&row._Equip_Weapon, &row._Equip_Shield, &row._Equip_Accessori})
      for (const auto& code : *slots) {
        if (code != "none") {
          EXPECT_NE(TableRegistry::_Item_DB->GetRow(code), nullptr) << code;
        }
      }
    // The lowest and highest level the range can give have character rows.
    const std::string base = row._Char_Code.front().substr(0, 7);
    // "5~9" is cut into 5 and 9. A single level has no "~", so substr up to npos takes the whole
    // text and the second check is skipped. The character comes from the first skin alone:
    // "Char_01_2" gives "Char_01".
    const size_t cut = row._Lv.find('~');
    EXPECT_NE(TableRegistry::_Char_DB->GetRow(MyUtil::GetCharDBCode(base, std::stoi(row._Lv.substr(0, cut)))),
              nullptr);
    if (cut != std::string::npos) {
      EXPECT_NE(
          TableRegistry::_Char_DB->GetRow(MyUtil::GetCharDBCode(base, std::stoi(row._Lv.substr(cut + 1)))),
          nullptr);
    }
  }
}

}  // namespace
}  // namespace qv
