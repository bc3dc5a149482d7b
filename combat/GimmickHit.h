#pragma once

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class BoxCollider;
class Collider;
class SphereCollider;
}  // namespace engine

namespace qv {

class Gimmick;

// The trigger of a trap: a player unit entering it takes the trap's damage.
class GimmickHit : public MyClass {
 public:
  // Whichever triggers the object carries.
  engine::Ref<engine::BoxCollider> _BC;
  engine::Ref<engine::SphereCollider> _SC;
  // Camera shake on a hit; 0 or less for none.
  float _ShakePower = 0.0f;
  engine::Ref<Gimmick> _Gimmick;

  static constexpr float kRefreshSeconds = 0.15f;

  void Awake() override;
  void OnEnable() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void SetCollider(bool sender);
  void SetGimmick(Gimmick& sender);

 private:
  // Off and on again, so a unit still standing in the trap enters it anew.
  engine::Routine RefreshCollider();
};

}  // namespace qv
