#include "combat/Hit.h"

#include "battle/AttackerData.h"
#include "battle/Unit.h"
#include "battle/UnitParts.h"
#include "core/MyUtil.h"
#include "engine/physics/Collider.h"
#include "shops/CharData.h"

namespace qv {

void Hit::Awake() { _MyUnit = GetComponentInParent<Unit>(true); }

void Hit::OnTriggerEnter(engine::Collider& other) {
  Unit* attacker = _MyUnit.Get();
  engine::GameObject& body = other.GetGameObject();
  if (!attacker || !body.CompareTag(UnitParts::kCharacterTag)) return;
  Unit* target = body.GetComponentInParent<Unit>();
  if (!target || target == attacker || !MyUtil::CheckHitTarget(target, attacker)) return;
  if (!target->CheckDamageID(attacker->_UnitID) || !attacker->_CharData || !target->_CharData) return;
  AttackerData hit;
  hit.AtkerUnit = attacker;
  hit.AtkerPosition = attacker->GetTransform().Position();
  if (attacker->_Type == MyCharType::Hero || target->_Type == MyCharType::Hero) {
    hit.Damage = -1;
  } else {
    hit.Damage = MyUtil::GetDamage(*attacker->_CharData, *target->_CharData, target->_Type);
    const int critical = MyUtil::GetCriticalDamage(*attacker->_CharData, hit.Damage);
    if (critical > 0) {
      hit.Damage = critical;
      hit.Critical = true;
    }
  }
  target->SetDamage(hit);
}

}  // namespace qv
