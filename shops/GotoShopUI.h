#pragma once

#include <string_view>

#include "core/GotoShopType.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

// The prompt a spending operation opens when the wallet is short: says which currency is
// missing and leads to the coin shop on that currency's tab.
class GotoShopUI : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/GotoShopUI";

  GotoShopType _Type = GotoShopType::Crystal;
  engine::Ref<engine::Label> _Text;

  void SetType(GotoShopType type);
  void ShowText();
  void GoToShop();
  void DestroyUI();

  // The name the coin shop reads: "Crystal" or "Coin".
  static std::string_view TypeName(GotoShopType type);
  static void RegisterTemplates();
};

}  // namespace qv
