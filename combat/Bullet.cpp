/*
 * Builds bullets from data entries and runs their flight. BuildBullet turns one JSON entry into an
 * object tree with a hit trigger on the root and sensors on child bodies, and Awake caches the
 * parts the flight needs. SetBulletSpeed launches the bullet, FixedUpdate pushes it again on each
 * physics step, and a contact or the director's destroy event ends the flight in Die. Die blocks
 * movement and hits before handing the object back to the pool, so a reused bullet stays inert
 * until SetBulletSpeed runs again.
 */
#include "combat/Bullet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/AttackerData.h"
#include "battle/BodyCollider.h"
#include "battle/MainSceneMgr.h"
#include "battle/Unit.h"
#include "battle/UnitParts.h"
#include "battle/UnitPartsData.h"
#include "combat/BulletSight.h"
#include "core/AutoDespawn.h"
#include "core/ConfigScript.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/MapSymbol.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"

namespace qv {

namespace {

constexpr const char* kFamily = "Bullet/";
constexpr const char* kContent = "bullets";
constexpr float kDieEffectSeconds = 0.5f;

// A sensor child on its own kinematic body: its contacts reach only itself.
engine::GameObject& Sensor(engine::GameObject& parent, std::string name, float radius) {
  engine::GameObject& sensor = engine::GameObject::Create(std::move(name), &parent);
  sensor.SetLayer(UnitParts::kBulletSensorLayer);
  engine::Rigidbody& body = sensor.AddComponent<engine::Rigidbody>();
  body.SetUseGravity(false);
  body.SetIsKinematic(true);
  engine::SphereCollider& sphere = sensor.AddComponent<engine::SphereCollider>();
  sphere.SetRadius(radius);
  sphere.SetIsTrigger(true);
  return sensor;
}

bool IsBulletTemplate(std::string_view name) { return UnitPartsData::Content(kContent).contains(name); }

// Returns null for a name without an entry. A missing or non-string type counts as Normal, and an
// unknown one is logged and then built as Normal too, so a typing error in the data still gives a
// bullet that flies.
engine::GameObject* BuildBullet(std::string_view name) {
  const auto& content = UnitPartsData::Content(kContent);
  auto entry = content.find(name);
  if (entry == content.end()) return nullptr;
  const engine::OrderedJson& json = entry->second;
  const auto typeEntry = json.find("type");
  const std::string type = typeEntry != json.end() && typeEntry->is_string() ? typeEntry->get<std::string>()
                                                                             : std::string("Normal");
  BulletType kind = BulletType::Normal;
  if (type == "Homming") {
    kind = BulletType::Homming;
  } else if (type == "Blank") {
    kind = BulletType::Blank;
  } else if (type != "Normal") {
    engine::Log::Error("data/units/bullets.json " + std::string(name) + ": type " + type +
                       " is not Normal, Homming or Blank");
  }
  engine::GameObject& root = engine::GameObject::Create(std::string(name));
  root.SetTag(Bullet::kTag);
  root.SetLayer(UnitParts::kBulletLayer);
  engine::Rigidbody& body = root.AddComponent<engine::Rigidbody>();
  body.SetUseGravity(false);
  engine::SphereCollider& trigger = root.AddComponent<engine::SphereCollider>();
  trigger.SetRadius(UnitPartsData::Number(json, "radius", 0.3f));
  trigger.SetIsTrigger(true);
  const char glyph = kind == BulletType::Homming ? Bullet::kHomingGlyph
                     : kind == BulletType::Blank ? Bullet::kBlankGlyph
                                                 : Bullet::kGlyph;
  root.AddComponent<engine::MapSymbol>(glyph, engine::MapSymbol::Kind::Other, 2);
  // The picture sits two levels down because two methods turn it separately: SetBulletSpeed
  // squares "Obj" to the world, while SetTopViewAngle tilts "Body" inside it.
  engine::GameObject& obj = engine::GameObject::Create("Obj", &root);
  engine::GameObject& picture = engine::GameObject::Create("Body", &obj);
  picture.AddComponent<engine::SpriteRenderer>().SetSprite(std::string(name));
  engine::GameObject& check = Sensor(root, Bullet::kCheckName, UnitPartsData::Number(json, "check", 1.5f));
  check.SetTag(Bullet::kCheckTag);
  if (kind == BulletType::Homming) {
    engine::GameObject& sight = Sensor(root, BulletSight::kName, UnitPartsData::Number(json, "sight", 4.0f));
    sight.AddComponent<BulletSight>().rotationSpeed = UnitPartsData::Number(json, "rotationSpeed", 2.0f);
  }
  // Added after the body and "Obj", the two parts that Awake looks up.
  Bullet& bullet = root.AddComponent<Bullet>();
  bullet._Type = kind;
  bullet._MaxSpeed = UnitPartsData::Number(json, "maxSpeed", 1.0f);
  if (auto effect = json.find("dieEffect"); effect != json.end() && effect->is_string())
    bullet._DieEffect = effect->get<std::string>();
  return &root;
}

}  // namespace

void Bullet::Awake() {
  _rigidbody = GetComponent<engine::Rigidbody>();
  _Speed = _MaxSpeed;
  // The subscription lasts until OnDestroy, through any stay in the pool. For a bullet that has
  // already died, the _isDie test in Die turns the event into a no-op.
  MainSceneMgr::MyDestroyBullet.Add(this, &Bullet::Die);
  _Obj = _transform().Find("Obj");
}

// The event is static and outlives the bullet, so an entry left behind would call into a destroyed
// object.
void Bullet::OnDestroy() { MainSceneMgr::MyDestroyBullet.Remove(this, &Bullet::Die); }

// Re-arms a reused bullet: clearing _isDie lets contacts count again and _go lets FixedUpdate
// drive it. Set the root's rotation before calling this, since zeroing the world angles of "Obj"
// cancels only the yaw the root has at that moment.
void Bullet::SetBulletSpeed(float Speed) {
  if (engine::Transform* obj = _Obj.Get()) obj->SetEulerAngles({0.0f, 0.0f, 0.0f});
  _isDie = false;
  _go = true;
  _Speed = Speed;
}

// The tilt is absolute but the stretch multiplies the present scale, so this is meant for one call
// per object: from 1, the first call gives z 1.5 and a second would give 2.25.
void Bullet::SetTopViewAngle() {
  engine::Transform* body = _transform().Find("Obj/Body");
  if (!body) return;
  body->SetLocalEulerAngles({-45.0f, 0.0f, 0.0f});
  engine::Vector3 scale = body->LocalScale();
  scale.z *= 1.5f;
  body->SetLocalScale(scale);
}

void Bullet::FixedUpdate() {
  if (_go) {
    Go();
  } else if (engine::Rigidbody* body = _rigidbody.Get()) {
    body->SetVelocity(engine::Vector3::Zero());
  }
}

void Bullet::Go() {
  engine::Rigidbody* body = _rigidbody.Get();
  if (!body) return;
  engine::Transform& t = _transform();
  // Each step starts from rest and gets the same push, so the force never builds up and a turn of
  // the root redirects the whole motion at once. With _Speed 2, a step of 0.02 s and _GameSpeed 1,
  // the force is 0.2 times _MagicNumber.
  body->SetVelocity(engine::Vector3::Zero());
  body->AddForce(t.Forward() * (_Speed * engine::Time::fixedDeltaTime * ConfigScript::_MagicNumber * 5.0f *
                                ConfigScript::_GameSpeed));
  // Pinned to the ground; a bullet already on it (nearly every step) needs no write. A -0 is
  // still written as the +0 it always became.
  engine::Vector3 at = t.Position();
  if (at.y == 0.0f && !std::signbit(at.y)) return;
  at.y = 0.0f;
  t.SetPosition(at);
}

void Bullet::OnTriggerEnter(engine::Collider& other) {
  // Further contacts can arrive after the one that ended the flight; ignoring them keeps one
  // bullet from hurting two characters.
  if (_isDie) return;
  engine::GameObject& object = other.GetGameObject();
  if (object.CompareTag(kDeadLineTag)) {
    Die();
    return;
  }
  // Tested after the dead line, so a Blank bullet passes through characters but is still removed
  // at the edge.
  if (!object.CompareTag(UnitParts::kCharacterTag) || _Type == BulletType::Blank) return;
  Unit* unit = BodyCollider::Of(other);
  if (!unit || unit->_Type != MyCharType::Player) return;
  AttackerData hit;
  hit._isBullet = true;
  hit.Damage = _Damage;
  hit.AtkerUnit = unit;
  hit.AtkerPosition = _transform().Position();
  hit.Critical = false;
  unit->SetDamage(hit);
  Die();
}

void Bullet::Die() {
  if (_isDie) return;
  _isDie = true;
  _go = false;
  MainSceneMgr* director = MainSceneMgr::Singleton();
  engine::ObjectPool* pool = director ? director->_Pool.Get() : nullptr;
  // The effect is spawned while the bullet is still in place, because its position is read here.
  if (!_DieEffect.empty() && pool) pool->Spawn(_DieEffect, _transform().Position());
  // Only a bullet a homing spawner counted gives a place back.
  if (_HoldsHomingPlace && director)
    director->_CurrentHomingBulletCount = std::max(0, director->_CurrentHomingBulletCount - 1);
  // The sight is pooled along with the bullet; a target left in it could steer the next flight
  // towards a character from this one.
  if (_Type == BulletType::Homming) {
    if (engine::Transform* sight = _transform().Find(BulletSight::kName))
      if (auto* seeing = sight->GetGameObject().GetComponent<BulletSight>()) seeing->_Target.Reset();
  }
  _HoldsHomingPlace = false;
  // An object that the pool does not list as spawned, or one dying without a pool, is only
  // switched off.
  if (pool && pool->IsSpawned(&_gameObject())) {
    pool->Despawn(&_gameObject());
  } else {
    _gameObject().SetActive(false);
  }
}

void Bullet::RegisterTemplates() {
  // Bullets are registered as a family, a name test paired with a builder, so a new entry in the
  // data needs no line here. The die effect is a single fixed template that carries its own
  // despawn time.
  engine::Resources::RegisterFamily(kFamily, IsBulletTemplate, BuildBullet);
  engine::Resources::Register(kDieEffectPath, [] {
    engine::GameObject& root = engine::GameObject::Create("BulletDie_01");
    root.AddComponent<engine::SpriteRenderer>().SetSprite("BulletDie_01");
    root.AddComponent<AutoDespawn>()._DespawnTime = kDieEffectSeconds;
    return &root;
  });
}

}  // namespace qv
