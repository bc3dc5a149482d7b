#pragma once

#include <cstdint>

#include "engine/object/Ref.h"

namespace engine {
class Transform;
}  // namespace engine

namespace qv {

// What a cool-down lock of the raid HUD works on: the element that holds the "Lock" and its
// seconds.
struct MyRaidSlotData {
  engine::Ref<engine::Transform> _Slot;
  std::int32_t _CoolTime = 0;
};

}  // namespace qv
