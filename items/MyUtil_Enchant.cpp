#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "core/MyUtil.h"
#include "engine/log/Log.h"
#include "items/ItemData.h"
#include "items/MyItemType.h"
#include "tables/Enchant_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

std::string MyUtil::GetEnchantDBCode(const ItemData& itemdata) {
  char key[32];
  std::snprintf(key, sizeof key, "Enchant_Lv_%02d_%02d", itemdata._Level, itemdata._EnchantCount + 1);
  return key;
}

int MyUtil::GetEnchantValue(std::string_view EnchantDBCode, int OriginValue, int EnchantValue, int) {
  const Enchant_DbRow* row =
      TableRegistry::_Enchant_DB ? TableRegistry::_Enchant_DB->GetRow(EnchantDBCode) : nullptr;
  if (row == nullptr) {
    engine::Log::Error("MyUtil.GetEnchantValue: no enchant step " + std::string(EnchantDBCode));
    return 0;
  }
  const float x = static_cast<float>(OriginValue + EnchantValue) * row->_Enchant_Value;
  // nearbyint rounds halves to even in the default rounding mode.
  const float tenth =
      std::max(static_cast<float>(std::nearbyint(static_cast<double>(x) * 10.0) / 10.0), 1.0f);
  return static_cast<int>(std::nearbyint(tenth));
}

std::shared_ptr<ItemData> MyUtil::GetEnchantItemDataWithItemData(const ItemData& itemdata) {
  std::shared_ptr<ItemData> next = itemdata.Clone();
  const std::string key = GetEnchantDBCode(itemdata);
  const Passive& base = itemdata._PassiveData;
  switch (itemdata._ItemType) {
    case MyItemType::Weapon:
      next->_EnchantATK += GetEnchantValue(key, base._ATK, itemdata._EnchantATK, itemdata._EnchantCount);
      break;
    case MyItemType::Shield:
      next->_EnchantDEF += GetEnchantValue(key, base._DEF, itemdata._EnchantDEF, itemdata._EnchantCount);
      break;
    case MyItemType::Accessori:
      next->_EnchantMaxHP +=
          GetEnchantValue(key, base._IncMaxHP, itemdata._EnchantMaxHP, itemdata._EnchantCount);
      break;
    default: break;
  }
  next->_EnchantCount += 1;
  return next;
}

}  // namespace qv
