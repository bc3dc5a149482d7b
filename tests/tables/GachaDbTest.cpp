/*
 * Pins the gacha table to a hand-written catalogue of pools and checks that the cells suit the
 * code that reads them. An entry's key is the pool name followed by four digits counting from
 * 0001, and a walk over a pool stops at the first number that is missing. Catalogue() supplies the
 * pool names with the lengths those walks should find, and FormOf() supplies the cell form for a
 * pool; the tests combine both with the rows in TableRegistry. Adding or lengthening a pool means
 * changing the catalogue, and a pool whose cells are not plain item codes must be named in
 * FormOf() too.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/MyUtil.h"
#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"
#include "items/ItemReaders.h"
#include "stages/StageReaders.h"
#include "tables/ContentKeys.h"
#include "tables/ContentReaders.h"
#include "tables/Dungeon_DB.h"
#include "tables/Evolution_Db.h"
#include "tables/Gacha_Db.h"
#include "tables/Item_Db.h"
#include "tables/Raid_Db.h"
#include "tests/tables/ContentTestSupport.h"

namespace qv {
namespace {

using testing::ContentTables;
using testing::IsItemCode;
using testing::IsRangeText;
using testing::IsRewardEntry;

// The catalogue: every pool and how many entries its walk finds.
std::vector<std::pair<std::string, size_t>> Catalogue() {
  std::vector<std::pair<std::string, size_t>> pools = {
      {"Gacha_01", 43}, {"GachaBox_01", 14}, {"GachaBox_02", 10}};
  for (int n = 1; n <= 5; ++n) pools.push_back({"Raid_Reward_0" + std::to_string(n), 12});
  for (int n = 1; n <= 3; ++n) pools.push_back({"AccessoriBox_" + std::to_string(n), 12});
  pools.insert(
      pools.end(),
      {{"Crystal_Merge_00", 16}, {"Crystal_Merge_01", 16}, {"Crystal_Merge_02", 16}, {"Crystal_Merge_03", 8},
       {"Revalue_01", 4},        {"MakeEquipment_01", 5},  {"TouchPet_01", 8},       {"Dungeon_Floor_01", 4},
       {"Dungeon_Floor_02", 5},  {"Dungeon_Floor_03", 7},  {"Dungeon_Floor_04", 8},  {"Dungeon_Floor_05", 1},
       {"Dungeon_Floor_06", 3},  {"Dungeon_Floor_07", 3},  {"UnityAdsBox_01", 3},    {"GBox_01", 4},
       {"Red_Box_01", 5},        {"Evol_Weapon_Lv_1", 4},  {"Evol_Weapon_Lv_2", 7},  {"Evol_Weapon_Lv_3", 4},
       {"Evol_Weapon_Lv_4", 4},  {"Evol_Shield_Lv_1", 4},  {"Evol_Shield_Lv_2", 5},  {"Evol_Shield_Lv_3", 3},
       {"Evol_Shield_Lv_4", 3}});
  // Entry n - 1 is the pool length for smith level n: level 1 has 4 entries, level 10 has 13 and
  // level 43 has 43. The array must keep 43 numbers, because the loop below indexes it up to 42.
  const size_t smith[] = {4,  6,  8,  8,  10, 11, 11, 12, 13, 13, 14, 15, 15, 16, 17,
                          17, 18, 19, 19, 21, 23, 23, 25, 27, 27, 28, 29, 29, 31, 31,
                          33, 33, 35, 35, 36, 36, 37, 38, 39, 40, 41, 42, 43};
  for (int n = 1; n <= 43; ++n) pools.push_back({"BlackSmith_Lv" + std::to_string(n), smith[n - 1]});
  return pools;
}

class GachaDb : public ContentTables {};

TEST_F(GachaDb, EveryPoolWalksToItsLengthWithOneLogLine) {
  const auto pools = Catalogue();
  // The sum is 3 single pools, 5 raid pools, 3 accessory boxes, 25 inserted pools and 43 smith
  // pools.
  ASSERT_EQ(pools.size(), 79u);
  // This is 6 more than the catalogue's lengths add up to (1341): "UnityAdsBox_01" has 9 rows, but
  // its walk stops after 3.
  EXPECT_EQ(TableRegistry::_Gacha_DB->rowNames.size(), 1347u);
  EXPECT_EQ(TableRegistry::_Gacha_DB->Rows.size(), 1347u);
  for (const auto& [name, length] : pools) {
    SCOPED_TRACE(name);
    // A fresh capture for each pool keeps a stray log line tied to the pool named in the trace.
    engine::LogCapture capture;
    const std::vector<std::string> codes = MyUtil::GetGachaItemCodeList(name);
    const std::vector<float> weights = MyUtil::GetGachaItemProbabilityList(name);
    EXPECT_EQ(codes.size(), length);
    EXPECT_EQ(weights.size(), length);
    // Each of the two walks ends quietly at the first missing entry.
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{});
  }
  // A pool without a first entry is a wrong name, and says so.
  engine::LogCapture capture;
  EXPECT_TRUE(MyUtil::GetGachaItemCodeList("NoSuchPool_01").empty());
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{ContentKeys::GachaEntry("NoSuchPool_01", 1) +
                                                      " is not a member of the rowIds enumeration."});
}

TEST_F(GachaDb, KeysFollowTheCatalogueAndTheAdBoxGap) {
  const auto& names = TableRegistry::_Gacha_DB->rowNames;
  EXPECT_EQ(names.front(), "Gacha_010001");
  EXPECT_EQ(names[42], "Gacha_010043");
  EXPECT_EQ(names.back(), "BlackSmith_Lv430043");
  // Row ids count from 0, so the 43 entries of "Gacha_01" take 0 to 42 and the next pool starts at
  // 43.
  EXPECT_EQ(static_cast<int>(Gacha_Db::rowIds::GachaBox_010001), 43);
  std::vector<std::string> adBox;
  // The pool name is 14 characters long, so what is left is the entry number. Numbers 0004 and
  // 0007 are absent, and the first gap is what limits the walk to three entries.
  for (const auto& key : names)
    if (key.starts_with("UnityAdsBox_01")) adBox.emplace_back(key.substr(14));
  EXPECT_EQ(adBox, (std::vector<std::string>{"0001", "0002", "0003", "0005", "0006", "0008", "0009", "0010",
                                             "0011"}));
  // The rows after the gap are content all the same.
  EXPECT_NE(TableRegistry::_Gacha_DB->GetRow("UnityAdsBox_010011"), nullptr);
}

TEST_F(GachaDb, PrefixPoolsNeverMix) {
  // "BlackSmith_Lv1" is a prefix of "BlackSmith_Lv10", yet their first keys differ:
  // "BlackSmith_Lv10001" against "BlackSmith_Lv100001". The fixed four-digit ending keeps the
  // pools apart, so a variable-width number would let them collide.
  EXPECT_EQ(MyUtil::GetGachaItemCodeList("BlackSmith_Lv1").size(), 4u);
  EXPECT_EQ(MyUtil::GetGachaItemCodeList("BlackSmith_Lv10").size(), 13u);
  engine::LogCapture capture;
  EXPECT_TRUE(MyUtil::GetGachaItemCodeList("NoSuchPool").empty());
  EXPECT_EQ(capture.Texts(),
            std::vector<std::string>{"NoSuchPool0001 is not a member of the rowIds enumeration."});
}

TEST(GachaTickets, WeightTimesHundredInSinglePrecisionHalfToEvenAtLeastOne) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The product is rounded first and raised to at least 1 afterwards. 0.015 gives 1.5 and goes up
  // to 2, 0.025 gives 2.5 and goes down to 2, and 0.005 gives 0.5, which rounds to 0 and becomes
  // 1. Negative weights and NaN also end at 1, while a product too large for an int stops at its
  // maximum.
  const std::vector<std::pair<float, int>> cases = {
      {12.5f, 1250}, {0.25f, 25}, {70.0f, 7000}, {0.5f, 50},
      {0.004f, 1},   {0.005f, 1}, {0.015f, 2},   {0.025f, 2},
      {0.0f, 1},     {-3.0f, 1},  {nan, 1},      {1e30f, std::numeric_limits<int>::max()}};
  for (const auto& [weight, tickets] : cases)
    EXPECT_EQ(ContentReaders::GachaTicketCount(weight), tickets) << weight;
}

// Which cell form each pool's readers expect.
enum class Form { ItemCode, RewardEntry, Range };

// Item codes are the default, so a new pool with ranges or reward entries fails the form test
// until it is listed here.
Form FormOf(const std::string& pool) {
  if (pool == "MakeEquipment_01" || pool == "Revalue_01") return Form::Range;
  if (pool.starts_with("Dungeon_Floor_") || pool == "UnityAdsBox_01" || pool == "Red_Box_01")
    return Form::RewardEntry;
  return Form::ItemCode;
}

TEST_F(GachaDb, EveryCellHasItsPoolsFormAndAPositiveWeight) {
  const auto& table = *TableRegistry::_Gacha_DB;
  for (const auto& [pool, length] : Catalogue()) {
    for (size_t i = 0; i < table.rowNames.size(); ++i) {
      const std::string key(table.rowNames[i]);
      // Length and prefix must both match: the 19 characters of "BlackSmith_Lv100001" are one too
      // many for "BlackSmith_Lv1". Scanning the rows instead of walking the pool also reaches the
      // ad box entries behind its gap.
      if (key.size() != pool.size() + 4 || !key.starts_with(pool)) continue;
      const Gacha_DbRow& row = table.Rows[i];
      SCOPED_TRACE(key + " " + row._Get_ItemCode);
      // Readers make items from these cells: never the wallet codes.
      EXPECT_FALSE(row._Get_ItemCode.starts_with("Cash") || row._Get_ItemCode.starts_with("Coin"));
      EXPECT_GT(row._Get_Probability, 0.0f);
      switch (FormOf(pool)) {
        case Form::ItemCode: EXPECT_TRUE(IsItemCode(row._Get_ItemCode)); break;
        case Form::RewardEntry: EXPECT_TRUE(IsRewardEntry(row._Get_ItemCode)); break;
        case Form::Range: EXPECT_TRUE(IsRangeText(row._Get_ItemCode)); break;
      }
    }
  }
}

TEST_F(GachaDb, PoolsThatOtherTablesNameExistInTheFormTheirReadersExpect) {
  // A failed ASSERT returns from this lambda alone, so the loops below go on to check the
  // remaining pools.
  auto expectPool = [](const std::string& pool, Form form) {
    SCOPED_TRACE(pool);
    const auto codes = MyUtil::GetGachaItemCodeList(pool);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(FormOf(pool), form);
  };
  for (const auto& row : TableRegistry::_Raid_DB->Rows) expectPool(row._Reward_B, Form::ItemCode);
  // Runs over every tenth floor, which makes 40 lookups for the dungeon pools.
  for (int floor = 10; floor <= 400; floor += 10)
    expectPool(StageReaders::DungeonRewardPool(floor), Form::RewardEntry);
  for (const auto& key : TableRegistry::_Evolution_DB->rowNames)
    expectPool(ItemReaders::EvolutionPool(key), Form::ItemCode);
  for (int level = 1; level <= MyUtil::GetBlackSmithMaxLv(); ++level)
    expectPool(ContentKeys::BlackSmith(level), Form::ItemCode);
  expectPool(std::string(ContentReaders::kPremiumPool), Form::ItemCode);
  expectPool(std::string(ContentReaders::kAdBoxPool), Form::RewardEntry);
}

TEST_F(GachaDb, EveryPoolCellNamesAnItem) {
  const auto& pools = *TableRegistry::_Gacha_DB;
  for (size_t i = 0; i < pools.Rows.size(); ++i) {
    const std::string& cell = pools.Rows[i]._Get_ItemCode;
    // Range cells hold numbers for a roll and name no item, so there is nothing to look up.
    if (testing::IsRangeText(cell)) continue;
    // Cuts a reward entry down to the code before its bracket. A plain code has no bracket, so
    // find gives npos and substr keeps the whole cell.
    const std::string code = cell.substr(0, cell.find('('));
    EXPECT_NE(TableRegistry::_Item_DB->GetRow(code), nullptr) << pools.rowNames[i] << " " << cell;
  }
}

TEST_F(GachaDb, TheSmithCraftsOnlyWeaponsAndShields) {
  for (int level = 1; level <= MyUtil::GetBlackSmithMaxLv(); ++level)
    for (const auto& code : MyUtil::GetGachaItemCodeList(ContentKeys::BlackSmith(level))) {
      const Item_DbRow* item = TableRegistry::_Item_DB->GetRow(code);
      // This must be fatal, since the next line reads through the pointer.
      ASSERT_NE(item, nullptr) << code;
      EXPECT_TRUE(item->_Type == "Weapon" || item->_Type == "Shield") << code;
    }
}

}  // namespace
}  // namespace qv
