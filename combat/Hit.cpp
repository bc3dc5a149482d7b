/*
 * Deals close-range damage from a trigger that is active only while a strike lasts. OnTriggerEnter
 * filters the contact, works out normal and critical damage, hands it to the target and may add a
 * delayed second hit. An accepted hit also schedules SwitchOff, which deactivates the box a frame
 * later. MakeBox creates the box inactive under its parent, and the attacker comes from SetMyUnit
 * or from the nearest unit above.
 */
#include "combat/Hit.h"

#include <algorithm>
#include <string>

#include "battle/AttackerData.h"
#include "battle/BodyCollider.h"
#include "battle/Player.h"
#include "battle/Unit.h"
#include "battle/UnitParts.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MapSymbol.h"
#include "shops/CharData.h"
#include "tables/Config_Db.h"

namespace qv {

void Hit::Awake() {
  // An attacker already given through SetMyUnit is kept.
  if (_MyUnit) return;
  if (Unit* unit = GetComponentInParent<Unit>(true)) SetMyUnit(*unit);
}

void Hit::SetMyUnit(Unit& MyUnit) {
  _MyUnit = &MyUnit;
  _Parent = &MyUnit.GetTransform();
}

bool Hit::RollDoubleDamage(float doubleDamage) {
  // The cast drops the fraction, so 0.9 never rolls and 1.0 does.
  if (static_cast<int>(doubleDamage) < 1) return false;
  const Config_DbRow* config = MyUtil::GetConfigDB();
  return config && SimpleScript::CheckProbability(config->_DoubleDamageProbability);
}

// The second value is a percentage: 120 damage at 50 gives 60. The result is at least 1, however
// small the share.
int Hit::DoubleDamageOf(int damage, float doubleDamage) {
  return std::max(SimpleScript::ConvertInt(static_cast<float>(damage) * (doubleDamage * 0.01f)), 1);
}

void Hit::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& body = other.GetGameObject();
  if (&body.GetTransform() == _Parent.Get() || !body.CompareTag(UnitParts::kCharacterTag)) return;
  BodyCollider* owner = body.GetComponent<BodyCollider>();
  if (!owner) return;
  Unit* target = owner->GetUnitComponent();
  // Looks once more for an attacker, in case the box came under its unit only after it woke.
  if (!_MyUnit) Awake();
  Unit* attacker = _MyUnit.Get();
  if (!attacker) {
    if (!warnedNoAttacker_)
      engine::Log::Warning("Hit: " + _gameObject().Name() + " has no attacker; it strikes nothing");
    warnedNoAttacker_ = true;
    return;
  }
  if (!MyUtil::CheckHitTarget(target, attacker)) return;
  if (!target->CheckDamageID(attacker->_UnitID)) return;
  if (!attacker->_CharData || !target->_CharData) {
    engine::Log::Warning("Hit: " + (attacker->_CharData ? target : attacker)->GetGameObject().Name() +
                         " has no character record; the hit is ignored");
    return;
  }
  const int base = MyUtil::GetDamage(*attacker->_CharData, *target->_CharData, target->_Type);
  const int damage = SimpleScript::ConvertInt(static_cast<float>(base) * _MultyDamage);
  // Worked out from the damage after the multiplier, so a stronger strike also has a stronger
  // critical. It counts as one only if it is higher: against 100 damage, 150 is a critical and 100
  // is a plain hit.
  const int critical = MyUtil::GetCriticalDamage(*attacker->_CharData, damage);
  AttackerData hit;
  hit.AtkerUnit = attacker;
  hit.AtkerPosition = attacker->GetTransform().Position();
  hit.Damage = damage;
  if (damage < critical) {
    hit.Damage = critical;
    hit.Critical = true;
  }
  // A delivery hero neither takes nor deals hit points, not even by a second hit.
  const bool hero = attacker->_Type == MyCharType::Hero || target->_Type == MyCharType::Hero;
  if (hero) {
    hit.Damage = -1;
    hit.Critical = false;
  }
  target->SetDamage(hit);

  const float doubleDamage = attacker->_CharData->_PassiveData._DoubleDamage;
  if (!hero && RollDoubleDamage(doubleDamage)) {
    AttackerData second;
    // Based on the plain damage, not the critical: with 100 plain, 150 critical and 50 percent,
    // the second hit is 50. Its routine runs on the target, so it outlasts this box being switched
    // off.
    second.Damage = DoubleDamageOf(damage, doubleDamage);
    second.AtkerUnit = attacker;
    second.AtkerPosition = attacker->GetTransform().Position();
    // Started, not restarted: two second hits within the delay both land.
    if (target->GetGameObject().ActiveInHierarchy() && !target->_IsDie)
      target->StartRoutine("SetDoubleDamage", target->SetDoubleDamage(second));
    if (attacker->_Type == MyCharType::Player)
      if (auto* player = dynamic_cast<Player*>(attacker)) player->StartShout();
  }
  // Waiting a frame lets other bodies touched in the same step be struck too, and the check keeps
  // them from starting the routine again. A strike that lands on nobody does not get here, so it
  // leaves the box on.
  if (!IsRoutineRunning("SwitchOff")) StartRoutine("SwitchOff", SwitchOff());
}

engine::Routine Hit::SwitchOff() {
  co_await engine::NextFrame();
  _gameObject().SetActive(false);
}

Hit& Hit::MakeBox(const char* name, engine::GameObject& parent, float radius, engine::Vector3 at,
                  char glyph) {
  engine::GameObject& box = engine::GameObject::Create(name, &parent);
  box.GetTransform().SetLocalPosition(at);
  engine::SphereCollider& sphere = box.AddComponent<engine::SphereCollider>();
  sphere.SetRadius(radius);
  sphere.SetIsTrigger(true);
  box.SetLayer(UnitParts::kHitLayer);
  Hit& hit = box.AddComponent<Hit>();
  box.AddComponent<engine::MapSymbol>(glyph, engine::MapSymbol::Kind::Other, 6);
  // Left inactive so that it strikes nothing until an attack activates it.
  box.SetActive(false);
  return hit;
}

}  // namespace qv
