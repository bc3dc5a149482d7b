#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

// A cash pack of the coin shop: its object is named with the store product id. Pressing it buys
// the product from the store; the cash is granted only once the store reports that purchase
// completed (also when it completes while the shop is hidden or closed: the next pack of that
// product to show grants what the store still owes).
class RubyShopSlot : public engine::Component {
 public:
  engine::Ref<engine::Label> valueLabel;
  engine::Ref<engine::Label> bonusLabel;

  void OnEnable() override;
  void OnDisable() override;

  // The pack's button.
  void TouchBuy();
  // The grant of the product: its value plus bonus in cash, saved, "구입 완료!".
  std::function<void()> GetRubyAct(std::string code);

 private:
  void OnPurchaseCompleted(std::string productId);
  // Every completed purchase of this product the store still owes.
  void GrantOwed();
  // Value plus bonus; false (logged) when a label does not read or the sum leaves 32 bits.
  bool ReadAmount(std::int32_t& cash) const;
  std::uint64_t completedHandler_ = 0;
};

}  // namespace qv
