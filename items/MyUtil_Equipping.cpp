/*
 * Moves items between the player's inventory and the characters, dismantles equipment and orders
 * the inventory and its list slots. Equipment stays in the inventory while worn and a character
 * refers to it by unique id; skills and potions are instead taken out one unit at a time and kept
 * as item codes. The methods work on the one record held by UserMgr, and they check their input
 * before changing it. Equipping and unequipping end by refreshing the character stats, which
 * depend on the worn list.
 */
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "items/EquipItemData.h"
#include "items/InventoryData.h"
#include "items/ItemData.h"
#include "items/ItemIcon.h"
#include "items/MyItemType.h"
#include "meta/MyAchievementData.h"
#include "shops/CharData.h"
#include "tables/Config_Db.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

QVUserData* Record(const char* caller) {
  if (!UserMgr::Singleton) {
    engine::Log::Error(std::string("MyUtil.") + caller + ": no record owner");
    return nullptr;
  }
  return &UserMgr::Singleton->_QVUserData;
}

// Returns a pointer into the record's character list, valid while that character stays in it; a
// bad index or an empty entry is logged and gives null.
CharData* CharAtIndex(QVUserData& record, int index, const char* caller) {
  if (index < 0 || static_cast<std::size_t>(index) >= record._CharList.size() ||
      !record._CharList[static_cast<std::size_t>(index)]) {
    engine::Log::Error(std::string("MyUtil.") + caller + ": no character at index " + std::to_string(index));
    return nullptr;
  }
  return record._CharList[static_cast<std::size_t>(index)].get();
}

