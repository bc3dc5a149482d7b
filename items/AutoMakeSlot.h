#pragma once

#include <memory>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

class ItemData;
class ItemIcon;

// One row of a ten-fold craft's results: what the craft cost and, once it succeeded, the item.
class AutoMakeSlot : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/BlackSmith/AutoMakeSlot";

  engine::Ref<engine::Label> _ACostLabel;
  engine::Ref<engine::Label> _BCostLabel;
  engine::Ref<engine::GameObject> _ItemPos;
  engine::Ref<engine::Label> _ItemNameLabel;
  engine::Ref<ItemIcon> _ItemIcon;
  std::shared_ptr<ItemData> _ItemData;

  void Awake() override;
  void SetItemData(std::shared_ptr<ItemData> ItemData);
  void TouchBtn();

  static void RegisterTemplates();
};

}  // namespace qv
