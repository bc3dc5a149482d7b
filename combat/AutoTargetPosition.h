#pragma once

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"

namespace qv {

// Takes its target's world position after every frame while the target lives.
class AutoTargetPosition : public MyClass {
 public:
  engine::Ref<engine::Transform> _Target;

  void SetTarget(engine::Transform& target) {
    _Target = &target;
    Follow();
  }
  void LateUpdate() override { Follow(); }

 private:
  void Follow() {
    if (engine::Transform* target = _Target.Get()) _transform().SetPosition(target->Position());
  }
};

}  // namespace qv
