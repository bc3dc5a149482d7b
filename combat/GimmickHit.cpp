/*
 * Passes a trap's damage to the player units that touch it. After a hit, a one-shot trap swaps its
 * body for the effect, while a lasting one turns its colliders off for a moment so the same unit
 * can be hit again. Nothing happens until the trap has linked itself through SetGimmick.
 */
#include "combat/GimmickHit.h"

#include "battle/AttackerData.h"
#include "battle/BodyCollider.h"
#include "battle/MyCharType.h"
#include "battle/Unit.h"
#include "combat/Gimmick.h"
#include "combat/ShakeCamera.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"

namespace qv {

namespace {

constexpr const char* kCharacterTag = "Character";

}  // namespace

void GimmickHit::Awake() {
  _BC = GetComponent<engine::BoxCollider>();
  _SC = GetComponent<engine::SphereCollider>();
}

// A trap can leave play while RefreshCollider is still waiting with the colliders off; this turns
// them back on for the next use.
void GimmickHit::OnEnable() { SetCollider(true); }

void GimmickHit::SetCollider(bool sender) {
  if (engine::BoxCollider* box = _BC.Get()) box->SetEnabled(sender);
  if (engine::SphereCollider* sphere = _SC.Get()) sphere->SetEnabled(sender);
}

void GimmickHit::SetGimmick(Gimmick& sender) { _Gimmick = &sender; }

void GimmickHit::OnTriggerEnter(engine::Collider& other) {
  Gimmick* trap = _Gimmick.Get();
  if (!trap || other.GetGameObject().Tag() != kCharacterTag) return;
  auto* body = other.GetGameObject().GetComponent<BodyCollider>();
  Unit* unit = body ? body->GetUnitComponent() : nullptr;
  // Monsters, bosses, pets and delivery heroes pass through unharmed.
  if (!unit || unit->_Type != MyCharType::Player) return;
  AttackerData hit;
  hit._isBullet = false;
  hit.Damage = trap->_Damage;
  hit.AtkerPosition = _transform().Position();
  hit.Critical = false;
  unit->SetDamage(hit);
  if (trap->_isOneShot) {
    trap->HideBody();
  } else {
    // Restarted, so a second unit hit during the wait begins one new wait instead of adding a
    // second routine.
    RestartRoutine("RefreshCollider", RefreshCollider());
  }
  if (_ShakePower > 0.0f)
    if (ShakeCamera* camera = ShakeCamera::_myShakeCam.Get()) camera->StartShake(_ShakePower);
}

engine::Routine GimmickHit::RefreshCollider() {
  SetCollider(false);
  co_await engine::WaitSeconds(kRefreshSeconds);
  SetCollider(true);
}

}  // namespace qv
