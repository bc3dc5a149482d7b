/*
 * Lets a weapon model lend its hit-box shape to the unit holding it. Awake finds the shape and
 * switches it off; SetTrigger copies its place and size.
 */
#include "combat/Weapon.h"

#include "battle/Unit.h"
#include "engine/log/Log.h"

namespace qv {

void Weapon::Awake() {
  if (engine::Transform* hit = _transform().Find("Hit")) {
    _HitObj = &hit->GetGameObject();
    _HitObj->SetActive(false);
  }
}

engine::Routine Weapon::SetTrigger(engine::Ref<Unit> MyUnit) {
  co_await engine::WaitSeconds(0.1f);
  // Looked up only after the wait, since the unit may have gone in the meantime.
  Unit* unit = MyUnit.Get();
  engine::GameObject* weaponHit = _HitObj.Get();
  if (!unit || !weaponHit || !unit->_Collider || !unit->_HitObj) {
    engine::Log::Warning("Weapon: " + _gameObject().Name() + " has no hit box or unit to shape");
    co_return;
  }
  engine::Transform& shape = weaponHit->GetTransform();
  engine::Transform& unitHit = *unit->_HitObj;
  shape.SetParent(unit->_Collider.Get(), true);
  unitHit.SetPosition(shape.Position());
  const engine::Vector3 local = unitHit.LocalPosition();
  unitHit.SetLocalPosition({local.x, local.y, 0.0f});
  // Has to be read while the shape hangs under the unit's collider; once back under the weapon,
  // its local scale is relative to the weapon.
  unitHit.SetLocalScale(shape.LocalScale());
  shape.SetParent(&_transform(), true);
  weaponHit->SetActive(false);
  engine::Log::Info("Weapon: hit box shaped for " + unit->GetGameObject().Name());
}

}  // namespace qv
