#pragma once

#include "core/MyClass.h"
#include "engine/object/Math.h"
#include "engine/object/Transform.h"

namespace qv {

// Moves a target by this object's displacement since it woke (mirrored with _Revert).
class SetSamePosition : public MyClass {
 public:
  bool _Revert = false;
  engine::Ref<engine::Transform> _Target;
  engine::Vector3 _Pos;

  void Awake() override;
  void LateUpdate() override;
};

}  // namespace qv
