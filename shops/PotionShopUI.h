#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

// The potion shop: consumables one at a time for coins at the item table's price. Each entry of
// the list is named with the item code it sells; -1 marks an item that is not for sale.
class PotionShopUI : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/Shop/PotionShopUI";
  static constexpr std::string_view kEffectPath = "Effect/LobbyScene/WhiteEffect_02";

  engine::Ref<engine::GameObject> _InfoUI;
  engine::Ref<engine::GameObject> _ItemDetailPanel;
  engine::Ref<engine::GameObject> _Info_ItemPos;
  engine::Ref<engine::Label> _Info_ItemName;
  engine::Ref<engine::Label> _Info_CurrentLabel;
  std::int32_t _BuyPrice = 0;
  std::string _ItemCode;
  engine::Ref<engine::GameObject> _ItemList;
  engine::Ref<engine::Label> _PriceLabel;

  void Awake() override;
  void Start() override;

  void ShowItemInfo(engine::GameObject* sender);
  void TouchBuyBtn();
  void ShowTOCUI();
  void TouchClose();

  static void RegisterTemplates();

 private:
  void ShowCurrentCount();
  engine::GameObject* InfoChild(std::string_view name) const;
  engine::Ref<engine::GameObject> detail_;
};

}  // namespace qv
