#pragma once

#include <memory>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

class ItemData;

// The enchant dialog's failure panel: the unchanged piece and a way to try again.
class EnchantFailUI : public MyClass {
 public:
  std::shared_ptr<ItemData> _ItemData;
  engine::Ref<engine::GameObject> _Slot;
  engine::Ref<engine::Label> _ItemNameLabel;

  void SetItemData(std::shared_ptr<ItemData> ItemData);
  void ShowItemSprite();
  // A new dialog for the picker's selection; this one closes.
  void ReStartEnchant();
};

}  // namespace qv
