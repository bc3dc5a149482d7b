#pragma once

#include <string_view>

#include "engine/object/Component.h"

namespace qv {

// The lobby's shop hub: the character shop, the gacha scene, the potion shop and the shops'
// information screen.
class ShopUI : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/Shop/ShopUI";
  static constexpr std::string_view kCharShopPath = "UI/Lobby/Shop/CharShopUI";
  static constexpr std::string_view kPotionShopPath = "UI/Lobby/Shop/PotionShopUI";
  static constexpr std::string_view kTOCPath = "UI/TOC/TOC_UI";
  static constexpr std::string_view kGachaScene = "GachaScene";

  void ShowCharShopUI();
  void GotoGachaScene();
  void ShowPotionShopUI();
  void ShowTOCUI();
  void TouchClose();

  // The hub and the information screen.
  static void RegisterTemplates();
};

}  // namespace qv
