#pragma once

#include <memory>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace qv {

class ItemData;

// The enchant dialog's success panel: the enchanted piece's stat sheet.
class EnchantSuccessUI : public MyClass {
 public:
  engine::Ref<engine::GameObject> _DetailUI;
  engine::Ref<engine::GameObject> _DetailItemInfo;

  void Awake() override;
  void SetItemData(std::shared_ptr<ItemData> ItemData);
  // Hides the panel and closes the dialog that holds it: its piece is the one before the step.
  void Done();
};

}  // namespace qv