// A whole decimal number; anything else (empty, signs, overflow, trailing text) reads as 0.
std::int64_t ReadNumber(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

// The inventory order's key: potions and skills first, then weapons, shields, and the rest by
// their number; equipment also by level.
std::int64_t SortKey(const ItemData& item) {
  // The number is the text after the first underscore, so Item_000020 reads as 20; a code without
  // an underscore reads as 0.
  const std::size_t bar = item._ItemCode.find('_');
  const std::string_view digits =
      bar == std::string::npos ? std::string_view() : std::string_view(item._ItemCode).substr(bar + 1);
  const std::int64_t d = ReadNumber(digits);
  // The level is appended as digits, not added: number 000123 at level 4 becomes 1234. As a weapon
  // that gives -88766, as a shield -78766. The groups stay apart only while these numbers are
  // below 10000, because the offsets are 10000 apart.
  const auto withLevel = [&] { return ReadNumber(std::string(digits) + std::to_string(item._Level)); };
  switch (item._ItemType) {
    case MyItemType::HpPotion:
    case MyItemType::Skill: return d - 100000;
    case MyItemType::Weapon: return withLevel() - 90000;
    case MyItemType::Shield: return withLevel() - 80000;
    // Accessories also end up here, so their key is the plain number without the level.
    default: return d;
  }
}

// One unit into a character's skill or potion list, when it has room and the inventory a unit.
bool PutIntoSlot(int CharIndex, std::string_view ItemCode, bool skill) {
  const char* caller = skill ? "EquipSkill" : "EquipHpPotion";
  QVUserData* record = Record(caller);
  if (!record) return false;
  CharData* character = CharAtIndex(*record, CharIndex, caller);
  if (!character) return false;
  std::vector<std::string>& slots = skill ? character->_Equip_Skill : character->_Equip_Potion;
  // Room stays 0 when the config row is missing, so no potion can be placed then.
  std::int64_t room = 0;
  if (skill) {
    room = character->_SkillSlot;
  } else if (const Config_DbRow* config = MyUtil::GetConfigDB()) {
    room = config->_MaxEquipHpPotionCount;
  }
  // A full list is an ordinary refusal and is not logged; AutoFill relies on it to know when to
  // stop.
  if (static_cast<std::int64_t>(slots.size()) >= room) return false;
  if (MyUtil::GetItemCountFromInventory(ItemCode) < 1) {
    engine::Log::Error(std::string("MyUtil.") + caller + ": the inventory holds no " + std::string(ItemCode));
    return false;
  }
  // The code is copied into the slot before the unit is removed, because ItemCode may view text
  // owned by the entry that the removal empties.
  slots.emplace_back(ItemCode);
  UserMgr::Singleton->RemoveItem(ItemCode);
  return true;
}

// Adds units to the slots still free and leaves those already filled alone.
void AutoFill(int CharIndex, MyItemType kind) {
  QVUserData* record = Record(kind == MyItemType::Skill ? "AutoEquipSkill" : "AutoEquipPotion");
  if (!record) return;
  // The sort puts higher numbers later within a kind, so the backward walk below offers the
  // highest-numbered skills or potions first.
  MyUtil::InventorySort();
  // Taken first, so an entry that empties (and leaves the list) cannot shift the walk.
  struct Stack {
    std::string code;
    std::int32_t count;
  };
  std::vector<Stack> stacks;
  for (auto entry = record->_Inventory.rbegin(); entry != record->_Inventory.rend(); ++entry)
    if ((*entry)->_ItemData->_ItemType == kind)
      stacks.push_back({(*entry)->_ItemData->_ItemCode, (*entry)->_Count});
  // The first refusal ends the whole fill. With room for 3 and stacks of 2 and 5, both units of
  // the first stack and one of the second go in, and the next attempt returns.
  for (const Stack& stack : stacks)
    for (std::int32_t n = 0; n < stack.count; ++n)
      if (!PutIntoSlot(CharIndex, stack.code, kind == MyItemType::Skill)) return;
}

// Removes the code from the character's list and leaves the inventory as it is. Later slots move
// down by one, so a caller removing several should start from the highest index.
void DropSlot(int CharIndex, int Index, bool skill) {
  const char* caller = skill ? "UnEquipSkill" : "UnEquipHpPotion";
  QVUserData* record = Record(caller);
  if (!record) return;
  CharData* character = CharAtIndex(*record, CharIndex, caller);
  if (!character) return;
  std::vector<std::string>& slots = skill ? character->_Equip_Skill : character->_Equip_Potion;
  if (Index < 0 || static_cast<std::size_t>(Index) >= slots.size()) {
    engine::Log::Error(std::string("MyUtil.") + caller + ": no slot " + std::to_string(Index));
    return;
  }
  slots.erase(slots.begin() + Index);
}

}  // namespace

int MyUtil::GetInventoryEmptySlot() {
  const QVUserData* record = Record("GetInventoryEmptySlot");
  if (!record) return 0;
  // The result is negative when the record holds more entries than slots: 30 slots with 32 entries
  // give -2. Callers that need a usable amount must raise it to 0 themselves.
  const std::int64_t free = static_cast<std::int64_t>(record->_CurrentInventorySlotCount) -
                            static_cast<std::int64_t>(record->_Inventory.size());
  return static_cast<int>(std::clamp<std::int64_t>(free, INT32_MIN, INT32_MAX));
}

// Returns the record's own shared entry, not a copy, so changes made through it change the
// inventory.
std::shared_ptr<InventoryData> MyUtil::GetInventoryDataWithUniqueID(int UniqueID) {
  const QVUserData* record = Record("GetInventoryDataWithUniqueID");
  if (!record) return nullptr;
  for (const std::shared_ptr<InventoryData>& entry : record->_Inventory)
    if (entry->_UniqueId == UniqueID) return entry;
  return nullptr;
}

