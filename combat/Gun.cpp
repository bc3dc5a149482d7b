/*
 * Aims and fires for the monster above it. AddTo builds the gun from JSON, Awake finds the
 * monster, and Start launches StartAutoAtk, the loop that does the firing. The trigger callbacks
 * only choose and drop the target; the loop reads their choice on each pass, so the two sides meet
 * in _Target and _TargetUnit. The shot count lives on the monster, not on the gun.
 */
#include "combat/Gun.h"

#include <algorithm>
#include <charconv>

#include "battle/BodyCollider.h"
#include "battle/MainSceneMgr.h"
#include "battle/MapBuilder.h"
#include "battle/Monster.h"
#include "battle/UnitParts.h"
#include "battle/UnitPartsData.h"
#include "combat/Arrow.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/TweenRotation.h"
#include "shops/CharData.h"

namespace qv {

namespace {

// The whole text must be a plain decimal: " 2.5 " gives 2.5, while "1e3" and "2x" fail because
// reading stops before the end. A failed read may still have written the leading digits into the
// result.
bool ReadDecimal(std::string_view text, float& into) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, into, std::chars_format::fixed);
  return error == std::errc() && stop == end;
}

}  // namespace

void Gun::Awake() {
  engine::Transform* parent = _transform().Parent();
  // The search starts at the parent, so a gun without one is left without a monster, which
  // StartAutoAtk logs.
  _MyUnit = parent ? parent->GetGameObject().GetComponentInParent<Monster>(true) : nullptr;
  if (Monster* monster = _MyUnit.Get()) _Parent = &monster->GetTransform();
  if (_CustomRotateSpeed > 0.0f) {
    _transform().SetLocalEulerAngles(engine::Vector3::Zero());
    // From 0 to 360 degrees the loop ends on the heading it starts from, so the spin shows no
    // jump. A gun that spins is not aimed by the firing loop.
    engine::TweenRotation& spin =
        engine::TweenRotation::Begin(_gameObject(), _CustomRotateSpeed, {0.0f, 360.0f, 0.0f});
    spin.from = engine::Vector3::Zero();
    spin.style = engine::Tweener::Style::Loop;
  }
}

void Gun::Start() {
  StartRoutine("StartAutoAtk", StartAutoAtk());
  // A factor below 1 is raised to 1, so the gun can strengthen its arrows but not weaken them: 0,
  // the value for a missing key, and 0.5 both become 1, and 2.5 stays.
  _CustomDamagePerATK = std::max(_CustomDamagePerATK, 1.0f);
}

// Runs on stay rather than on enter, so a unit already in range can be picked once the previous
// target is gone. The first match is kept until it leaves or ceases to exist; others are not
// compared with it.
void Gun::OnTriggerStay(engine::Collider& other) {
  if (_Target) return;

  engine::GameObject& object = other.GetGameObject();
  if (&other.GetTransform() == _Parent.Get() || !object.CompareTag(UnitParts::kCharacterTag)) return;
  if (!object.GetComponent<BodyCollider>()) return;
  Unit* unit = BodyCollider::Of(other);
  Monster* monster = _MyUnit.Get();
  if (!MyUtil::CheckHitTarget<Unit>(unit, monster) || unit->_SafeMode) return;
  _Target = &other.GetTransform();
  monster->_Target = unit;
  _TargetUnit = unit;
}

void Gun::OnTriggerExit(engine::Collider& other) {
  // Other bodies leaving the range must not clear the target.
  if (&other.GetTransform() != _Target.Get()) return;
  _Target.Reset();
  _TargetUnit.Reset();
}

void Gun::ShotArrow() {
  Monster* monster = _MyUnit.Get();
  MainSceneMgr* director = MainSceneMgr::Singleton();
  engine::ObjectPool* pool = director ? director->_Pool.Get() : nullptr;
  if (!monster || !pool) return;
  MapBuilder::WakeEdges();
  engine::GameObject* made = pool->Spawn(_ArrowObj);
  Arrow* arrow = made ? made->GetComponent<Arrow>() : nullptr;
  if (!arrow) {
    engine::Log::Error("Gun of " + monster->GetGameObject().Name() + ": " + _ArrowObj + " is not an arrow");
    if (made) pool->Despawn(made);
    return;
  }
  // The factor first: the fan's copies take it when they are made.
  arrow->SetCustomDamagePerATK(_CustomDamagePerATK);
  arrow->SetArrow(_transform(), *monster, _Target.Get());
}

void Gun::LookAtTarget() {
  if (engine::Transform* target = _Target.Get()) {
    SimpleScript::LookAtTarget(_gameObject(), *target);
  } else {
    // Without a target the gun turns back to its rest heading, straight along its parent.
    _transform().SetLocalEulerAngles(engine::Vector3::Zero());
  }
}

