#pragma once

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace qv {

class Unit;

// A weapon model that carries its own hit-box shape in the child "Hit".
class Weapon : public MyClass {
 public:
  engine::Ref<engine::GameObject> _HitObj;

  void Awake() override;
  // Nothing to do when a delivery hero takes the weapon.
  void SetHitTrigger(Unit&) {}
  // Gives the unit's own hit box this weapon's hit-box place and shape.
  engine::Routine SetTrigger(engine::Ref<Unit> MyUnit);
};

}  // namespace qv