void MyUtil::EquipItem(int UniqueID) {
  QVUserData* record = Record("EquipItem");
  if (!record) return;
  const std::shared_ptr<ItemData> item = GetItemDataWithUniqueID(UniqueID);
  if (!item) {
    engine::Log::Error("MyUtil.EquipItem: no inventory entry " + std::to_string(UniqueID));
    return;
  }
  if (!IsEquipment(item->_ItemType)) {
    engine::Log::Error("MyUtil.EquipItem: " + item->_ItemCode + " is not equipment");
    return;
  }
  const std::shared_ptr<CharData> current = GetCurrentCharData();
  if (!current) return;
  // Frees the item from whoever wears it and clears the current character's item of the same kind.
  // This keeps an item on one character at most and one item per kind on the current one. If A
  // wears weapon 7, the current character wears weapon 9 and 7 is equipped, both references go and
  // 7 is added to the current character.
  for (const std::shared_ptr<CharData>& character : record->_CharList)
    std::erase_if(character->_Equip_Item, [&](const std::shared_ptr<EquipItemData>& equip) {
      return equip->_UniqueId == UniqueID || (character == current && equip->_ItemType == item->_ItemType);
    });
  auto equip = std::make_shared<EquipItemData>();
  equip->_ItemType = item->_ItemType;
  equip->_UniqueId = UniqueID;
  current->_Equip_Item.push_back(std::move(equip));
  // Runs after the worn list is complete, so the stats include the new item and no longer the
  // replaced one.
  ReloadCharStat();
}

// Searches every character, not just the current one, and returns whether a reference was removed.
// The item itself stays in the inventory, and the stats are refreshed even if nothing was found.
bool MyUtil::UnEquipItem(int UniqueID) {
  QVUserData* record = Record("UnEquipItem");
  if (!record) return false;
  bool removed = false;
  for (const std::shared_ptr<CharData>& character : record->_CharList) {
    auto& worn = character->_Equip_Item;
    auto found = std::find_if(worn.begin(), worn.end(),
                              [UniqueID](const auto& equip) { return equip->_UniqueId == UniqueID; });
    if (found == worn.end()) continue;
    worn.erase(found);
    removed = true;
  }
  ReloadCharStat();
  return removed;
}

bool MyUtil::CheckEquipItem(int UniqueID) {
  const QVUserData* record = Record("CheckEquipItem");
  if (!record) return false;
  for (const std::shared_ptr<CharData>& character : record->_CharList)
    for (const std::shared_ptr<EquipItemData>& equip : character->_Equip_Item)
      if (equip->_UniqueId == UniqueID) return true;
  return false;
}

bool MyUtil::EquipSkill(int CharIndex, std::string_view ItemCode) {
  return PutIntoSlot(CharIndex, ItemCode, true);
}

bool MyUtil::EquipHpPotion(int CharIndex, std::string_view ItemCode) {
  return PutIntoSlot(CharIndex, ItemCode, false);
}

void MyUtil::AutoEquipSkill(int CharIndex) { AutoFill(CharIndex, MyItemType::Skill); }

void MyUtil::AutoEquipPotion(int CharIndex) { AutoFill(CharIndex, MyItemType::HpPotion); }

void MyUtil::UnEquipSkill(int CharIndex, int Index) { DropSlot(CharIndex, Index, true); }

void MyUtil::UnEquipHpPotion(int CharIndex, int Index) { DropSlot(CharIndex, Index, false); }

