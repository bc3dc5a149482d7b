#pragma once

#include <cstdint>
#include <memory>

#include "items/ItemData.h"

namespace qv {

// One inventory entry; _UniqueId 0 names no entry.
class InventoryData {
 public:
  std::shared_ptr<ItemData> _ItemData = std::make_shared<ItemData>();
  std::int32_t _Count = 0;
  std::int32_t _UniqueId = 0;

  // Count and id copied; the item is the same object, so a snapshot sees item changes at once.
  std::shared_ptr<InventoryData> Clone() const { return std::make_shared<InventoryData>(*this); }

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("_ItemData", self._ItemData);
    v("_Count", self._Count);
    v("_UniqueId", self._UniqueId);
  }
};

}  // namespace qv
