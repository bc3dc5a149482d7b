#pragma once

#include <cstdint>

namespace qv {

// A stage slot's kind: list slots are Normal; Infinity slots never sweep.
enum class StageType : std::int32_t { Normal = 0, Infinity = 1 };

}  // namespace qv
