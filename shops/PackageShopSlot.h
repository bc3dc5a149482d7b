#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

// A package of the package shop, named by its store product id. Its button buys the product
// from the store; the contents are granted only once the store reports the purchase completed
// (also after the shop was closed meanwhile: the next slot of the product to show grants it).
class PackageShopSlot : public engine::Component {
 public:
  std::int32_t _Sale = 0;
  engine::Ref<engine::Label> saleLabel;
  bool _DoneHide = false;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // Hidden once a one-time package's product id is an event code.
  void CheckDone();
  // The grant of the slot's product; empty for a name that is no package.
  std::function<void()> GetPackageAction();
  void TouchBuy();

  // "{0}% Sale!" with the percent, "-" without a sale.
  static std::string SaleText(std::int32_t sale);

 private:
  // The amounts on "Info/A", "Info/B" and "Info/C" the product's grant needs; empty (logged)
  // when one of them does not read.
  std::optional<std::array<std::int32_t, 3>> ReadAmounts() const;
  bool Obtained() const;
  void OnPurchaseCompleted(const std::string& productId);
  void GrantOwed();
  std::uint64_t completedHandler_ = 0;
};

}  // namespace qv
