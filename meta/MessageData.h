#pragma once

#include <cstdint>
#include <memory>

#include "items/ItemData.h"
#include "meta/MessageDataType.h"

namespace qv {

// One mailbox entry: the item waits here until it is moved into the inventory.
class MessageData {
 public:
  MessageDataType _Type = MessageDataType::Item;
  std::shared_ptr<ItemData> _ItemData = std::make_shared<ItemData>();
  std::int32_t _Count = 0;

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("_Type", self._Type);
    v("_ItemData", self._ItemData);
    v("_Count", self._Count);
  }
};

}  // namespace qv
