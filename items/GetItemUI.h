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

// The reward popup: an amount of coins or cash, or one item. At most one is open; a new one
// removes the one before it.
class GetItemUI : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/GetItemUI";

  engine::Ref<engine::GameObject> _ItemPos;
  engine::Ref<engine::Label> _TextLabel;

  // Runs before the new popup is placed, so the popup found under the UI root is an older one.
  void Awake() override;
  // "Coin" or "Cash": shows that group with the amount.
  void SetCashAndCoin(std::string_view sender, int Count);
  void SetItemData(std::shared_ptr<ItemData> sender);
  void SetItemData(std::shared_ptr<ItemData> sender, int Count);
  // A stackable item by code.
  void SetItemCode(std::string_view ItemCode, int Count);
  void TouchClose();

  static void RegisterTemplates();
};

}  // namespace qv
