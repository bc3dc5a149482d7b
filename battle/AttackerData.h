#pragma once

#include <cstdint>

#include "engine/object/Math.h"
#include "engine/object/Ref.h"

namespace qv {

class Unit;

// The hit message handed to Unit::SetDamage; copied on every call.
struct AttackerData {
  // Bullets are never dodged.
  bool _isBullet = false;
  // 0 shows a miss; below 0 takes nothing and shows nothing.
  std::int32_t Damage = 0;
  engine::Ref<Unit> AtkerUnit;
  // The push-back points away from it.
  engine::Vector3 AtkerPosition;
  bool Critical = false;
};

}  // namespace qv
