/*
 * Creates items from their table rows, issues unique ids, counts and limits what the inventory may
 * hold and draws the smith's recipes. New items go through BuildItem, which sets the level, stats
 * and empty passive slots; equipment then has its main stat rolled. The room calculation combines
 * free entries, the amount already held and a stack limit taken from the config and, for one item,
 * the smith's level. Nothing here puts an item into the inventory; callers do that with the
 * results.
 */
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "combat/AdditivePassive.h"
#include "combat/Passive.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "items/ItemData.h"
#include "items/MakeItemData.h"
#include "items/MyItemType.h"
#include "tables/BlackSmith_Db.h"
#include "tables/Config_Db.h"
#include "tables/ContentKeys.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

// This item's stack limit also depends on the smith's level, see GetInventoryStackLimit.
constexpr std::string_view kBPStoneCode = "Item_000020";

// Gives null without logging, so each caller decides what a missing record means.
QVUserData* Record() { return UserMgr::Singleton ? &UserMgr::Singleton->_QVUserData : nullptr; }

// The bare item of a row: kind, code, level, table score and table stats.
std::shared_ptr<ItemData> BuildItem(std::string_view itemCode, const Item_DbRow& row) {
  auto item = std::make_shared<ItemData>();
  item->_ItemCode = std::string(itemCode);
  item->_ItemType = MyUtil::GetItemTypeWithItemCode(itemCode);
  int level = row._Level;
  // The config caps the table level; without a config row the table level is used as it is.
  if (const Config_DbRow* config = MyUtil::GetConfigDB()) level = std::min(level, config->_MaxItemLevel);
  item->_Level = level;
  item->_UniquePoint = row._UniquePoint;
  item->_PassiveData = MyUtil::GetItemPassiveInDB(itemCode);
  if (IsEquipment(item->_ItemType)) {
    // Dereferencing is valid here because GetEquipmentRandomPassive gives no value only for kinds
    // that are not equipment, and the kind was just checked.
    item->_PassiveData = *MyUtil::GetEquipmentRandomPassive(itemCode, engine::Random::Range(0.1f, 1.0f));
    const int slots = MyUtil::GetAdditivePassiveSlotCount(level);
    item->_AdditivePassive.assign(static_cast<std::size_t>(slots), AdditivePassive{});
  }
  return item;
}

}  // namespace

// Levels up to 2 have no slot, level 3 has one, and level 4 and above have two.
int MyUtil::GetAdditivePassiveSlotCount(int itemLevel) { return std::clamp(itemLevel - 2, 0, 2); }

Passive MyUtil::GetItemPassiveInDB(std::string_view itemCode) {
  const Item_DbRow* row = TableRegistry::_Item_DB->GetRow(itemCode);
  if (!row) return Passive{};
  // The arguments are matched by position, so their order must follow the Passive constructor; a
  // swap between columns of compatible types would still compile.
  return Passive(row->_ATK, row->_DEF, row->_MaxHP, row->_IncMaxHP, row->_ATKSpeed, row->_CRI, row->_IncATK,
                 row->_IncDEF, row->_MoveSpeed, row->_IncMoveSpeed, row->_IncCRIDamage, row->_IncCoin,
                 row->_BossAddDamage, row->_DecBulletDamage, row->_DoubleDamage, row->_Penetration,
                 row->_Miss, row->_IncSkillLv);
}

