/*
 * Switches a unit's safe mode on when its collider enters the trigger and off when it leaves, for
 * character-tagged colliders whose unit has the Player type.
 */
#include "battle/SafeZone.h"

#include "battle/BodyCollider.h"
#include "battle/Unit.h"
#include "battle/UnitParts.h"
#include "engine/physics/Collider.h"

namespace qv {

namespace {

Unit* PlayerUnit(engine::Collider& other) {
  if (!other.GetGameObject().CompareTag(UnitParts::kCharacterTag)) return nullptr;
  Unit* unit = BodyCollider::Of(other);
  // The unit can be null, so it is checked before its type.
  return unit && unit->_Type == MyCharType::Player ? unit : nullptr;
}

}  // namespace

void SafeZone::OnTriggerEnter(engine::Collider& other) {
  if (Unit* unit = PlayerUnit(other)) unit->SetSafeMode(true);
}

void SafeZone::OnTriggerExit(engine::Collider& other) {
  if (Unit* unit = PlayerUnit(other)) unit->SetSafeMode(false);
}

}  // namespace qv
