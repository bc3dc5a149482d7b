#pragma once

#include <cstdint>

namespace qv {

// A character shop slot: owned, owned and active, not owned.
enum class CharShopState : std::int32_t { Get = 0, Equip = 1, NoGet = 2 };

}  // namespace qv
