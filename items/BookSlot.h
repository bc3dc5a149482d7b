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

// One entry of the equipment book: the piece in colour with its name once owned, otherwise a
// black silhouette named "???". Tapping an owned entry shows its possible stat range.
class BookSlot : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/EquipmentBookSlot";

  std::shared_ptr<ItemData> _ItemData;
  engine::Ref<engine::GameObject> _ItemPos;
  engine::Ref<engine::Label> _Name;
  bool _On = false;

  void SetItemData(std::shared_ptr<ItemData> MyItemData);
  void ShowItem(bool On);
  void ShowItemInfo();

  static void RegisterTemplates();
};

}  // namespace qv
