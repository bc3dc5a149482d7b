/*
 * Computes enchant steps for equipment and the table keys for enchanting and evolving. Each step
 * looks up a rate by item level and current enchant count, applies it to the base stat plus the
 * bonus so far, then raises the count. Because steps build on each other, a given count is reached
 * by replaying them from zero. The public methods work on a clone and leave the item passed in
 * unchanged.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "engine/log/Log.h"
#include "items/ItemData.h"
#include "items/MyItemType.h"
#include "tables/ContentKeys.h"
#include "tables/Enchant_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

// Bonuses are held within 32 bits even for an absurd restored count.
std::int32_t Added(std::int32_t bonus, int step) {
  // Adding in 64 bits keeps the sum from overflowing before it is clamped.
  const std::int64_t sum = static_cast<std::int64_t>(bonus) + step;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

void OneStep(ItemData& item) {
  // The key is built before the count goes up, so an item at count 0 uses the row for count 0.
  const std::string key = MyUtil::GetEnchantDBCode(item);
  const int count = item._EnchantCount;
  switch (item._ItemType) {
    case MyItemType::Weapon:
      item._EnchantATK = Added(item._EnchantATK,
                               MyUtil::GetEnchantValue(key, item._PassiveData._ATK, item._EnchantATK, count));
      break;
    case MyItemType::Shield:
      item._EnchantDEF = Added(item._EnchantDEF,
                               MyUtil::GetEnchantValue(key, item._PassiveData._DEF, item._EnchantDEF, count));
      break;
    case MyItemType::Accessori:
      item._EnchantMaxHP = Added(item._EnchantMaxHP, MyUtil::GetEnchantValue(key, item._PassiveData._IncMaxHP,
                                                                             item._EnchantMaxHP, count));
      break;
    // Other kinds gain no bonus, but their count still rises below.
    default: break;
  }
  item._EnchantCount = Added(item._EnchantCount, 1);
}

}  // namespace

std::string MyUtil::GetEnchantDBCode(const ItemData& itemdata) {
  return ContentKeys::Enchant(itemdata._Level, itemdata._EnchantCount);
}

int MyUtil::GetEnchantValue(std::string_view EnchantDBCode, int OriginValue, int EnchantValue, int) {
  const Enchant_DbRow* row = TableRegistry::_Enchant_DB->FindRow(EnchantDBCode);
  if (row == nullptr) {
    engine::Log::Warning("GetEnchantValue: no enchant step " + std::string(EnchantDBCode) +
                         "; it adds nothing");
    // The caller still raises the count, so a missing row gives a step without a bonus.
    return 0;
  }
  // With a rate of 0.1, a base of 100 gains 10 on the first step and 11 on the next, since (100 +
  // 10) * 0.1 is 11. A base of 5 gives 0.5, which is raised to 1, so a step with a row adds at
  // least one point.
  const float x = (static_cast<float>(OriginValue) + static_cast<float>(EnchantValue)) * row->_Enchant_Value;
  return SimpleScript::ConvertInt(std::max(SimpleScript::RoundToTenth(x), 1.0f));
}

std::shared_ptr<ItemData> MyUtil::GetEnchantItemDataWithItemData(const ItemData& itemdata) {
  std::shared_ptr<ItemData> copy = itemdata.Clone();
  OneStep(*copy);
  return copy;
}

std::shared_ptr<ItemData> MyUtil::OverwriteEquipmentEnchant(const ItemData& itemdata, int EnchantCount) {
  std::shared_ptr<ItemData> copy = itemdata.Clone();
  // The old bonuses must go before the replay, or the steps would compound on top of them. A count
  // of 0 or less returns the item without enchantment.
  copy->_EnchantCount = 0;
  copy->_EnchantATK = 0;
  copy->_EnchantDEF = 0;
  copy->_EnchantMaxHP = 0;
  for (int i = 0; i < EnchantCount; ++i) OneStep(*copy);
  return copy;
}

std::string MyUtil::GetEvolutionCode(const ItemData& itemdata) {
  // Any kind other than weapon or shield uses the accessory key.
  std::string_view kind = "Accessori";
  if (itemdata._ItemType == MyItemType::Weapon) kind = "Weapon";
  else if (itemdata._ItemType == MyItemType::Shield) kind = "Shield";
  return ContentKeys::Evolution(kind, itemdata._Level);
}

}  // namespace qv