// Turns an item into pieces and returns how many its level yields. The checks come before the
// removal, so a failed one leaves the item in place. A return of 0 is not proof of failure, since
// a level may be configured to yield 0 pieces.
int MyUtil::DestroyItem(int UniqueID) {
  if (!Record("DestroyItem")) return 0;
  const std::shared_ptr<ItemData> item = GetItemDataWithUniqueID(UniqueID);
  if (!item) {
    engine::Log::Error("MyUtil.DestroyItem: no inventory entry " + std::to_string(UniqueID));
    return 0;
  }
  const Item_DbRow* row = TableRegistry::_Item_DB->GetRow(item->_ItemCode);
  const Config_DbRow* config = GetConfigDB();
  if (!row || !config) return 0;
  const std::vector<int>& pieces = config->_Destroy_Get_Piece;
  // Levels count from 1 and the list from 0, so with three entries levels 1 to 3 are valid and
  // level 3 reads the last one.
  if (item->_Level < 1 || static_cast<std::size_t>(item->_Level) > pieces.size()) {
    engine::Log::Error("MyUtil.DestroyItem: " + item->_ItemCode + " at level " +
                       std::to_string(item->_Level) + " has no _Destroy_Get_Piece entry; nothing dismantled");
    return 0;
  }
  if (row->_DestroyGetItem.empty()) {
    engine::Log::Error("MyUtil.DestroyItem: " + item->_ItemCode + " gives no pieces; nothing dismantled");
    return 0;
  }
  const int count = pieces[static_cast<std::size_t>(item->_Level - 1)];
  // The item is removed before the pieces are added, so the entry it occupied is already free for
  // them.
  UserMgr::Singleton->RemoveItem(UniqueID);
  if (count > 0) UserMgr::Singleton->AddItemToInventory(row->_DestroyGetItem, count);
  // A dismantled item counts towards the achievement even when it yields no pieces.
  AddAchievementValue("Achievement_08");
  return count;
}

void MyUtil::OverwriteInventoryItem(int TargetUniqueID, std::shared_ptr<ItemData> itemdata) {
  if (!itemdata) {
    engine::Log::Error("MyUtil.OverwriteInventoryItem: no item");
    return;
  }
  const std::shared_ptr<InventoryData> entry = GetInventoryDataWithUniqueID(TargetUniqueID);
  if (!entry) {
    engine::Log::Error("MyUtil.OverwriteInventoryItem: no inventory entry " + std::to_string(TargetUniqueID));
    return;
  }
  // Only the item data is exchanged. The entry keeps its unique id and count, so characters
  // wearing it still refer to it.
  entry->_ItemData = std::move(itemdata);
}

void MyUtil::InventorySort() {
  QVUserData* record = Record("InventorySort");
  if (!record) return;
  auto& inventory = record->_Inventory;
  struct Keyed {
    std::int64_t key;
    float score;
    std::shared_ptr<InventoryData> entry;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(inventory.size());
  // Braced members are initialised from left to right, so the key and score are read before the
  // entry is moved out. From here until the final loop the inventory holds null pointers and must
  // not be read.
  for (std::shared_ptr<InventoryData>& entry : inventory)
    keyed.push_back(
        {SortKey(*entry->_ItemData), GetUniquePointWithItemData(entry->_ItemData.get()), std::move(entry)});
  // Equal keys put the higher score first; entries equal in both keep their previous order.
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.key != b.key) return a.key < b.key;
    return a.score > b.score;
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) inventory[i] = std::move(keyed[i].entry);
}

// Returns the children in the order they should have but does not move them. Slots with an item
// come first, by falling score.
std::vector<engine::Transform*> MyUtil::ItemSlotListUniquePointSort(const engine::Transform& list) {
  struct Slot {
    engine::Transform* child;
    const ItemData* item;
    float score;
  };
  std::vector<Slot> slots;
  for (engine::Transform* child : list.Children()) {
    // A switched-off slot, or one without an icon, keeps a null item and sorts to the end like an
    // empty one.
    const ItemData* item = nullptr;
    if (child->GetGameObject().ActiveSelf())
      if (const ItemIcon* icon = child->GetGameObject().GetComponentInChildren<ItemIcon>(true))
        item = icon->_ItemData.get();
    slots.push_back({child, item, item ? GetUniquePointWithItemData(item) : 0.0f});
  }
  std::stable_sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) {
    // Slots without an item compare as equal to each other, so the stable sort keeps their order.
    if (!a.item || !b.item) return a.item && !b.item;
    if (a.score != b.score) return a.score > b.score;
    // Equal computed scores fall back on the item's stored point value.
    return a.item->_UniquePoint > b.item->_UniquePoint;
  });
  std::vector<engine::Transform*> sorted;
  sorted.reserve(slots.size());
  for (const Slot& slot : slots) sorted.push_back(slot.child);
  return sorted;
}

}  // namespace qv
