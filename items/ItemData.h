#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/AdditivePassive.h"
#include "combat/Passive.h"
#include "items/MyItemType.h"

namespace qv {

// One item instance. Items are always held through std::shared_ptr: inventory entries, their
// snapshots, icons and dialogs refer to the very item of the record.
class ItemData {
 public:
  std::string _ItemCode;
  MyItemType _ItemType = MyItemType::Weapon;
  std::int32_t _Level = 0;
  std::int32_t _UniquePoint = 0;
  std::int32_t _EnchantATK = 0;
  std::int32_t _EnchantDEF = 0;
  std::int32_t _EnchantMaxHP = 0;
  Passive _PassiveData;
  std::int32_t _BuffPoint = 0;
  std::int32_t _EnchantCount = 0;
  std::vector<AdditivePassive> _AdditivePassive;

  // An independent item: its bundle and every crystal slot are copied.
  std::shared_ptr<ItemData> Clone() const { return std::make_shared<ItemData>(*this); }

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("_ItemCode", self._ItemCode);
    v("_ItemType", self._ItemType);
    v("_Level", self._Level);
    v("_UniquePoint", self._UniquePoint);
    v("_EnchantATK", self._EnchantATK);
    v("_EnchantDEF", self._EnchantDEF);
    v("_EnchantMaxHP", self._EnchantMaxHP);
    v("_PassiveData", self._PassiveData);
    v("_BuffPoint", self._BuffPoint);
    v("_EnchantCount", self._EnchantCount);
    v("_AdditivePassive", self._AdditivePassive);
  }
};

}  // namespace qv
