#pragma once

#include <cstdint>

namespace qv {

// The play mode of a stage request; the numbers are the saved ones.
enum class StageMode : std::int32_t {
  Adventure = 0,
  Delivery = 1,
  Dungeon = 2,
  Infinity = 3,
  League = 4,
  Raid = 5,
  MyFarm = 6,
};

}  // namespace qv
