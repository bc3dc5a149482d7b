#pragma once

#include <cstdint>
#include <string>

#include "combat/BulletType.h"
#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace qv {

// A pooled stage bullet: flies forward on the ground plane, hurts the first player character
// it touches and goes back to the battle pool there, at a "DeadLine" edge or on the director's
// removal event. Its "Check" child (its own kinematic body, so its contacts never reach this
// component) is what units' AIs dodge.
class Bullet : public MyClass {
 public:
  static constexpr const char* kTag = "Bullet";
  static constexpr const char* kCheckName = "Check";
  static constexpr const char* kCheckTag = "Check";
  static constexpr const char* kDeadLineTag = "DeadLine";
  static constexpr const char* kNormalPath = "Bullet/Bullet_01";
  static constexpr const char* kHomingPath = "Bullet/HomingBullet_01";
  static constexpr const char* kBlankPath = "Bullet/BlankBullet_01";
  static constexpr const char* kDieEffectPath = "Effect/BulletDie_01";
  static constexpr char kGlyph = 'o';
  static constexpr char kHomingGlyph = '0';
  static constexpr char kBlankGlyph = '.';

  BulletType _Type = BulletType::Normal;
  bool _isDie = false;
  std::int32_t _Damage = 0;
  bool _go = false;
  engine::Ref<engine::Rigidbody> _rigidbody;
  float _MaxSpeed = 1.0f;
  float _Speed = 0.0f;
  // Template path; empty for none.
  std::string _DieEffect;
  engine::Ref<engine::Transform> _Obj;
  // Fired by a homing spawner: holds one place of the battle's homing limit until removed.
  bool _HoldsHomingPlace = false;

  void Awake() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void SetBulletSpeed(float Speed);
  void SetTopViewAngle();
  void Die();

  // "Bullet/Bullet_01", "Bullet/HomingBullet_01", "Bullet/BlankBullet_01" and the die effect.
  static void RegisterTemplates();

 private:
  void Go();
};

}  // namespace qv
