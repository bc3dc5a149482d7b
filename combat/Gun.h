#pragma once

#include <string>

#include "core/MyClass.h"
#include "engine/codec/Json.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"

namespace engine {
class Collider;
}  // namespace engine

namespace qv {

class Monster;
class Unit;

// A monster's turret: takes the first enemy entering its range, turns to it (or spins on its
// own) and fires arrows in bursts. Its range sits on its own kinematic body, so its contacts
// are never the monster's.
class Gun : public MyClass {
 public:
  static constexpr const char* kName = "Gun";

  std::string _CustomATKTiming;
  float _CustomATKSpeed = 0.0f;
  float _CustomRotateSpeed = 0.0f;
  float _CustomDamagePerATK = 0.0f;
  engine::Ref<engine::Transform> _Target;
  engine::Ref<Unit> _TargetUnit;
  engine::Ref<engine::Transform> _Parent;
  engine::Ref<engine::GameObject> _Weapon;
  // The arrow's template path.
  std::string _ArrowObj;
  engine::Ref<Monster> _MyUnit;

  void Awake() override;
  void Start() override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  void ShotArrow();
  void LookAtTarget();
  engine::Routine StartAutoAtk();

  // A "Gun" child on a monster template from its "gun" entry in data/units/mobs.json; false
  // with error set for an entry of the wrong shape.
  static bool AddTo(engine::GameObject& monster, const engine::OrderedJson& json, std::string& error);
};

}  // namespace qv
