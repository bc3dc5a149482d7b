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

// One drawn item on the gacha result screen: its icon and name; pressing it opens the item's
// detail popup.
class GachaSlot : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/Gacha/GachaSlot";

  engine::Ref<engine::GameObject> _Pos;
  engine::Ref<engine::Label> _Name;
  std::shared_ptr<ItemData> _ItemData;

  void SetItemData(std::shared_ptr<ItemData> item);
  void ShowItemIcon();
  void TouchBtn();

  static void RegisterTemplates();
};

}  // namespace qv