// The speed and rhythm are worked out once, before the loop, so later changes to them have no
// effect. At a speed of 2 the wait is 0.5 s. With a timing of "3,2" the count goes 1, 2, 3 and
// three arrows fly; the fourth pass finds 4 above 3, sets the count to 0 and pauses 2 s. The next
// arrow thus comes 2.5 s after the third.
engine::Routine Gun::StartAutoAtk() {
  Monster* owner = _MyUnit.Get();
  if (!owner) {
    engine::Log::Error("Gun " + _gameObject().Name() + ": no monster above it; it never fires");
    co_return;
  }
  const std::string name = owner->GetGameObject().Name();
  // The gun's own speed wins if above 0, then the monster's record; with neither the result is 0
  // and the routine ends below, which also keeps the division from meeting a zero.
  const float speed = _CustomATKSpeed > 0.0f ? _CustomATKSpeed
                      : owner->_CharData     ? owner->_CharData->_PassiveData._ATKSpeed
                                             : 0.0f;
  if (speed <= 0.0f) {
    engine::Log::Warning("Gun of " + name + ": attack speed is not above 0; it never fires");
    co_return;
  }
  const float wait = 1.0f / speed;
  float shots = 0.0f;
  float pause = 0.0f;
  if (!_CustomATKTiming.empty()) {
    const std::string_view timing(_CustomATKTiming);
    const std::size_t comma = timing.find(',');
    std::string_view second = comma == std::string_view::npos ? std::string_view() : timing.substr(comma + 1);
    // Anything after a second comma is dropped, so "3,2,9" reads as 3 and 2.
    second = second.substr(0, second.find(','));
    if (comma == std::string_view::npos || !ReadDecimal(timing.substr(0, comma), shots) ||
        !ReadDecimal(second, pause)) {
      engine::Log::Warning("Gun of " + name + ": timing \"" + _CustomATKTiming +
                           "\" is not two numbers A,B; it fires without pauses");
      // Reset because the first number may have been read before the second failed; 0 shots turns
      // the pauses off.
      shots = 0.0f;
      pause = 0.0f;
    }
  } else if (owner->_ATKTiming.size() >= 2) {
    shots = owner->_ATKTiming[0];
    pause = owner->_ATKTiming[1];
  } else if (!owner->_ATKTiming.empty()) {
    engine::Log::Warning("Gun of " + name + ": an attack rhythm of one entry; it fires without pauses");
  }
  for (;;) {
    // Fetched anew on each pass, since the monster may have gone while the routine was waiting.
    Monster* monster = _MyUnit.Get();
    if (!monster) co_return;
    if (!_Target || monster->_AtkStop) {
      // Each pass that does not fire must still wait, or the loop would never give the frame back.
      co_await engine::NextFrame();
      continue;
    }
    // A target that enters safe mode is kept, not replaced; the gun holds its fire until the mode
    // ends.
    if (Unit* target = _TargetUnit.Get(); target && target->_SafeMode) {
      co_await engine::NextFrame();
      continue;
    }
    if (engine::GameObject* weapon = _Weapon.Get()) {
      weapon->SetActive(false);
      weapon->SetActive(true);
    }
    if (_CustomRotateSpeed <= 0.0f) LookAtTarget();
    if (shots != 0.0f) {
      ++monster->_AtkCount;
      if (monster->_AtkCount > SimpleScript::ConvertInt(shots)) {
        monster->_AtkCount = 0;
        co_await engine::WaitSeconds(pause);
        continue;
      }
    }
    ShotArrow();
    monster->PlayAttackSound();
    monster->ChangeUnitID();
    co_await engine::WaitSeconds(wait);
  }
}

bool Gun::AddTo(engine::GameObject& monster, const engine::OrderedJson& json, std::string& error) {
  // The required keys are checked before anything is created, so a refused entry leaves the
  // monster as it was.
  if (!json.is_object()) {
    error = "gun is not an object";
    return false;
  }
  const auto arrow = json.find("arrow");
  const auto range = json.find("range");
  if (arrow == json.end() || !arrow->is_string() || range == json.end() || !range->is_number() ||
      engine::Json::ToFloat(*range) <= 0.0f) {
    error = "gun needs an arrow template and a range above 0";
    return false;
  }
  engine::GameObject& object = engine::GameObject::Create(kName, &monster);
  object.SetLayer(UnitParts::kSightLayer);
  engine::Rigidbody& body = object.AddComponent<engine::Rigidbody>();
  body.SetUseGravity(false);
  body.SetIsKinematic(true);
  engine::SphereCollider& sight = object.AddComponent<engine::SphereCollider>();
  sight.SetRadius(engine::Json::ToFloat(*range));
  sight.SetIsTrigger(true);
  Gun& gun = object.AddComponent<Gun>();
  gun._ArrowObj = std::string(Arrow::kFamily) + arrow->get<std::string>();
  if (auto timing = json.find("timing"); timing != json.end() && timing->is_string())
    gun._CustomATKTiming = timing->get<std::string>();
  // The zeros have meanings of their own: the monster's attack speed, aiming instead of spinning,
  // and a damage factor that Start raises to 1.
  gun._CustomATKSpeed = UnitPartsData::Number(json, "atkSpeed", 0.0f);
  gun._CustomRotateSpeed = UnitPartsData::Number(json, "rotateSpeed", 0.0f);
  gun._CustomDamagePerATK = UnitPartsData::Number(json, "damagePerAtk", 0.0f);
  if (auto weapon = json.find("weapon");
      weapon != json.end() && weapon->is_boolean() && weapon->get<bool>()) {
    engine::GameObject& bow = engine::GameObject::Create("Bow", &object);
    bow.AddComponent<engine::SpriteRenderer>().SetSprite("Bow_01");
    gun._Weapon = &bow;
  }
  return true;
}

}  // namespace qv
