#pragma once

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"

namespace qv {

class Unit;

// A melee hit box: a trigger that, while open, strikes each enemy body it touches once per
// swing id of its attacker, may add a delayed second hit, and closes one frame after a hit.
class Hit : public MyClass {
 public:
  engine::Ref<Unit> _MyUnit;
  // The attacker's own transform: never struck.
  engine::Ref<engine::Transform> _Parent;
  float _MultyDamage = 1.0f;

  // The attacker, unless one was set: the nearest unit on this object or its parents.
  void Awake() override;
  // For hit boxes that are not children of their attacker (skills).
  void SetMyUnit(Unit& MyUnit);
  void SetMultyDamage(float Multy) { _MultyDamage = Multy; }
  void OnTriggerEnter(engine::Collider& other) override;

  // The roll of a second hit: the attacker's _DoubleDamage truncated, at least 1, then the
  // configuration's whole-percent chance; its amount from the damage before the critical rule.
  static bool RollDoubleDamage(float doubleDamage);
  // A closed trigger sphere on the hit layer, drawn on the map with the glyph while open (the
  // skill templates' strikes).
  static Hit& MakeBox(const char* name, engine::GameObject& parent, float radius, engine::Vector3 at,
                      char glyph);
  static int DoubleDamageOf(int damage, float doubleDamage);

 private:
  engine::Routine SwitchOff();

  bool warnedNoAttacker_ = false;
};

}  // namespace qv