// Scales only the main stat of the kind: attack, defence or, for accessories, the maximum HP
// bonus. The other stats stay as in the table. A range of -1 or less converts the stat range
// without a given point, otherwise range is passed on as the point.
std::optional<Passive> MyUtil::GetEquipmentRandomPassive(std::string_view itemCode, float range) {
  MyItemType type = GetItemTypeWithItemCode(itemCode);
  if (!IsEquipment(type)) return std::nullopt;
  const Item_DbRow* row = TableRegistry::_Item_DB->GetRow(itemCode);
  float percent = 0;
  if (row) {
    percent = range <= -1 ? SimpleScript::RangeConvertToValue(row->_StatRange)
                          : SimpleScript::RangeConvertToValue(row->_StatRange, range);
  }
  Passive passive = GetItemPassiveInDB(itemCode);
  // The converted value is a percentage: 80 with a table attack of 50 gives 40.
  const float factor = percent * 0.01f;
  switch (type) {
    case MyItemType::Weapon:
      passive._ATK = SimpleScript::ConvertInt(factor * static_cast<float>(passive._ATK));
      break;
    case MyItemType::Shield:
      passive._DEF = SimpleScript::ConvertInt(factor * static_cast<float>(passive._DEF));
      break;
    default:
      passive._IncMaxHP = SimpleScript::ConvertInt(factor * static_cast<float>(passive._IncMaxHP));
      break;
  }
  // Checked after scaling and for all equipment, so a defence of 1 never leaves this method.
  if (passive._DEF == 1) passive._DEF = 2;
  return passive;
}

std::shared_ptr<ItemData> MyUtil::MakeNewItemData(std::string_view itemCode) {
  const Item_DbRow* row = TableRegistry::_Item_DB->GetRow(itemCode);
  if (!row) {
    engine::Log::Error(std::string(itemCode) + " : 가 없습니다.");
    return nullptr;
  }
  return BuildItem(itemCode, *row);
}

std::shared_ptr<ItemData> MyUtil::MakeNewItemData(std::string_view itemCode, float range) {
  const Item_DbRow* row = TableRegistry::_Item_DB->GetRow(itemCode);
  if (!row) {
    engine::Log::Error(std::string(itemCode) + " : 가 없습니다.");
    return nullptr;
  }
  std::shared_ptr<ItemData> item = BuildItem(itemCode, *row);
  // Replaces the stats BuildItem rolled at a random point with those for the caller's point.
  item->_PassiveData = GetEquipmentRandomPassive(itemCode, range).value_or(Passive{});
  return item;
}

// Draws until the id is not in the inventory; 0 and negative numbers are never given. An id counts
// as taken only once its entry is in the inventory, so it should be stored before another is
// requested.
int MyUtil::MakeUniqueItemId() {
  const QVUserData* record = Record();
  while (true) {
    int id = engine::Random::RangeInclusive(1, 2147483646);
    bool used = false;
    if (record) {
      for (const auto& entry : record->_Inventory) {
        if (entry->_UniqueId == id) {
          used = true;
          break;
        }
      }
    }
    if (!used) return id;
  }
}

void MyUtil::AddItemCodeInBook(std::string_view itemCode) {
  QVUserData* record = Record();
  if (!record) return;
  std::vector<std::string>& book = record->_EquipmentBookList;
  // Each code is entered once, and the book keeps the order in which codes were first added.
  if (std::find(book.begin(), book.end(), itemCode) == book.end()) book.emplace_back(itemCode);
}

// Returns the item's own limit, or -1 when it has none. The first entry containing the code
// decides, and its number is read from the parentheses: Item_000020(50) gives 50.
int MyUtil::GetMaxItemCountInventory(std::string_view itemCode) {
  const Config_DbRow* config = GetConfigDB();
  if (!config) return -1;
  for (const std::string& entry : config->_MaxItemCount_Inventory) {
    if (entry.find(itemCode) == std::string::npos) continue;
    std::string limit;
    std::size_t open = entry.find('(');
    if (open != std::string::npos) {
      for (char c : entry.substr(open + 1)) {
        if (c != ')') limit += c;
      }
    }
    int value = 0;
    auto [end, error] = std::from_chars(limit.data(), limit.data() + limit.size(), value);
    // The whole text must be a number; a malformed entry ends the search with -1 instead of trying
    // later entries.
    if (limit.empty() || error != std::errc() || end != limit.data() + limit.size()) {
      engine::Log::Error("_MaxItemCount_Inventory entry \"" + entry + "\" has no number in parentheses");
      return -1;
    }
    return value;
  }
  return -1;
}

