#pragma once

#include <cstdint>
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace qv {

// The inventory's expansion tile: three more slots for coins at an even capacity and for cash
// at an odd one, priced from the capacity when the tile is made.
class ItemSlotLock : public engine::Component {
 public:
  static constexpr int kSlotsPerPurchase = 3;

  std::int32_t _CashCost = 0;
  std::int32_t _CoinCost = 0;
  engine::Ref<engine::GameObject> _CoinCostObj;
  engine::Ref<engine::GameObject> _CashCostObj;

  void Awake() override;
  void SetCost();
  void SetCostLabel();
  void UnlockItemSlot();

  // Prices at a capacity: cash min(n / 3 * 2 - 1, 20) but at least 1, coins
  // min(n * 80 / 100 * 100, 5000), integer division throughout.
  static std::int32_t CashCostAt(std::int32_t capacity);
  static std::int32_t CoinCostAt(std::int32_t capacity);

  static void RegisterTemplates();
};

}  // namespace qv
