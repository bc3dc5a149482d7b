#pragma once

#include <cstdint>

namespace qv {

// What opens a lobby lock: a stage opened, or a blacksmith level reached.
enum class LockType : std::int32_t { StageCode = 0, BlackSmithLv = 1 };

}  // namespace qv
