/*
 * Builds the trap templates and runs a trap's life in the pool. RegisterTemplates ties each
 * template name to BuildGimmick, which makes a root with Body, Effect and Hit children; Awake
 * finds the first two again by name. Start links the Hit child to the trap and fixes the damage,
 * and the hit then reads that damage on contact. OnEnable undoes what the last use changed, so a
 * reused trap starts whole. Die is the one way out, whether by timeout or by the stage-clear
 * event.
 */
#include "combat/Gimmick.h"

#include <string>

#include "battle/MainSceneMgr.h"
#include "battle/Player.h"
#include "combat/GimmickData.h"
#include "combat/GimmickHit.h"
#include "core/MyUtil.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/random/Random.h"
#include "engine/render/MapSymbol.h"
#include "shops/CharData.h"

namespace qv {

namespace {

constexpr int kSymbolPriority = 2;

// The child names must match those Awake looks up. The root carries the body's symbol and the
// Effect child its own, so switching between them means disabling one component and activating one
// object.
engine::GameObject* BuildGimmick(const std::string& name, const GimmickData& data) {
  engine::GameObject& root = engine::GameObject::Create(name);
  root.AddComponent<engine::MapSymbol>(data._Glyph, engine::MapSymbol::Kind::Other, kSymbolPriority);
  engine::GameObject::Create("Body", &root);
  engine::GameObject& effect = engine::GameObject::Create("Effect", &root);
  effect.AddComponent<engine::MapSymbol>(data._EffectGlyph, engine::MapSymbol::Kind::Other, kSymbolPriority);
  effect.SetActive(false);
  engine::GameObject& hitObject = engine::GameObject::Create("Hit", &root);
  if (data._Box) {
    engine::BoxCollider& box = hitObject.AddComponent<engine::BoxCollider>();
    box.SetSize(data._Size);
    box.SetIsTrigger(true);
  } else {
    engine::SphereCollider& sphere = hitObject.AddComponent<engine::SphereCollider>();
    sphere.SetRadius(data._Radius);
    sphere.SetIsTrigger(true);
  }
  GimmickHit& hit = hitObject.AddComponent<GimmickHit>();
  hit._ShakePower = data._ShakePower;
  Gimmick& gimmick = root.AddComponent<Gimmick>();
  gimmick._isOneShot = data._isOneShot;
  gimmick._StageClearHide = data._StageClearHide;
  gimmick._DamagePerHP = data._DamagePerHP;
  gimmick._RandomPosition = data._RandomPosition;
  gimmick._AutoDieCount = data._AutoDieCount;
  gimmick._GimmickHit = &hit;
  return &root;
}

}  // namespace

void Gimmick::Awake() {
  if (engine::Transform* body = _transform().Find("Body")) _Body = &body->GetGameObject();
  if (engine::Transform* effect = _transform().Find("Effect")) _Effect = &effect->GetGameObject();
  // The flag is read only here, so changing it on a trap that is already awake neither subscribes
  // nor unsubscribes it.
  if (_StageClearHide) MainSceneMgr::MyDestroyObject.Add(this, &Gimmick::Die);
}

void Gimmick::Start() {
  SetGimmickHit();
  SetDamage();
}

void Gimmick::OnEnable() {
  // Without this reset a trap taken from the pool again would ignore Die, since its last use left
  // the flag set.
  _isDie = false;
  if (engine::GameObject* body = _Body.Get()) body->SetActive(true);
  if (engine::GameObject* effect = _Effect.Get()) effect->SetActive(false);
  ShowGlyph(true);
  // Restarted, so each use gets the full lifetime rather than the rest of an earlier one.
  if (_AutoDieCount > 0.0f) RestartRoutine("AutoDie", AutoDie());
}

void Gimmick::OnDestroy() { MainSceneMgr::MyDestroyObject.Remove(this, &Gimmick::Die); }

void Gimmick::SetGimmickHit() {
  GimmickHit* hit = _GimmickHit.Get();
  if (!hit) return;
  // Until this link is made the trigger ignores each contact, because it has no trap to read the
  // damage from.
  hit->SetGimmick(*this);
  _GimmickHitObj = &hit->GetTransform();
}

void Gimmick::SetDamage() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  Player* mine = director ? director->GetMyCharPlayer() : nullptr;
  if (!mine || !mine->_CharData) {
    _Damage = 0;
    engine::Log::Warning("Gimmick " + _gameObject().Name() + ": no own character to measure; it deals 0");
    return;
  }
  // Truncated toward zero: 999 hit points at 0.15 take 149.
  _Damage = static_cast<std::int32_t>(static_cast<float>(MyUtil::GetMaxHP(*mine->_CharData)) * _DamagePerHP);
}

// Sets a world position and ignores where the trap stood before. Half-extents of 3, 0, 5 give x
// from -3 to 3, y at 0 and z from -5 to 5.
void Gimmick::SetRandomPos() {
  const engine::Vector3 half = _RandomPosition;
  _transform().SetPosition({engine::Random::Range(-half.x, half.x), engine::Random::Range(-half.y, half.y),
                            engine::Random::Range(-half.z, half.z)});
}

void Gimmick::HideBody() {
  if (engine::GameObject* body = _Body.Get()) body->SetActive(false);
  if (engine::GameObject* effect = _Effect.Get()) {
    // Moved before it is activated, so the effect comes up where the hit happened.
    if (engine::Transform* hit = _GimmickHitObj.Get()) effect->GetTransform().SetPosition(hit->Position());
    effect->SetActive(true);
  }
  ShowGlyph(false);
}

void Gimmick::Die() {
  // The stage-clear subscription lasts until OnDestroy, so the event can also reach a trap that
  // already went back to the pool; the flag keeps it from being returned twice.
  if (_isDie) return;
  _isDie = true;
  MainSceneMgr* director = MainSceneMgr::Singleton();
  engine::ObjectPool* pool = director ? director->_Pool.Get() : nullptr;
  engine::ObjectPool::DespawnOrDestroy(pool, _gameObject());
}

engine::Routine Gimmick::AutoDie() {
  co_await engine::WaitSeconds(_AutoDieCount);
  Die();
}

// The map shows the body's symbol, and the effect's once the body gave way.
void Gimmick::ShowGlyph(bool body) {
  if (auto* symbol = _gameObject().GetComponent<engine::MapSymbol>()) symbol->SetEnabled(body);
}

void Gimmick::RegisterTemplates() {
  for (const std::string& name : GimmickData::Names()) {
    // The entry is read once, at registration, and the builder keeps its own copy, so each trap of
    // this name is built from the same numbers.
    const GimmickData data = GimmickData::Content(name);
    engine::Resources::Register("Gimmick/" + name, [name, data] { return BuildGimmick(name, data); });
  }
}

}  // namespace qv
