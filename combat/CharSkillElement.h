#pragma once

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"

namespace qv {

class Hit;
class Unit;

// One strike of the chain attack, dropped on an enemy's spot: strikes once after its delay and
// removes itself.
class CharSkillElement : public MyClass {
 public:
  engine::Ref<Hit> _Hit;
  float _OnHitDuration = 0.2f;
  engine::Ref<engine::Transform> _Effect;

  void Awake() override;
  void Start() override { StartRoutine("Strike", Strike()); }
  void SetMyUnit(Unit& MyUnit);
  void SetMultyDamage(float Multy);

 private:
  engine::Routine Strike();
};

}  // namespace qv
