/*
 * Builds arrow templates from the "arrows" unit data and runs each shot from launch to its return
 * to the pool. SetArrow places the arrow at the gun and may spawn a fan of copies; FixedUpdate
 * then drives it and counts its lifetime, while a routine shows or hides its picture by distance.
 * A hit, an object tagged as the arrow's end, the lifetime or the shared MyDestroyObject event all
 * lead to Despawn. Since pooled arrows are used again, the state of a shot is set anew at launch.
 */
#include "combat/Arrow.h"

#include <numeric>
#include <string>

#include "battle/AttackerData.h"
#include "battle/BodyCollider.h"
#include "battle/MainSceneMgr.h"
#include "battle/Unit.h"
#include "battle/UnitParts.h"
#include "battle/UnitPartsData.h"
#include "core/ConfigScript.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/MapSymbol.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "shops/CharData.h"

namespace qv {

namespace {

constexpr const char* kContent = "arrows";
constexpr engine::Vector3 kHidden{0.0f, 25.0f, 0.0f};
constexpr float kCheckSeconds = 0.2f;

bool IsArrowTemplate(std::string_view name) { return UnitPartsData::Content(kContent).contains(name); }

engine::GameObject* BuildArrow(std::string_view name) {
  const auto& content = UnitPartsData::Content(kContent);
  auto entry = content.find(name);
  if (entry == content.end()) return nullptr;
  const engine::OrderedJson& json = entry->second;
  engine::GameObject& root = engine::GameObject::Create(std::string(name));
  root.SetLayer(UnitParts::kBulletLayer);
  engine::Rigidbody& body = root.AddComponent<engine::Rigidbody>();
  body.SetUseGravity(false);
  engine::SphereCollider& trigger = root.AddComponent<engine::SphereCollider>();
  trigger.SetRadius(UnitPartsData::Number(json, "radius", 0.25f));
  trigger.SetIsTrigger(true);
  root.AddComponent<engine::MapSymbol>(Arrow::kGlyph, engine::MapSymbol::Kind::Other, 2);
  // Awake finds these children by the paths "Body/Parent" and "Body/Parent/Obj", so the names and
  // nesting must stay in step with it. They are made before the Arrow component is added, so they
  // exist when Awake looks for them.
  engine::GameObject& holder = engine::GameObject::Create("Body", &root);
  engine::GameObject& parent = engine::GameObject::Create("Parent", &holder);
  engine::GameObject::Create("Obj", &parent)
      .AddComponent<engine::SpriteRenderer>()
      .SetSprite(std::string(name));
  Arrow& arrow = root.AddComponent<Arrow>();
  arrow._Speed = UnitPartsData::Number(json, "speed", 4.0f);
  arrow._DestroyTime = UnitPartsData::Number(json, "destroyTime", 2.5f);
  // A missing or non-array entry leaves the list empty, which means a single arrow; steps that are
  // not numbers are dropped.
  if (auto steps = json.find("replicationAngle"); steps != json.end() && steps->is_array())
    for (const auto& step : *steps)
      if (step.is_number()) arrow._ReplicationAngle.push_back(engine::Json::ToFloat(step));
  return &root;
}

engine::ObjectPool* BattlePool() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  return director ? director->_Pool.Get() : nullptr;
}

}  // namespace

// _Obj is the node "Parent", which CheckShooterDistance moves, and _ParentObj is the node "Obj"
// below it, which SetBody turns.
void Arrow::Awake() {
  _Rigidbody = GetComponent<engine::Rigidbody>();
  MainSceneMgr::MyDestroyObject.Add(this, &Arrow::Despawn);
  _Obj = _transform().Find("Body/Parent");
  _ParentObj = _transform().Find("Body/Parent/Obj");
}

// Undoes the subscription made in Awake, so the event does not call an arrow that is gone.
void Arrow::OnDestroy() { MainSceneMgr::MyDestroyObject.Remove(this, &Arrow::Despawn); }

// Clears the age and end mark left from the previous flight. The damage factor is not touched and
// keeps its last value.
void Arrow::Fire(engine::Transform& Gun, Unit& Shooter, engine::Transform* Target) {
  _Time = 0.0f;
  _isDie = false;
  _Shooter = &Shooter.GetGameObject();
  _MyUnit = &Shooter;
  _MyObj = &Shooter.GetTransform();
  _Target = Target;
  _Gun = &Gun;
}

// The order matters: the fan is built from the position and angles just taken from the gun, and
// the picture is turned only after the fan has turned this arrow. A damage factor must be set
// before this call, because the copies take it over here. The old routine is stopped so that a
// reused arrow does not run two.
void Arrow::SetArrow(engine::Transform& Gun, Unit& Shooter, engine::Transform* Target) {
  Fire(Gun, Shooter, Target);
  engine::Transform& self = _transform();
  self.SetPosition(Gun.Position());
  self.SetEulerAngles(Gun.EulerAngles());
  CheckReplication(Shooter);
  SetBody();
  StopRoutine("CheckShooterDistance");
  StartRoutine("CheckShooterDistance", CheckShooterDistance());
}

// Does not call CheckReplication: a copy comes from the same template with the same steps, and
// would otherwise spawn copies without end.
void Arrow::SetArrowAddAngle(engine::Transform& Gun, Unit& Shooter, engine::Transform* Target, float Angle) {
  Fire(Gun, Shooter, Target);
  engine::Transform& self = _transform();
  self.SetPosition(Gun.Position());
  self.SetEulerAngles(Gun.EulerAngles() + engine::Vector3{0.0f, Angle, 0.0f});
  SetBody();
  StopRoutine("CheckShooterDistance");
  StartRoutine("CheckShooterDistance", CheckShooterDistance());
}

