/*
 * Seeds entries into the owner's record, calls the owner's add, remove and mail operations, and
 * compares the record, the returned item or id and the captured log with what is expected. The two
 * case tables reuse one record, so their loops reset the inventory, smith level and capacity
 * before a case runs. The room table feeds its answer back into adding, which keeps the two rules
 * in step. Removal also reaches the characters, whose worn pieces are tied to inventory entries by
 * unique id.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "OwnerFixture.h"
#include "core/MyUtil.h"
#include "items/EquipItemData.h"
#include "meta/MessageData.h"

namespace {

using coretest::OwnerTest;
using qv::ItemData;

class InventoryTest : public OwnerTest {
 protected:
  // Sets nothing but the code, so the different limits seen for keys, stones and weapons can come
  // from nowhere else. Tests keep the pointer to tell whether the very same item was stored.
  static std::shared_ptr<ItemData> Item(const std::string& code) {
    auto item = std::make_shared<ItemData>();
    item->_ItemCode = code;
    return item;
  }
  // Dresses the character directly, without asking whether the id is in the inventory.
  void Wear(qv::CharData& character, int uniqueId) {
    auto equip = std::make_shared<qv::EquipItemData>();
    equip->_UniqueId = uniqueId;
    character._Equip_Item.push_back(equip);
  }
};

struct StackCase {
  const char* name;
  const char* code;
  std::optional<int> stack;  // an existing stack of the code
  int add;
  // True sets the capacity to the entries already held, so a merge still fits but a new entry does
  // not.
  bool full;
  bool byUniqueId;  // GetUniqueIDAddItemToInventory
  bool accepted;
  std::optional<int> after;  // the code's first entry afterwards
};

// An add that hits the limit still counts as accepted, and the surplus is dropped: 995 + 10 stops
// at 999 and loses 6. A count below 1 is refused and leaves the stack at 7.
TEST_F(InventoryTest, StackableItemsMergeIntoTheirStackUpToItsLimit) {
  // Shipped limits: keys 99, blacksmith stones 9999 (100 at smith level 1), others 999.
  const StackCase cases[] = {
      {"onto a stack", "Item_000001", 7, 5, false, false, true, 12},
      {"onto a stack, inventory full", "Item_000001", 7, 5, true, false, true, 12},
      {"merge limit", "Item_000001", 995, 10, false, false, true, 999},
      {"own limit", "Item_000500", 98, 5, false, false, true, 99},
      {"smith limit", "Item_000020", 95, 10, false, false, true, 100},
      {"crafting add ignores the smith limit", "Item_000020", 100, 5, false, true, true, 105},
      {"a new stack is not capped", "Item_000001", std::nullopt, 2000, false, false, true, 2000},
      {"an over-full stack is not shrunk", "Item_000001", 2000, 1, false, false, true, 2000},
      {"new stack, inventory full", "Item_000001", std::nullopt, 3, true, false, false, std::nullopt},
      {"zero", "Item_000001", 7, 0, false, false, false, 7},
      {"negative", "Item_000001", 7, -3, false, false, false, 7},
      {"negative by id", "Item_000001", 7, -3, false, true, false, 7},
  };
  for (const StackCase& c : cases) {
    SCOPED_TRACE(c.name);
    Record()._Inventory.clear();
    Record()._MyBlackSmith._Level = 1;
    std::shared_ptr<qv::InventoryData> existing;
    if (c.stack) existing = AddEntry(c.code, *c.stack);
    Record()._CurrentInventorySlotCount = c.full ? static_cast<int>(Record()._Inventory.size()) : 10;
    // Without a stack the inventory is still empty here, so an entry of another code takes the
    // single slot to make it full.
    if (c.full && !c.stack) {
      AddEntry("Item_000003", 1);
      Record()._CurrentInventorySlotCount = 1;
    }
    auto item = Item(c.code);
    bool accepted = false;
    if (c.byUniqueId) {
      int id = Owner().GetUniqueIDAddItemToInventory(item, c.add);
      accepted = id != -1;
      // A merge hands back the id of the stack it joined, not a new one.
      if (accepted && existing) {
        EXPECT_EQ(id, existing->_UniqueId);
      }
    } else {
      std::shared_ptr<ItemData> result = Owner().AddItemToInventory(item, c.add);
      accepted = result != nullptr;
      if (accepted) {
        EXPECT_EQ(result, existing ? existing->_ItemData : item) << "the stack's own item";
      }
    }
    EXPECT_EQ(accepted, c.accepted);
    // Stays empty when the code has no entry, which tells a refused new stack from a count of 0.
    std::optional<int> after;
    for (const auto& entry : Record()._Inventory) {
      if (entry->_ItemData->_ItemCode == c.code) {
        after = entry->_Count;
        break;
      }
    }
    EXPECT_EQ(after, c.after);
  }
  EXPECT_TRUE(Logs().Contains("[ItemCode : Item_000001] 아이템 0개를 추가할수 없습니다."));
  EXPECT_TRUE(Logs().Contains("[ItemCode : Item_000001] stack is full at 999; 6 not added"));
}

struct RoomCase {
  const char* name;
  const char* code;
  std::optional<int> stack;  // an existing stack of the code
  int otherEntries;          // entries of other codes
  int capacity;
  int room;
};

// The room rule agrees with what adding accepts: adding `room` units fits, one more does not
// (unless the room is unbounded).
TEST_F(InventoryTest, RoomForACodeIsTheStacksLimitLessItsCountOrAnyWhileANewEntryFits) {
  // The largest 32-bit int stands for unbounded room, since a new stack is not capped when it is
  // created.
  constexpr int kAny = 2147483647;
  const RoomCase cases[] = {
      {"stack below the merge limit", "Item_000001", 990, 0, 10, 9},
      {"stack at its own limit", "Item_000500", 99, 0, 10, 0},
      {"ticket stack, inventory full", "Item_000510", 990, 9, 10, 9},
      {"stones at smith level 1", "Item_000020", 95, 0, 10, 5},
      {"over-full stack", "Item_000001", 2000, 0, 10, 0},
      {"new stack with room", "Item_000510", std::nullopt, 3, 10, kAny},
      {"new stack, inventory full", "Item_000510", std::nullopt, 10, 10, 0},
      {"equipment: the free entries", "Weapon_000001", std::nullopt, 7, 10, 3},
      {"equipment, over capacity", "Weapon_000001", std::nullopt, 12, 10, 0},
      {"a code without a row", "Item_404404", std::nullopt, 0, 10, 0},
  };
  // Room is cut off at 0: 990 of 999 leaves 9, while 2000 of 999 leaves 0. Equipment counts free
  // entries instead, so 7 of 10 slots taken leaves 3 and 12 of 10 leaves 0.
  for (const RoomCase& c : cases) {
    SCOPED_TRACE(c.name);
    Record()._Inventory.clear();
    Record()._MyBlackSmith._Level = 1;
    if (c.stack) AddEntry(c.code, *c.stack);
    for (int i = 0; i < c.otherEntries; ++i) AddEntry("Item_000003", 1);
    Record()._CurrentInventorySlotCount = c.capacity;
    EXPECT_EQ(qv::MyUtil::GetInventoryRoom(c.code), c.room);
    // Unbounded room cannot be filled, and equipment takes one piece a call, so just the existing
    // stacks are topped up; adding exactly the room must bring it to 0.
    if (c.room > 0 && c.room < kAny && c.stack) {
      ASSERT_NE(Owner().AddItemToInventory(Item(c.code), c.room), nullptr);
      EXPECT_EQ(qv::MyUtil::GetInventoryRoom(c.code), 0) << "the stack is now at its limit";
    }
  }
}

// Asking for 3 pieces stores 1, with a log line. The book lists codes, not pieces, so the second
// weapon adds an entry with its own id but leaves the book at one line.
TEST_F(InventoryTest, EquipmentTakesOneEntryPerPieceAndEntersTheBook) {
  auto weapon = Item("Weapon_000001");
  EXPECT_EQ(Owner().AddItemToInventory(weapon, 3), weapon);
  ASSERT_EQ(Record()._Inventory.size(), 1u);
  EXPECT_EQ(Record()._Inventory[0]->_Count, 1);
  EXPECT_EQ(Record()._Inventory[0]->_ItemData, weapon) << "stored itself, not a copy";
  EXPECT_GE(Record()._Inventory[0]->_UniqueId, 1);
  EXPECT_TRUE(Logs().Contains("[ItemCode : Weapon_000001]장비 류는 1개만 추가 가능합니다."));
  EXPECT_EQ(Record()._EquipmentBookList, std::vector<std::string>{"Weapon_000001"});

  int id = Owner().GetUniqueIDAddItemToInventory(Item("Weapon_000001"), 1);
  ASSERT_EQ(Record()._Inventory.size(), 2u);
  EXPECT_EQ(id, Record()._Inventory[1]->_UniqueId);
  EXPECT_NE(Record()._Inventory[0]->_UniqueId, Record()._Inventory[1]->_UniqueId);
  EXPECT_EQ(Record()._EquipmentBookList.size(), 1u);

  // Lowering the capacity to the two entries held forces a refusal. The shield's code is not in
  // the book yet, so booking it before the capacity check would show as a second line.
  Record()._CurrentInventorySlotCount = 2;
  EXPECT_EQ(Owner().AddItemToInventory(Item("Shield_000001"), 1), nullptr);
  EXPECT_EQ(Owner().GetUniqueIDAddItemToInventory(Item("Shield_000001"), 1), -1);
  EXPECT_EQ(Record()._EquipmentBookList.size(), 1u) << "a refused piece is not booked";
}

TEST_F(InventoryTest, ItemsByCodeComeFromTheTable) {
  EXPECT_EQ(Owner().AddItemToInventory("Weapon_999999", 1), nullptr);
  EXPECT_TRUE(Logs().Contains("존재하지 않는 아이템입니다."));
  EXPECT_TRUE(Record()._Inventory.empty());

  std::shared_ptr<ItemData> sword = Owner().AddItemToInventory("Weapon_000020", 1);
  ASSERT_NE(sword, nullptr);
  EXPECT_EQ(sword->_ItemType, qv::MyItemType::Weapon);
  EXPECT_EQ(sword->_Level, 5);
  EXPECT_EQ(sword->_AdditivePassive.size(), 2u);
  // 139 ATK, range 75~125, rolled from a tenth of the way up.
  EXPECT_GE(sword->_PassiveData._ATK, 109);
  EXPECT_LE(sword->_PassiveData._ATK, 174);
  // A given roll of 0 or 1 makes the result exact: 139 x 0.75 = 104.25 gives 104, and 139 x 1.25 =
  // 173.75 gives 174.
  EXPECT_EQ(qv::MyUtil::MakeNewItemData("Weapon_000020", 0.0f)->_PassiveData._ATK, 104);
  EXPECT_EQ(qv::MyUtil::MakeNewItemData("Weapon_000020", 1.0f)->_PassiveData._ATK, 174);
  EXPECT_EQ(qv::MyUtil::MakeNewItemData("Weapon_000001", 0.5f)->_AdditivePassive.size(), 0u);
  EXPECT_EQ(qv::MyUtil::MakeNewItemData("Shield_000001", 0.0f)->_PassiveData._DEF, 2)
      << "a DEF of 1 becomes 2";
}

// Taking 2 of 2 drops the entry, while the call without a count lowers 3 to 2, so it removes one.
TEST_F(InventoryTest, RemovingLowersTheFirstEntryAndDropsItBelowOne) {
  AddEntry("Item_000001", 2);
  AddEntry("Item_000002", 3);
  Owner().RemoveItem("Item_000001", 2);
  Owner().RemoveItem("Item_000002");
  ASSERT_EQ(Record()._Inventory.size(), 1u);
  EXPECT_EQ(Record()._Inventory[0]->_Count, 2);
  int id = Record()._Inventory[0]->_UniqueId;
  Owner().RemoveItem(id, 0);
  Owner().RemoveItem("Item_000002", -4);
  EXPECT_EQ(Record()._Inventory[0]->_Count, 2) << "counts below 1 change nothing";
  // An unknown code must pass without effect, and taking 5 of the 2 left drops the entry rather
  // than leaving a negative count.
  Owner().RemoveItem("Item_000404", 1);
  Owner().RemoveItem(id, 5);
  EXPECT_TRUE(Record()._Inventory.empty());
}

// Both swords share a code, so the code finds the first entry, and the worn pieces must then be
// matched by unique id. Matching them by code would also strip the third character, who wears the
// spare.
TEST_F(InventoryTest, RemovingAWornPieceTakesItOffEveryCharacterButLeavesOtherPiecesWorn) {
  auto sword = AddEntry("Weapon_000001", 1);
  auto spare = AddEntry("Weapon_000001", 1);
  auto first = AddChar(1, 30);
  auto second = AddChar(1, 30);
  auto third = AddChar(1, 30);
  Wear(*first, sword->_UniqueId);
  Wear(*second, sword->_UniqueId);
  Wear(*third, spare->_UniqueId);

  Owner().RemoveItem("Weapon_000001", 1);
  EXPECT_TRUE(first->_Equip_Item.empty());
  EXPECT_TRUE(second->_Equip_Item.empty());
  ASSERT_EQ(third->_Equip_Item.size(), 1u) << "the piece that stays in the inventory stays worn";
  ASSERT_EQ(Record()._Inventory.size(), 1u);
  EXPECT_EQ(Record()._Inventory[0], spare);

  Owner().RemoveItem(spare->_UniqueId);
  EXPECT_TRUE(third->_Equip_Item.empty());
  EXPECT_TRUE(Record()._Inventory.empty());
}

// Mail differs from the inventory, which refuses a count of 0: here the message is made with count
// 0 and holds the passed pointer, not a copy.
TEST_F(InventoryTest, MailKeepsTheItemItselfAndAnyCount) {
  auto potion = Item("Item_000001");
  EXPECT_EQ(Owner().AddItemToMessage(potion, 0), potion);
  ASSERT_EQ(Record()._MessageList.size(), 1u);
  EXPECT_EQ(Record()._MessageList[0]->_Type, qv::MessageDataType::Item);
  EXPECT_EQ(Record()._MessageList[0]->_ItemData, potion);
  EXPECT_EQ(Record()._MessageList[0]->_Count, 0);

  std::shared_ptr<ItemData> key = Owner().AddItemToMessage("Item_000500", 3);
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(Record()._MessageList.size(), 2u);
  EXPECT_EQ(Record()._MessageList[1]->_ItemData, key);
  EXPECT_EQ(Record()._MessageList[1]->_Count, 3);
  EXPECT_EQ(key->_ItemType, qv::MyItemType::Material);

  EXPECT_EQ(Owner().AddItemToMessage("Item_404404", 1), nullptr);
  EXPECT_EQ(Record()._MessageList.size(), 2u) << "nothing is mailed for a code without a row";
  EXPECT_TRUE(Record()._Inventory.empty()) << "mail never touches the inventory";
}

}  // namespace
