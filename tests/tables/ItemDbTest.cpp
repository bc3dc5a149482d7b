/*
 * Checks the item table's layout, the code that lists equipment from it, the readers that turn a
 * code into a type, name or level, and the rules its cells must keep. The fixture loads the
 * content tables before each test, and table() reads whatever table the registry holds at that
 * moment. Log output is checked along with results, because reaching the end of an equipment
 * family must be quiet while a direct lookup of an unknown code must leave a line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "engine/log/LogCapture.h"
#include "items/MyItemType.h"
#include "tables/Item_Db.h"
#include "tests/tables/ContentTables.h"

namespace qv {
namespace {

class ItemDb : public ::testing::Test {
 protected:
  void SetUp() override { LoadContentTables(); }
  const Item_Db& table() const { return *TableRegistry::_Item_DB; }
};

TEST_F(ItemDb, KeyPositions) {
  ASSERT_EQ(table().rowNames.size(), 130u);
  // Positions count from 0, and the rows of a family lie together. "Weapon_000000" is at 73, so
  // weapon 23 is at 73 + 23 = 96, and the last of the 130 rows is at 129.
  const std::vector<std::pair<std::string, int>> cases = {
      {"Item_000001", 0},     {"Item_000020", 5},     {"Item_000650", 40},       {"Crystal_010100", 41},
      {"Crystal_010203", 48}, {"Crystal_010803", 72}, {"Weapon_000000", 73},     {"Weapon_000023", 96},
      {"Shield_000000", 97},  {"Shield_000020", 117}, {"Accessori_000001", 118}, {"Accessori_000012", 129}};
  for (const auto& [key, position] : cases) {
    EXPECT_EQ(table().rowNames[static_cast<size_t>(position)], key);
    // Comparing addresses proves that the lookup hands out the row stored in the table and not a
    // copy of it.
    EXPECT_EQ(table().GetRow(key), &table().Rows[static_cast<size_t>(position)]) << key;
  }
  EXPECT_EQ(table().Rows.front().Length(), 30);
}

TEST_F(ItemDb, EquipmentListsSkipTheEmptyRows) {
  // The entry already present shows that the lists are appended to, not cleared. The 24 expected
  // below are this one plus weapons 1 to 23; "Weapon_000000" is left out although its row exists.
  std::vector<std::string> weapons = {"kept"};
  std::vector<std::string> shields;
  std::vector<std::string> accessories;
  engine::LogCapture capture;
  MyUtil::SetAllEquipmentList(weapons, shields, accessories);
  // Reaching the end of a family is normal: no error line.
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{});
  ASSERT_EQ(weapons.size(), 24u);
  EXPECT_EQ(weapons[1], "Weapon_000001");
  EXPECT_EQ(weapons.back(), "Weapon_000023");
  ASSERT_EQ(shields.size(), 20u);
  EXPECT_EQ(shields.front(), "Shield_000001");
  ASSERT_EQ(accessories.size(), 12u);
  EXPECT_EQ(accessories.back(), "Accessori_000012");
  EXPECT_NE(table().GetRow("Weapon_000000"), nullptr);
}

TEST_F(ItemDb, WalkEndsWhereTheRowsEnd) {
  // Rows up to "Weapon_000010" only: the weapon walk stops at the first key past them.
  Item_Db shorter;
  // Keeps positions 0 to 83. Weapon 0 is at 73, so the last row kept is weapon 10, and the walk
  // returns ten codes once it has skipped weapon 0.
  shorter.Rows.assign(table().Rows.begin(), table().Rows.begin() + 84);
  WakeWithReplacement(shorter);
  engine::LogCapture capture;
  std::vector<std::string> weapons = MyUtil::GetEquipmentCodeList("Weapon");
  EXPECT_EQ(weapons.size(), 10u);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{});
  // A plain lookup of the same missing key still says so.
  EXPECT_EQ(shorter.GetRow("Weapon_000011"), nullptr);
  // The capture was still empty after the walk, so this single line comes from the plain lookup.
  EXPECT_EQ(capture.Texts(),
            std::vector<std::string>{"Weapon_000011 is not a member of the rowIds enumeration."});
}

TEST_F(ItemDb, TypeAndNamesByCode) {
  struct Case {
    const char* code;
    MyItemType type;
  };
  // The code's prefix does not settle the type: codes starting with "Item_" give potions,
  // materials, pieces, skills and consumables here.
  const Case cases[] = {{"Item_000001", MyItemType::HpPotion},      {"Item_000020", MyItemType::Material},
                        {"Item_000021", MyItemType::Piece},         {"Item_000050", MyItemType::Skill},
                        {"Item_000101", MyItemType::Consume},       {"Crystal_010302", MyItemType::Crystal},
                        {"Weapon_000005", MyItemType::Weapon},      {"Shield_000000", MyItemType::Shield},
                        {"Accessori_000003", MyItemType::Accessori}};
  for (const Case& c : cases) EXPECT_EQ(MyUtil::GetItemTypeWithItemCode(c.code), c.type) << c.code;

  // The level is not part of the name, so crystals that differ only in level can share a text. For
  // "Crystal_010302" the name ends in 03 and the level below is 2.
  EXPECT_EQ(MyUtil::GetItemNameKey("Crystal_010302"), "ItemList/Crystal_03");
  EXPECT_EQ(MyUtil::GetItemInfoKey("Crystal_010302"), "ItemList/Info_Crystal_03");
  EXPECT_EQ(MyUtil::GetItemNameKey("Item_000031"),
            "ItemList/" + table().GetRow("Item_000031")->_Name_SpriteName);
  EXPECT_EQ(MyUtil::GetItemNameKey(""), "");
  EXPECT_EQ(MyUtil::GetCrystalLevel("Crystal_010302"), 2);
  EXPECT_EQ(MyUtil::GetCrystalLevel("Crystal_010803"), 3);
  EXPECT_EQ(MyUtil::GetCrystalLevel("Crystal_010100"), 0);
}

// An unknown code (a restored record, another player's profile) gets the fallbacks and a log
// line; nothing here can change an inventory.
TEST_F(ItemDb, UnknownCodesFallBack) {
  engine::LogCapture capture;
  // The fallback is also a real type, so a caller cannot recognise an unknown code from the result
  // alone.
  EXPECT_EQ(MyUtil::GetItemTypeWithItemCode("Item_999999"), MyItemType::HpPotion);
  EXPECT_EQ(MyUtil::GetItemNameKey("../Item_999999"), "");
  // Each call leaves two lines in a fixed order: first the table's line about the key, then the
  // reader's own message.
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{"Item_999999 is not a member of the rowIds enumeration.",
                                      "아이템이 없습니다.",
                                      "../Item_999999 is not a member of the rowIds enumeration.",
                                      "../Item_999999: 아이템은 없습니다."}));
}

// The codes the game names, the boxes' pools and the item links the readers follow.
TEST_F(ItemDb, ContentRules) {
  for (size_t i = 0; i < table().Rows.size(); ++i) {
    const Item_DbRow& row = table().Rows[i];
    const std::string key(table().rowNames[i]);
    EXPECT_FALSE(row._Name_SpriteName.empty()) << key;
    EXPECT_GE(row._Level, 1) << key;
    const MyItemType type = MyUtil::GetItemTypeWithItemCode(key);
    const bool equipment =
        type == MyItemType::Weapon || type == MyItemType::Shield || type == MyItemType::Accessori;
    if (equipment) {
      EXPECT_NE(row._StatRange.find('~'), std::string::npos) << key;
      // The last six characters are the number. Row 000000 of a family is the empty one, so it
      // needs no item to be gained from destroying it.
      if (key.substr(key.size() - 6) != "000000") {
        EXPECT_NE(table().GetRow(row._DestroyGetItem), nullptr) << key;
      }
    }
    // Merging is optional, but a row that names a result needs an existing item and a count of at
    // least one.
    if (!row._MergeResult.empty()) {
      EXPECT_NE(table().GetRow(row._MergeResult), nullptr) << key;
      EXPECT_GE(row._NeedMergeCount, 1) << key;
    }
    if (type == MyItemType::Crystal) {
      EXPECT_NE(row._Name_SpriteName.find('_'), std::string::npos) << key;
    }
  }
  // For these boxes the sprite name column also serves as the gacha pool name, so renaming either
  // side alone breaks the link.
  const std::vector<std::pair<std::string, std::string>> boxes = {
      {"Item_000401", "GachaBox_01"}, {"Item_000402", "GachaBox_02"}, {"Item_000403", "AccessoriBox_1"},
      {"Item_000410", "GBox_01"},     {"Item_000411", "Red_Box_01"},  {"Item_000600", "AccessoriBox_2"}};
  for (const auto& [code, pool] : boxes) EXPECT_EQ(table().GetRow(code)->_Name_SpriteName, pool) << code;
  for (const char* code : {"Item_000050", "Item_000051", "Item_000052"})
    EXPECT_GT(table().GetRow(code)->_Etc_Value, 0);
  // This is the code just below the skill items, which start at "Item_000050", so it guards the
  // boundary between the two types.
  EXPECT_EQ(MyUtil::GetItemTypeWithItemCode("Item_000049"), MyItemType::Consume);
}

}  // namespace
}  // namespace qv
