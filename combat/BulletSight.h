#pragma once

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"

namespace engine {
class Collider;
}  // namespace engine

namespace qv {

// The homing bullet's sight: a player character entering it is turned towards for 6 s.
// It sits on its own kinematic body so its contacts never count as the bullet's hits.
class BulletSight : public MyClass {
 public:
  static constexpr const char* kName = "Sight";
  static constexpr float kHomingSeconds = 6.0f;

  engine::Ref<engine::Transform> _Target;
  bool _StartHoming = false;
  float rotationSpeed = 2.0f;
  engine::Ref<engine::Transform> _Parent;

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  void ResetTarget();
  engine::Routine UDOStart();
};

}  // namespace qv