int MyUtil::GetItemCountFromInventory(std::string_view itemCode) {
  const QVUserData* record = Record();
  if (!record) return 0;
  // The sum is kept in a wider type so that several large stacks cannot overflow before the clamp.
  long long sum = 0;
  for (const auto& entry : record->_Inventory) {
    if (entry->_ItemData->_ItemCode == itemCode) sum += entry->_Count;
  }
  return static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
}

int MyUtil::GetInventoryStackLimit(std::string_view itemCode) {
  const Config_DbRow* config = GetConfigDB();
  std::int64_t limit = config ? config->_MaxItemMergeCount : std::numeric_limits<std::int32_t>::max();
  const int own = GetMaxItemCountInventory(itemCode);
  // An item's own limit replaces the general one, even when it is higher. With a general limit of
  // 999, an own limit of 50 and a smith maximum of 30, the item under kBPStoneCode ends at 30 and
  // another item at 50.
  if (own != -1) limit = own;
  if (itemCode == kBPStoneCode) limit = std::min<std::int64_t>(limit, MaxBPCount());
  return static_cast<int>(std::clamp<std::int64_t>(limit, 0, std::numeric_limits<std::int32_t>::max()));
}

int MyUtil::GetInventoryRoom(std::string_view itemCode) {
  const QVUserData* record = Record();
  if (!record || !TableRegistry::_Item_DB->GetRow(itemCode)) return 0;
  const int freeEntries = std::max(GetInventoryEmptySlot(), 0);
  // Equipment does not stack, so each piece needs a free entry.
  if (IsEquipment(GetItemTypeWithItemCode(itemCode))) return freeEntries;
  for (const auto& entry : record->_Inventory) {
    if (entry->_ItemData->_ItemCode != itemCode) continue;
    // The first entry with the code decides: a limit of 50 with 45 held leaves room for 5, and a
    // stack already over the limit leaves 0.
    return std::max(GetInventoryStackLimit(itemCode) - entry->_Count, 0);
  }
  // A code not held yet needs just one free entry; the largest int then stands for its room.
  return freeEntries > 0 ? std::numeric_limits<std::int32_t>::max() : 0;
}

int MyUtil::MaxBPCount() {
  const QVUserData* record = Record();
  // Without a record the smith counts as level 1.
  return MaxBPCount(record ? record->_MyBlackSmith._Level : 1);
}

int MyUtil::GetBlackSmithStamina() {
  const QVUserData* record = Record();
  return GetBlackSmithStamina(record ? record->_MyBlackSmith._Level : 1);
}

MakeItemData MyUtil::GetNewMakeItemDataForBlackSmith() {
  const QVUserData* record = Record();
  const std::string key = ContentKeys::BlackSmith(record ? record->_MyBlackSmith._Level : 0);
  MakeItemData recipe;
  const BlackSmith_DbRow* row = TableRegistry::_BlackSmith_DB->GetRow(key);
  if (!row) {
    engine::Log::Error("GetNewMakeItemDataForBlackSmith: no smith row " + key + "; no recipe drawn");
    // The caller receives an untouched default recipe, with no cost or result set by this method.
    return recipe;
  }
  recipe._MaxBP = SimpleScript::RangeConvertToInt(row->_BP_Cost);
  // Integer division drops the last digit, so costs are multiples of ten: 1237 becomes 1230.
  recipe._Cost = SimpleScript::RangeConvertToInt(row->_Cost) / 10 * 10;
  // The same key names the smith row and the draw pool, so both must exist for a level. An empty
  // draw keeps the costs but leaves the result code unset.
  const std::vector<std::string> drawn = RunMyGacha(key, 1);
  if (!drawn.empty()) recipe._ResultItemCode = drawn[0];
  return recipe;
}

}  // namespace qv
