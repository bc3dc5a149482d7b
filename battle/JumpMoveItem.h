#pragma once

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Rigidbody;
class SphereCollider;
class Transform;
class TweenPosition;
}  // namespace engine

namespace qv {

// The base of battlefield drops: each time it is switched on it is thrown along the ground, its
// picture hops once, and after a short random time it stops with its collider a ground-level
// trigger. Only then (_JumpDone) may it be picked up.
class JumpMoveItem : public MyClass {
 public:
  static constexpr float kSpeedCap = 15.0f;
  // The tag of every drop's object; the pet's sight looks for it.
  static constexpr const char* kItemTag = "Item";

  bool _JumpDone = false;
  engine::Ref<engine::Transform> _JumpObj;
  engine::Ref<engine::TweenPosition> _TP;
  engine::Ref<engine::SphereCollider> _SC;
  float _JumpTime = 0.0f;
  engine::Ref<engine::Rigidbody> _Rigidbody;

  void OnEnable() override;
  void LateUpdate() override { CheckSpeed(); }
  void SetPush(float PushPower);

 private:
  void CheckSpeed();
  engine::Routine JumpAni();
  engine::Routine SetTrigger();
  engine::Routine StopMove();
};

}  // namespace qv
