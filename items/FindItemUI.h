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

// The battle's popup for an item picked up: icon without stars or crystal marks, and name. It
// removes itself after kShowSeconds.
class FindItemUI : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/MainScene/FindItemUI";
  static constexpr float kShowSeconds = 2.0f;

  engine::Ref<engine::GameObject> _ItemPos;
  engine::Ref<engine::Label> _ItemName;
  engine::Ref<engine::Label> _ItemInfo;

  void SetItemData(std::shared_ptr<ItemData> ItemData);

  static void RegisterTemplates();
};

}  // namespace qv
