/*
 * Changes the live player record's inventory and mailbox. The add methods all end in
 * AddToInventory, which either raises the first entry of the same code or appends a new entry with
 * a fresh unique id. Both RemoveItem overloads work the other way: they take worn pieces off the
 * characters first and then let LowerEntry shrink or erase the entry. Worn gear and inventory
 * entries are tied together only by that unique id, so the two lists have to be changed together.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "core/MyUtil.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "items/InventoryData.h"
#include "items/ItemData.h"
#include "items/MyItemType.h"
#include "meta/MessageData.h"
#include "shops/CharData.h"
#include "tables/Config_Db.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

// Without a config row the limit is the largest 32-bit count, so merging goes on, bounded only by
// the type of _Count.
int MergeLimit() {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  return config ? config->_MaxItemMergeCount : std::numeric_limits<std::int32_t>::max();
}

// Matches by unique id rather than item code, so a twin of the same code keeps its place. An id
// nobody wears changes nothing.
void TakeOffEverywhere(QVUserData& record, std::int32_t uniqueId) {
  for (const auto& character : record._CharList) {
    std::erase_if(character->_Equip_Item,
                  [uniqueId](const auto& equip) { return equip->_UniqueId == uniqueId; });
  }
}

// Lowers the entry at `at` by count and drops it when it falls below 1.
void LowerEntry(QVUserData& record, std::size_t at, std::int32_t count) {
  InventoryData& entry = *record._Inventory[at];
  // The subtraction runs in 64 bits and is held at the 32-bit minimum before narrowing, so a large
  // count cannot wrap round to a positive stack. An entry of 3 lowered by 5 becomes -2 and is
  // erased below.
  entry._Count = static_cast<std::int32_t>(std::max<std::int64_t>(
      static_cast<std::int64_t>(entry._Count) - count, std::numeric_limits<std::int32_t>::min()));
  // Erasing ends the life of the entry reference and shifts every later index down by one, so
  // callers must not go on using positions they took before the call.
  if (entry._Count < 1) record._Inventory.erase(record._Inventory.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

std::shared_ptr<ItemData> UserMgr::AddItemToInventory(std::string_view ItemCode, std::int32_t Count) {
  if (!TableRegistry::_Item_DB->GetRow(ItemCode)) {
    engine::Log::Error("존재하지 않는 아이템입니다.");
    return nullptr;
  }
  return AddItemToInventory(MyUtil::MakeNewItemData(ItemCode), Count);
}

std::shared_ptr<ItemData> UserMgr::AddItemToInventory(std::shared_ptr<ItemData> item, std::int32_t Count) {
  return AddToInventory(std::move(item), Count, true, nullptr);
}

std::int32_t UserMgr::GetUniqueIDAddItemToInventory(std::shared_ptr<ItemData> item, std::int32_t Count) {
  std::int32_t uniqueId = -1;
  // The id is written only when something was accepted, and the result of the add decides between
  // it and -1.
  if (!AddToInventory(std::move(item), Count, false, &uniqueId)) return -1;
  return uniqueId;
}

std::shared_ptr<ItemData> UserMgr::AddToInventory(std::shared_ptr<ItemData> item, std::int32_t Count,
                                                  bool ownLimits, std::int32_t* uniqueId) {
  if (!item) {
    engine::Log::Error("UserMgr.AddItemToInventory: no item to add");
    return nullptr;
  }
  // This reference points into the item, which therefore has to stay alive to the end. The entries
  // below copy the pointer instead of moving it, so both the code and the returned item stay
  // valid.
  const std::string& code = item->_ItemCode;
  if (Count == 0) {
    engine::Log::Error("[ItemCode : " + code + "] 아이템 0개를 추가할수 없습니다.");
    return nullptr;
  }
  if (Count < 0) {
    // A negative count would lower a stack through the add path and leave entries at 0 or less.
    engine::Log::Error("[ItemCode : " + code + "] 아이템 " + std::to_string(Count) +
                       "개를 추가할수 없습니다.");
    return nullptr;
  }
  QVUserData& record = LiveRecord();
  auto& inventory = record._Inventory;
  // A full inventory blocks new entries only. It is tested separately in each branch, because
  // raising an existing stack needs no slot.
  const bool full = static_cast<std::int64_t>(inventory.size()) >= record._CurrentInventorySlotCount;

  // Equipment never merges: every piece gets an entry and unique id of its own. A Count of 5 still
  // adds one piece, with a warning, and the caller gets the same non-null result as for 1.
  if (IsEquipment(MyUtil::GetItemTypeWithItemCode(code))) {
    if (full) return nullptr;
    if (Count >= 2) engine::Log::Warning("[ItemCode : " + code + "]장비 류는 1개만 추가 가능합니다.");
    auto entry = std::make_shared<InventoryData>();
    entry->_ItemData = item;
    entry->_Count = 1;
    entry->_UniqueId = MyUtil::MakeUniqueItemId();
    inventory.push_back(entry);
    MyUtil::AddItemCodeInBook(code);
    if (uniqueId) *uniqueId = entry->_UniqueId;
    return item;
  }

  // Only the first entry of the code is considered. When it is full the rest is dropped with a
  // warning; no second stack is tried or opened.
  for (const auto& entry : inventory) {
    if (entry->_ItemData->_ItemCode != code) continue;
    const std::int64_t wanted = static_cast<std::int64_t>(entry->_Count) + Count;
    // With a limit of 99, a stack of 95 given 10 wants 105, ends at 99 and reports 6 not added. A
    // stack already at 120 wants 130, is cut to 99, then lifted back to 120 by the next step, and
    // reports 10 not added.
    const std::int64_t limit = ownLimits ? MyUtil::GetInventoryStackLimit(code) : MergeLimit();
    std::int64_t count = std::min(wanted, limit);
    // Adding never shrinks a stack that already holds more than its limit.
    count = std::max<std::int64_t>(count, entry->_Count);
    // This comes last so that the narrowing cast below always fits, whatever the limit was.
    count = std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max());
    if (count < wanted) {
      engine::Log::Warning("[ItemCode : " + code + "] stack is full at " + std::to_string(count) + "; " +
                           std::to_string(wanted - count) + " not added");
    }
    entry->_Count = static_cast<std::int32_t>(count);
    if (uniqueId) *uniqueId = entry->_UniqueId;
    // A merge returns the item data already in the stack, not the object passed in. A stack that
    // was full returns it too, so a non-null result does not prove that the whole Count went in.
    return entry->_ItemData;
  }

  if (full) return nullptr;
  auto entry = std::make_shared<InventoryData>();
  entry->_ItemData = item;
  entry->_Count = Count;
  entry->_UniqueId = MyUtil::MakeUniqueItemId();
  inventory.push_back(entry);
  if (uniqueId) *uniqueId = entry->_UniqueId;
  return item;
}

void UserMgr::RemoveItem(std::string_view ItemCode, std::int32_t Count) {
  if (Count < 1) {
    engine::Log::Error("[ItemCode : " + std::string(ItemCode) + "] cannot remove " + std::to_string(Count));
    return;
  }
  QVUserData& record = LiveRecord();
  auto& inventory = record._Inventory;
  auto found = std::find_if(inventory.begin(), inventory.end(), [ItemCode](const auto& entry) {
    return entry->_ItemData->_ItemCode == ItemCode;
  });
  // A code that is not held is no error and leaves no log line.
  if (found == inventory.end()) return;
  // LowerEntry works by position. Taking gear off touches only the characters' lists, so the index
  // still holds when it is used.
  const std::size_t at = static_cast<std::size_t>(found - inventory.begin());
  // Only the piece that goes comes off: other pieces of the same code stay worn.
  if ((*found)->_Count - static_cast<std::int64_t>(Count) < 1) TakeOffEverywhere(record, (*found)->_UniqueId);
  LowerEntry(record, at, Count);
}

void UserMgr::RemoveItem(std::int32_t UniqueID, std::int32_t Count) {
  if (Count < 1) {
    engine::Log::Error("[UniqueID : " + std::to_string(UniqueID) + "] cannot remove " +
                       std::to_string(Count));
    return;
  }
  QVUserData& record = LiveRecord();
  // Unlike removal by code, this takes the piece off even when the entry keeps a count above 0,
  // and also when no inventory entry has the id.
  TakeOffEverywhere(record, UniqueID);
  auto& inventory = record._Inventory;
  for (std::size_t i = 0; i < inventory.size(); ++i) {
    if (inventory[i]->_UniqueId != UniqueID) continue;
    LowerEntry(record, i, Count);
    // Stops at the first match, since LowerEntry may have just erased the element at i.
    return;
  }
}

std::shared_ptr<ItemData> UserMgr::AddItemToMessage(std::shared_ptr<ItemData> item, std::int32_t Count) {
  if (!item) {
    engine::Log::Error("UserMgr.AddItemToMessage: no item to mail");
    return nullptr;
  }
  auto message = std::make_shared<MessageData>();
  message->_Type = MessageDataType::Item;
  message->_ItemData = item;
  message->_Count = Count;
  LiveRecord()._MessageList.push_back(std::move(message));
  // Raised after the message is in the list, so a listener that counts the mail sees the new one.
  ReloadMessageCount.Raise();
  return item;
}

std::shared_ptr<ItemData> UserMgr::AddItemToMessage(std::string_view ItemCode, std::int32_t Count) {
  // MakeNewItemData logs a code without a row; nothing is mailed for it.
  std::shared_ptr<ItemData> item = MyUtil::MakeNewItemData(ItemCode);
  if (!item) return nullptr;
  return AddItemToMessage(std::move(item), Count);
}

}  // namespace qv
