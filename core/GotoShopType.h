#pragma once

#include <cstdint>

namespace qv {

// Which shop the short-of-money prompt leads to.
enum class GotoShopType : std::int32_t {
  Crystal = 0,
  Coin = 1,
};

}  // namespace qv
