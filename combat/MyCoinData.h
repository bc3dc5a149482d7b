#pragma once

#include <cstdint>

namespace qv {

// The parameters of one coin burst.
struct MyCoinData {
  // The reward to share out.
  std::int32_t _Coin = 0;
  // The coins of the burst.
  std::int32_t _CoinCount = 0;
};

}  // namespace qv
