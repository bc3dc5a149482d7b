/*
 * Resolves the unit that owns a collider. The parent lookup runs at wake and again on any request
 * that finds the reference empty, so a late-added unit is still found.
 */
#include "battle/BodyCollider.h"

#include "battle/Unit.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"

namespace qv {

void BodyCollider::Awake() { _Unit = GetComponentInParent<Unit>(true); }

Unit* BodyCollider::GetUnitComponent() {
  if (!_Unit) _Unit = GetComponentInParent<Unit>(true);
  Unit* unit = _Unit.Get();
  if (!unit) engine::Log::Info("Unit 컴포넌트가 없음.");
  return unit;
}

Unit* BodyCollider::Of(const engine::Component& collider) {
  BodyCollider* body = collider.GetComponent<BodyCollider>();
  return body ? body->GetUnitComponent() : nullptr;
}

}  // namespace qv
