#pragma once

#include <string>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace qv {

class Unit;

// A pooled arrow of a gun: flies straight for its lifetime and hurts the first enemy of its
// shooter it touches with the shooter's own damage rules. A template with fan steps fires
// copies of itself at those steps.
class Arrow : public MyClass {
 public:
  static constexpr const char* kDeadTag = "ArrowDead";
  static constexpr const char* kFamily = "Arrow/";
  static constexpr char kGlyph = '-';
  // Near its gun the picture is lifted out of the play area.
  static constexpr float kShowDistance = 3.5f;

  engine::Ref<engine::GameObject> _Shooter;
  engine::Ref<engine::Transform> _Target;
  engine::Ref<engine::Transform> _MyObj;
  engine::Ref<Unit> _MyUnit;
  engine::Ref<engine::Rigidbody> _Rigidbody;
  float _Speed = 4.0f;
  float _DestroyTime = 2.5f;
  engine::Ref<engine::Transform> _ParentObj;
  engine::Ref<engine::Transform> _Obj;
  float _Time = 0.0f;
  bool _isDie = false;
  float _CustomDamagePerATK = 0.0f;
  engine::Ref<engine::Transform> _Gun;
  std::vector<float> _ReplicationAngle;

  void Awake() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void SetArrow(engine::Transform& Gun, Unit& Shooter, engine::Transform* Target);
  void SetArrowAddAngle(engine::Transform& Gun, Unit& Shooter, engine::Transform* Target, float Angle);
  void SetCustomDamagePerATK(float CustomDamage) { _CustomDamagePerATK = CustomDamage; }
  void Despawn();
  engine::Routine CheckShooterDistance();

  // The factor applied to a hit: single precision, cut toward zero; none for a factor <= 0.
  static int ApplyFactor(int damage, float factor);
  // "Arrow/<name>" for each entry of data/units/arrows.json.
  static void RegisterTemplates();

 private:
  void Fire(engine::Transform& Gun, Unit& Shooter, engine::Transform* Target);
  void CheckReplication(Unit& Shooter);
  void SetBody();
  void Go();
  void AutoDespawn();
};

}  // namespace qv
