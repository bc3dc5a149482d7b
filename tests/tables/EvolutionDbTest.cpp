/*
 * Checks the evolution table from key to result. An item type and level form the row key, the row
 * holds the materials and price, and the same key names the pool from which the evolved item
 * comes. The tests follow this path for each row and check that the items at its end exist, keep
 * their kind and gain a level.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"
#include "items/ItemReaders.h"
#include "tables/ContentKeys.h"
#include "tables/Evolution_Db.h"
#include "tables/Item_Db.h"
#include "tests/tables/ContentTestSupport.h"

namespace qv {
namespace {

class EvolutionDb : public testing::ContentTables {};

TEST_F(EvolutionDb, KeysByTypeAndLevelUpToLevelFour) {
  EXPECT_EQ(ContentKeys::Evolution("Shield", 4), "Shield_Lv_4");
  EXPECT_NE(TableRegistry::_Evolution_DB->GetRow(ContentKeys::Evolution("Shield", 4)), nullptr);
  EXPECT_EQ(ItemReaders::EvolutionPool(ContentKeys::Evolution("Shield", 2)), "Evol_Shield_Lv_2");
  engine::LogCapture capture;
  // Level 4 is the last with a row, so 5 is the first miss and must log exactly one line.
  EXPECT_EQ(TableRegistry::_Evolution_DB->GetRow(ContentKeys::Evolution("Weapon", 5)), nullptr);
  EXPECT_EQ(capture.Texts(),
            std::vector<std::string>{"Weapon_Lv_5 is not a member of the rowIds enumeration."});
  EXPECT_EQ(TableRegistry::_Evolution_DB->rowNames.size(), 8u);
  // The four Weapon rows fill indexes 0 to 3, so Shield starts at 4 and the table ends at eight
  // rows.
  EXPECT_EQ(static_cast<int>(Evolution_Db::rowIds::Shield_Lv_1), 4);
}

TEST_F(EvolutionDb, EveryRowNamesItsMaterialsAndItsPool) {
  const auto& table = *TableRegistry::_Evolution_DB;
  for (size_t i = 0; i < table.Rows.size(); ++i) {
    const Evolution_DbRow& row = table.Rows[i];
    const std::string key(table.rowNames[i]);
    SCOPED_TRACE(key);
    EXPECT_NE(TableRegistry::_Item_DB->GetRow(row._Need_Item_A_Code), nullptr);
    EXPECT_NE(TableRegistry::_Item_DB->GetRow(row._Need_Item_B_Code), nullptr);
    EXPECT_GT(row._Need_Item_A_Count, 0);
    EXPECT_GT(row._Need_Item_B_Count, 0);
    EXPECT_GT(row._Coin_Cost, 0);
    EXPECT_GE(row._Need_Enchant_Value, 0);
    EXPECT_LE(row._Need_Enchant_Value, 10);  // an item takes ten enchants at most
    // The pool is named twice, in the row and by the key, and both must agree, or the pool checked
    // on the next line would not be the one the row names.
    EXPECT_EQ(row._GachaCode, ItemReaders::EvolutionPool(key));
    EXPECT_FALSE(MyUtil::GetGachaItemCodeList(ItemReaders::EvolutionPool(key)).empty());
  }
}

TEST_F(EvolutionDb, EvolutionGivesTheSameKindOfItemAtAHigherLevel) {
  for (const auto& key : TableRegistry::_Evolution_DB->rowNames) {
    // The kind is the text before the first underscore and the level the number after the last:
    // Shield_Lv_2 gives Shield and 2.
    const std::string kind(key.substr(0, key.find('_')));
    const int level = std::stoi(std::string(key.substr(key.rfind('_') + 1)));
    // An empty pool would pass this loop unchecked; the test above is the one that rules it out.
    for (const auto& code : MyUtil::GetGachaItemCodeList(ItemReaders::EvolutionPool(key))) {
      const Item_DbRow* item = TableRegistry::_Item_DB->GetRow(code);
      ASSERT_NE(item, nullptr) << code;
      EXPECT_EQ(item->_Type, kind) << key << " " << code;
      // Strictly higher, so each item in the pool of a level 4 row must be level 5 or more.
      EXPECT_GT(item->_Level, level) << key << " " << code;
    }
  }
}

}  // namespace
}  // namespace qv
