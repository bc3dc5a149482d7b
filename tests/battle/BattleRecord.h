/*
 * Loads the game tables from the directory named by QV_DATA_DIR and gives every test a player
 * record to fill by hand. The helpers append straight to that record, and worn equipment is tied
 * to the inventory only by unique id.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "items/EquipItemData.h"
#include "items/InventoryData.h"
#include "items/ItemData.h"
#include "shops/CharData.h"
#include "tables/TableRegistry.h"
#include "tables/TableStore.h"

namespace qv {

// A fresh engine with the shipped tables and a record owner whose record starts empty.
class BattleRecordTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A failed assertion here is fatal, so gtest does not run the test body without tables or a
    // record owner.
    const char* dataDir = std::getenv("QV_DATA_DIR");
    ASSERT_NE(dataDir, nullptr);
    ASSERT_TRUE(TableStore::Load(dataDir));
    TableRegistry::Wake(TableStore::Tables());
    engine::GameObject::Create("UserMgr").AddComponent<UserMgr>();
    ASSERT_TRUE(UserMgr::Singleton);
  }

  // Needs a living record owner, so it must not be called once a test has destroyed it.
  static QVUserData& Record() { return UserMgr::Singleton->_QVUserData; }

  // An inventory entry holding the item under that unique id.
  static std::shared_ptr<ItemData> Stock(std::shared_ptr<ItemData> item, int uniqueId) {
    // The entry shares the item with the caller, so later changes through the returned pointer
    // show in the record.
    auto entry = std::make_shared<InventoryData>();
    entry->_ItemData = item;
    entry->_Count = 1;
    entry->_UniqueId = uniqueId;
    Record()._Inventory.push_back(entry);
    return item;
  }

  static std::shared_ptr<ItemData> Item(std::string code, MyItemType type) {
    auto item = std::make_shared<ItemData>();
    item->_ItemCode = std::move(code);
    item->_ItemType = type;
    return item;
  }

  // Does not check that the inventory holds the id, so a test can also wear something that does
  // not exist.
  static void Wear(CharData& character, MyItemType type, int uniqueId) {
    auto entry = std::make_shared<EquipItemData>();
    entry->_ItemType = type;
    entry->_UniqueId = uniqueId;
    character._Equip_Item.push_back(entry);
  }

  // Characters are appended, so the first call gives index 0 and the next index 1. The current
  // index is left alone.
  static std::shared_ptr<CharData> Owned(std::string baseCode, int level, std::vector<std::string> skins) {
    auto character = std::make_shared<CharData>();
    character->_CharBaseCode = std::move(baseCode);
    character->_Level = level;
    character->_Skin = std::move(skins);
    Record()._CharList.push_back(character);
    return character;
  }
};

}  // namespace qv
