#pragma once

#include <memory>
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "items/ItemData.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

// One entry of a list of items gained: icon (crystal marks, no stars) and name.
class GetItemSlot : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/MainScene/GetItemSlot";

  engine::Ref<engine::GameObject> _ItemSlot;
  engine::Ref<engine::Label> _ItemNameLabel;

  void SetItemData(std::shared_ptr<ItemData> ItemData);

  static void RegisterTemplates();
};

}  // namespace qv
