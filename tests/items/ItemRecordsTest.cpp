/*
 * Pins the JSON text and the copy behaviour of the item records. The dump tests compare key order
 * and default values literally, so the order in which fields are written is part of what they hold
 * fixed. The clone tests change the copy and then read the source, which tells a record that is
 * copied deeply from one that keeps a shared pointer.
 */
#include <gtest/gtest.h>

#include "core/RecordJson.h"
#include "items/EquipItemData.h"
#include "items/InventoryData.h"
#include "items/ItemData.h"
#include "items/MyBlackSmith.h"

namespace {

using qv::RecordJson;

TEST(ItemData, FreshItemWritesZerosAndEmptyLists) {
  std::string text = RecordJson::Dump(qv::ItemData{});
  EXPECT_TRUE(text.starts_with(R"({"_ItemCode":"","_ItemType":0,"_Level":0,"_UniquePoint":0,"_EnchantATK":0,)"
                               R"("_EnchantDEF":0,"_EnchantMaxHP":0,"_PassiveData":{"_ATK":0,)"))
      << text;
  EXPECT_NE(text.find(R"("_BuffPoint":0,"_EnchantCount":0,"_AdditivePassive":[]})"), std::string::npos);
  EXPECT_EQ(RecordJson::Dump(qv::EquipItemData{}), R"({"_ItemType":0,"_UniqueId":0})");
  EXPECT_TRUE(RecordJson::Dump(qv::InventoryData{}).starts_with(R"({"_ItemData":{"_ItemCode":"")"));
}

TEST(ItemData, CloneSharesNothingWithTheSource) {
  qv::ItemData item;
  item._ItemCode = "Weapon_000001";
  item._PassiveData._ATK = 10;
  item._AdditivePassive.resize(1);
  auto clone = item.Clone();
  clone->_PassiveData._ATK = 11;
  clone->_AdditivePassive[0]._ItemCode = "Crystal_000001";
  clone->_AdditivePassive[0]._Passive._DEF = 3;
  // Growing the clone's list comes after editing its first element, so both the element and the
  // length of the source list are proved independent.
  clone->_AdditivePassive.emplace_back();
  EXPECT_EQ(item._PassiveData._ATK, 10);
  ASSERT_EQ(item._AdditivePassive.size(), 1u);
  EXPECT_EQ(item._AdditivePassive[0]._ItemCode, "");
  EXPECT_EQ(item._AdditivePassive[0]._Passive._DEF, 0);
  EXPECT_EQ(clone->_ItemCode, "Weapon_000001");
}

TEST(InventoryData, CloneCopiesCountsButSharesTheItem) {
  qv::InventoryData entry;
  entry._Count = 3;
  entry._UniqueId = 9;
  auto clone = entry.Clone();
  clone->_Count = 1;
  // Written through the clone and read back through the source below: both entries point at one
  // item, while each keeps its own count.
  clone->_ItemData->_EnchantCount = 5;
  EXPECT_EQ(entry._Count, 3);
  EXPECT_EQ(clone->_UniqueId, 9);
  EXPECT_EQ(entry._ItemData->_EnchantCount, 5);
  EXPECT_EQ(entry._ItemData, clone->_ItemData);
}

TEST(MakeItemData, ClearEmptiesTheRecipe) {
  qv::MyBlackSmith smith;
  smith._MakeItemData._MaxBP = 4;
  smith._MakeItemData._Cost = 1230;
  smith._MakeItemData._ResultItemCode = "Shield_000002";
  smith._MakeItemData.Clear();
  EXPECT_EQ(RecordJson::Dump(smith._MakeItemData), R"({"_MaxBP":0,"_Cost":0,"_ResultItemCode":""})");
}

}  // namespace
