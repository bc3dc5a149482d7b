#pragma once

#include <cstdint>

namespace qv {

// The stage trap of one run.
enum class MyGimmickType : std::int32_t {
  None = 0,
  LineMonster = 1,
  Gashi = 2,
};

}  // namespace qv
