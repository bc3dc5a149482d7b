#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Grid;
class Label;
}  // namespace engine

namespace qv {

class ItemDetailInfo;
class SecretShopSlot;

// The secret shop's goods screen: the window's goods, the touched one's details and price, the
// tickets owned and the time left. It closes when the window ends.
class SecretShopUI : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/SecretShop/SecretShopUI";
  static constexpr float kRestTimeSeconds = 0.5f;

  engine::Ref<engine::Grid> _ItemListGrid;
  engine::Ref<ItemDetailInfo> _ItemDetailInfo;
  engine::Ref<engine::GameObject> _InfoLabel;
  engine::Ref<engine::GameObject> _SelectObj;
  engine::Ref<engine::Label> _RestTimeLabel;
  engine::Ref<engine::Label> _TicketCountLabel;
  engine::Ref<engine::Label> _CostA;
  engine::Ref<engine::Label> _CostB;

  void Awake() override;
  void Start() override;

  void ShowTicketCount();
  void ShowGoodsList();
  // Shows the slot's item and price, and the marker over it.
  void SelectSlot(SecretShopSlot& slot);
  void ReloadGoodsList();
  // A new stock without saving or redrawing.
  void ResetGoods();
  void TouchClose();

  // "hh:mm:ss", with "d." before it from one day on; below zero reads as zero.
  static std::string RestTimeText(std::chrono::seconds rest);

  static void RegisterTemplates();

 private:
  engine::Routine IE_Open();
  engine::Routine IE_RestTime();
  void HideSelection();
};

}  // namespace qv
