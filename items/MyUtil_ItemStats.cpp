/*
 * Finds inventory items by id and works out their numbers: the effective main stat and the overall
 * score. The lookup walks the user's live inventory through UserMgr, while the two calculations
 * read only the item they are given plus the config and weight tables. Missing data lowers the
 * result and doesn't stop the call.
 */
#include "battle/UniquePointScore.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "items/ItemData.h"
#include "items/MyItemType.h"
#include "tables/Config_Db.h"
#include "tables/TableRegistry.h"
#include "tables/UniquePoint_Db.h"

namespace qv {

// Returns the shared item of the first matching entry and not a copy, so writing through the
// pointer changes the user's record. An unknown id gives null without a log line.
std::shared_ptr<ItemData> MyUtil::GetItemDataWithUniqueID(int UniqueID) {
  if (!UserMgr::Singleton) {
    engine::Log::Error("MyUtil.GetItemDataWithUniqueID: no record owner");
    return nullptr;
  }
  for (const std::shared_ptr<InventoryData>& entry : UserMgr::Singleton->_QVUserData._Inventory)
    if (entry && entry->_UniqueId == UniqueID) return entry->_ItemData;
  return nullptr;
}

int MyUtil::GetItemPassiveValue(std::string_view PassiveName, const ItemData& itemdata) {
  int stat = 0;
  if (PassiveName == "ATK") {
    stat = itemdata._PassiveData._ATK;
  } else if (PassiveName == "DEF") {
    stat = itemdata._PassiveData._DEF;
  } else if (PassiveName == "IncMaxHP") {
    stat = itemdata._PassiveData._IncMaxHP;
  } else {
    return 0;
  }
  // With at least one buff point the stat counts in full. Otherwise it is scaled by the config
  // factor: 100 at 0.5 gives 50, and a missing config row gives 0.
  if (itemdata._BuffPoint >= 1) return stat;
  const Config_DbRow* config = GetConfigDB();
  const float factor = config ? config->_NoBuff_EquipmentValue : 0.0f;
  const int reduced = SimpleScript::ConvertInt(static_cast<float>(stat) * factor);
  // Zero must leave before the next check, or a stat of 0 would drop to -1. A stat of 10 at factor
  // 1 becomes 9, and the subtraction is done in 64 bits so the lowest int can't overflow.
  if (reduced == 0) return 0;
  // A used-up item always loses something, even where the rounding would give it all back.
  if (reduced == stat) return static_cast<int>(static_cast<long long>(stat) - 1);
  return reduced;
}

float MyUtil::GetUniquePointWithItemData(const ItemData* itemdata) {
  if (!itemdata) return 0;
  float score = GetUniquePointWithPassive(itemdata->_PassiveData);
  if (IsEquipment(itemdata->_ItemType)) {
    if (const UniquePoint_DbRow* w = TableRegistry::_UniquePoint_DB->GetRow("UniquePoint_01")) {
      // An enchant point earns a tenth of its stat's weight: 15 points at weight 2 add 3. Without
      // the weight row only this part is skipped and the slots still count.
      score += static_cast<float>(itemdata->_EnchantATK) * w->_ATK / 10.0f +
               static_cast<float>(itemdata->_EnchantDEF) * w->_DEF / 10.0f +
               static_cast<float>(itemdata->_EnchantMaxHP) * w->_IncMaxHP / 10.0f;
    }
    for (const AdditivePassive& slot : itemdata->_AdditivePassive)
      score += GetUniquePointWithPassive(slot._Passive);
  }
  // Rounded once at the end, so fractions from the separate slots add up before being cut to one
  // decimal.
  return SimpleScript::RoundToTenth(score);
}

}  // namespace qv
