#pragma once

#include <cstdint>

#include "items/MyItemType.h"

namespace qv {

// One worn piece of a hero: its kind and the _UniqueId of the inventory entry holding it.
class EquipItemData {
 public:
  MyItemType _ItemType = MyItemType::Weapon;
  std::int32_t _UniqueId = 0;

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("_ItemType", self._ItemType);
    v("_UniqueId", self._UniqueId);
  }
};

}  // namespace qv