void Arrow::CheckReplication(Unit& Shooter) {
  if (_ReplicationAngle.empty()) return;
  const float sum = std::accumulate(_ReplicationAngle.begin(), _ReplicationAngle.end(), 0.0f);
  engine::Transform& self = _transform();
  // Turning back by half the sum centres the fan. Steps 10 and 10 turn this arrow to -10; the
  // copies, at 10 and 20 from it, fly at 0 and 10.
  self.Rotate({0.0f, -sum / 2.0f, 0.0f});
  engine::ObjectPool* pool = BattlePool();
  // Copies come from this arrow's template, so the pool keeps one kind per path.
  const std::string path = pool ? std::string(pool->PathOf(&_gameObject())) : std::string();
  if (path.empty()) {
    engine::Log::Warning("Arrow " + _gameObject().Name() + ": not from the battle pool; it fires no fan");
    return;
  }
  float angle = 0.0f;
  for (float step : _ReplicationAngle) {
    engine::GameObject* made = pool->Spawn(path);
    Arrow* copy = made ? made->GetComponent<Arrow>() : nullptr;
    if (!copy) break;
    // Steps add up, so each is the gap to the arrow before it and not an angle from the middle.
    angle += step;
    copy->SetCustomDamagePerATK(_CustomDamagePerATK);
    copy->SetArrowAddAngle(self, Shooter, _Target.Get(), angle);
  }
}

void Arrow::SetBody() {
  engine::Transform* picture = _ParentObj.Get();
  if (!picture) return;
  const engine::Vector3 e = _transform().EulerAngles();
  picture->SetLocalEulerAngles({e.x, e.y + 90.0f, e.z});
}

void Arrow::FixedUpdate() {
  Go();
  AutoDespawn();
}

void Arrow::Go() {
  engine::Rigidbody* body = _Rigidbody.Get();
  if (!body) return;
  // The old velocity is cleared before each push; otherwise the force would add up step by step
  // and the arrow would keep speeding up.
  body->SetVelocity(engine::Vector3::Zero());
  body->AddForce(_transform().Forward() * (_Speed * 5.0f * engine::Time::fixedDeltaTime *
                                           ConfigScript::_MagicNumber * ConfigScript::_GameSpeed));
}

void Arrow::AutoDespawn() {
  if (_isDie) return;
  _Time += engine::Time::fixedDeltaTime;
  if (_Time < _DestroyTime) return;
  _isDie = true;
  Despawn();
}

// Can be called again without harm, since an inactive arrow returns at once. One that the battle
// pool did not spawn is only switched off, not destroyed.
void Arrow::Despawn() {
  engine::GameObject& self = _gameObject();
  if (!self.ActiveSelf()) return;
  engine::ObjectPool* pool = BattlePool();
  if (pool && pool->IsSpawned(&self)) {
    pool->Despawn(&self);
  } else {
    self.SetActive(false);
  }
}

engine::Routine Arrow::CheckShooterDistance() {
  if (engine::Transform* obj = _Obj.Get()) obj->SetLocalPosition(kHidden);
  for (;;) {
    // The wait stands at the head of the loop so that each continue passes through it; a pass
    // without a wait would never give control back.
    co_await engine::WaitSeconds(kCheckSeconds);
    // Without a target the picture stays as it is, which is hidden if the arrow never had one.
    if (!_Target) continue;
    const float distance = SimpleScript::GetXYDistance(_Gun.Get(), &_transform());
    engine::Transform* obj = _Obj.Get();
    if (distance >= kShowDistance) {
      if (obj) obj->SetLocalPosition(engine::Vector3::Zero());
      continue;
    }
    if (obj) obj->SetLocalPosition(kHidden);
    // The routine ends by itself only here, with the shooter gone and the arrow still near the
    // gun.
    if (!_MyObj) co_return;
  }
}

int Arrow::ApplyFactor(int damage, float factor) {
  if (factor <= 0.0f) return damage;
  // 15 with a factor of 0.5 gives 7.5 and is cut to 7.
  return static_cast<int>(static_cast<float>(damage) * factor);
}

void Arrow::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& object = other.GetGameObject();
  if (object.CompareTag(kDeadTag)) Despawn();
  // Ends the call after the Despawn above, and also keeps an arrow already switched off from
  // hitting a second target.
  if (!_gameObject().ActiveSelf()) return;
  if (&object == _Shooter.Get() || !object.CompareTag(UnitParts::kCharacterTag)) return;
  Unit* target = BodyCollider::Of(other);
  Unit* shooter = _MyUnit.Get();
  if (!MyUtil::CheckHitTarget(target, shooter) || !shooter->_CharData || !target->_CharData) return;
  const int raw = MyUtil::GetDamage(*shooter->_CharData, *target->_CharData, target->_Type);
  // The critical damage is worked out from the raw damage, and the factor is then applied to both
  // results separately.
  const int crit = ApplyFactor(MyUtil::GetCriticalDamage(*shooter->_CharData, raw), _CustomDamagePerATK);
  const int damage = ApplyFactor(raw, _CustomDamagePerATK);
  AttackerData hit;
  hit._isBullet = false;
  // The larger result counts, and the hit is critical only if that is the critical one. Raw 15 and
  // critical 30 at factor 0.5 become 7 and 15, a critical hit of 15; if both are cut to the same
  // number, it is a normal hit.
  hit.Damage = damage < crit ? crit : damage;
  hit.AtkerUnit = shooter;
  hit.AtkerPosition = _transform().Position();
  hit.Critical = damage < crit;
  target->SetDamage(hit);
  Despawn();
}

void Arrow::RegisterTemplates() { engine::Resources::RegisterFamily(kFamily, IsArrowTemplate, BuildArrow); }

}  // namespace qv
