/*
 * Steers a homing bullet by turning its root towards a player character that enters a child
 * trigger. OnTriggerEnter stores the target and starts UDOStart, which keeps _StartHoming on for a
 * limited time; LateUpdate turns the parent only while both are set. The bullet is pushed along
 * its root's forward direction, so this turn is what bends its path.
 */
#include "combat/BulletSight.h"

#include "battle/BodyCollider.h"
#include "battle/Unit.h"
#include "battle/UnitParts.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"

namespace qv {

void BulletSight::Awake() { _Parent = _transform().Parent(); }

void BulletSight::OnDisable() {
  // Its routine ends with it; the next flight starts without homing.
  _StartHoming = false;
}

void BulletSight::ResetTarget() {
  _StartHoming = false;
  _Target.Reset();
}

void BulletSight::OnTriggerEnter(engine::Collider& other) {
  if (!other.GetGameObject().CompareTag(UnitParts::kCharacterTag)) return;
  Unit* unit = BodyCollider::Of(other);
  if (!unit || unit->_Type != MyCharType::Player) return;
  _Target = &other.GetTransform();
  // Without the stop, the timer of an earlier sighting would switch homing off before the new one
  // has had its full time.
  StopRoutine("UDOStart");
  StartRoutine("UDOStart", UDOStart());
}

void BulletSight::OnTriggerExit(engine::Collider& other) {
  if (_Target.Get() == &other.GetTransform()) _Target.Reset();
}

engine::Routine BulletSight::UDOStart() {
  _StartHoming = true;
  co_await engine::WaitSeconds(kHomingSeconds);
  _StartHoming = false;
}

void BulletSight::LateUpdate() {
  engine::Transform* target = _Target.Get();
  engine::Transform* bullet = _Parent.Get();
  if (!_StartHoming || !target || !bullet) return;
  engine::Transform& self = _transform();
  const engine::Vector3 to = target->Position() - self.Position();
  // Two equal positions give no direction to look along.
  if (to.SqrMagnitude() <= 0.0f) return;
  const engine::Quaternion wanted = engine::Quaternion::LookRotation(to, engine::Vector3::Up());
  // Turns by a share of the remaining angle: at rotationSpeed 2 and a 0.02 s frame that is 0.04,
  // so 50 degrees shrink by 2.
  bullet->SetRotation(
      engine::Quaternion::Slerp(self.Rotation(), wanted, rotationSpeed * engine::Time::deltaTime));
}

}  // namespace qv
