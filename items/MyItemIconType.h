#pragma once

#include <cstdint>

namespace qv {

// Sprite: picture and marks, no count. SpriteWithCount: the count of a stackable item too.
enum class MyItemIconType : std::int32_t {
  Sprite = 0,
  SpriteWithCount = 1,
};

}  // namespace qv
