#pragma once

#include <memory>
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "items/ItemData.h"

namespace qv {

// The item info popup: one stat sheet in a frame, or for the equipment book the possible range
// of a piece's main stat instead of its rolled values.
class ItemInfoUI : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/ItemInfoUI";

  // The frame, with the child "DetailUIPos" the sheet goes in.
  engine::Ref<engine::GameObject> _DetailUI;
  engine::Ref<engine::GameObject> _ItemDetailInfo;
  std::shared_ptr<ItemData> _ItemData;

  void Awake() override;
  void SetItemData(std::shared_ptr<ItemData> ItemData);
  // The main-stat range of the row ("72 ~ 88") in place of rolled stats, score and quality.
  void SetNoHaveEquipmentItem();
  void TouchClose();

  static void RegisterTemplates();
};

}  // namespace qv
