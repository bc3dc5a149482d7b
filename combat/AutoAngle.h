#pragma once

#include "core/MyClass.h"
#include "engine/object/Math.h"

namespace qv {

// Holds its object at a fixed world rotation whatever its parent does (a unit's flat body).
class AutoAngle : public MyClass {
 public:
  engine::Vector3 _SetAngle;

  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }

 private:
  void Apply() { _transform().SetEulerAngles(_SetAngle); }
};

}  // namespace qv
