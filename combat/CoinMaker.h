#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "combat/MyCoinData.h"
#include "core/MyClass.h"
#include "engine/routine/Routine.h"

namespace qv {

// One burst of coins where a monster fell: spawns the coins one by one, then removes itself.
class CoinMaker : public MyClass {
 public:
  static constexpr std::string_view kPath = "Item/CoinMaker";

  // The coin template spawned for each coin.
  std::string _CoinA;

  // Draws the number of coins and starts spilling them.
  void SetCoinMaker(std::int32_t Coin, std::int32_t CoinCount);

  // From a third of CoinCount up to CoinCount - 1: 0 or 1 gives none.
  static std::int32_t DrawCoinCount(std::int32_t CoinCount);
  // What each of n coins carries: the share, at least 1 (the remainder is not paid).
  static std::int32_t CoinValue(std::int32_t Coin, std::int32_t n);

  static void RegisterTemplates();

 private:
  engine::Routine MakeCoin(MyCoinData data);
};

}  // namespace qv
