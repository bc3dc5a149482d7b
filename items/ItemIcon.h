#pragma once

#include <cstdint>
#include <memory>

#include "core/MyClass.h"
#include "items/ItemData.h"

namespace qv {

// The widget that draws one item wherever the game shows one.
class ItemIcon : public MyClass {
 public:
  // The item shown: the record's own object, not a copy.
  std::shared_ptr<ItemData> _ItemData;
  // The inventory entry the icon stands for; 0 when it is not bound to one.
  std::int32_t _UniqueID = 0;
};

}  // namespace qv
