#pragma once

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"

namespace engine {
class Rigidbody;
class SphereCollider;
class TweenPosition;
}  // namespace engine

namespace qv {

// Base of the drops waiting on the battlefield (the coin, the stage item): each time it is
// switched on it is thrown along the ground, its picture hops once, and after a short random time
// it stops and its collider becomes a ground-level trigger; only then may it be picked up.
class JumpMoveItem : public MyClass {
 public:
  static constexpr const char* kItemTag = "Item";
  static constexpr float kSpeedCap = 15.0f;
  static constexpr float kFlightHeight = 10.0f;

  bool _JumpDone = false;
  engine::Ref<engine::Transform> _JumpObj;
  engine::Ref<engine::TweenPosition> _TP;
  engine::Ref<engine::SphereCollider> _SC;
  float _JumpTime = 0.0f;
  engine::Ref<engine::Rigidbody> _Rigidbody;

  static constexpr char kGlyph = '+';

  // A drop shows on the map as a pickup; a subclass's template may give its own symbol.
  void Awake() override;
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
