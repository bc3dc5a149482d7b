/*
 * Runs a character's shared behaviour around three flags: _Go, _Freeze and _IsDie decide whether a
 * physics step drives it forward, and _IsDie also ends its damage intake. Awake looks up the child
 * parts by name, and the later methods work through those references, mostly skipping a part that
 * was not found. A hit enters through SetDamage, which starts the flash, effect and sound, settles
 * dodge and HP, and finally moves or shakes the body. Effects and labels come from two pools of
 * the battle scene's manager, so without that manager they are left out while HP and death still
 * work.
 */
#include "battle/Unit.h"

#include <algorithm>
#include <cmath>

#include "battle/Char_Info.h"
#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "combat/AutoAngle.h"
#include "combat/AutoTargetPosition.h"
#include "combat/DamageLabel.h"
#include "core/AutoDespawn.h"
#include "core/ConfigScript.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SetWorldPostionToUIScreenScript.h"
#include "core/SimpleScript.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/random/Random.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Label.h"
#include "shops/CharData.h"
#include "stages/TalkUI.h"

namespace qv {

namespace {

constexpr const char* kAddColor = "_AddColor";
constexpr float kHitEffectSeconds = 0.3f;

// Only materials with these shaders are collected for tinting. A character sprite drawn with
// another shader shows neither the hit flash nor the portal glow.
bool IsCharShader(const std::string& shader) {
  return shader == "Custom/Transparent Cutout" || shader == "Custom/Char Cutout";
}

engine::ObjectPool* EffectPool() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  return director ? director->_Pool.Get() : nullptr;
}

engine::ObjectPool* LabelPool() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  return director ? director->_UIPool.Get() : nullptr;
}

// A label from the UI pool over the unit; null outside the battle scene.
engine::GameObject* SpawnLabel(const char* path, engine::GameObject& over) {
  engine::ObjectPool* pool = LabelPool();
  if (!pool) return nullptr;
  engine::GameObject* label = pool->Spawn(path);
  if (!label) return nullptr;
  if (auto* follow = label->GetComponent<SetWorldPostionToUIScreenScript>()) follow->SetTarget(over);
  return label;
}

// A damage number from the UI pool; it is pointed at its unit when it is filled.
DamageLabel* SpawnDamageLabel(const char* path) {
  engine::ObjectPool* pool = LabelPool();
  return pool ? pool->Spawn<DamageLabel>(path) : nullptr;
}

}  // namespace

// The child names are a contract with the code that builds the unit: a renamed child leaves its
// reference empty. "Hit" is looked up under the collider, so it needs the collider to be found
// first.
void Unit::Awake() {
  engine::Transform& root = _transform();
  _Collider = root.Find("Collider");
  _Body = root.Find("Body");
  if (engine::Transform* pos = root.Find("EffectPos/Pos")) _EffectPos = &pos->GetGameObject();
  _Rigidbody = GetComponent<engine::Rigidbody>();
  if (_Collider) {
    _HitObj = _Collider->Find("Hit");
    if (_HitObj) _HitObj->GetGameObject().SetActive(false);
  }
  // Emptying the list first keeps a repeated call from collecting the same materials twice.
  _CharMat.clear();
  for (engine::SpriteRenderer* renderer : GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    std::shared_ptr<engine::Material> material = renderer->GetMaterialInstance();
    if (IsCharShader(material->Shader())) _CharMat.push_back(std::move(material));
  }
}

// The root carries the real heading, while the sprite only shows left or right. Yaw above 0 and up
// to 180 mirrors the body through a negative x scale. The collider is turned by the opposite yaw
// to cancel the root's heading, and a half roll moves the hit box to the other side. At yaw 90 the
// body gets x scale -1 and the collider gets (0, -90, 180); at yaw 270 nothing is mirrored.
void Unit::LateUpdate() {
  engine::Transform* body = _Body.Get();
  engine::Transform* collider = _Collider.Get();
  float yaw = _transform().EulerAngles().y;
  // Whole thousandths, so 180 read back from a quaternion stays 180.
  yaw = std::round(yaw * 1000.0f) / 1000.0f;
  // Rounding can lift a value such as 359.9999 to 360, which is folded back to 0.
  if (yaw >= 360.0f) yaw = 0.0f;
  const bool mirrored = !_JustSprite && yaw > 0.0f && yaw <= 180.0f;
  if (body) body->SetLocalScale({mirrored ? -1.0f : 1.0f, 1.0f, 1.0f});
  if (collider) collider->SetLocalEulerAngles({0.0f, -yaw, mirrored ? 180.0f : 0.0f});
}

// Reduces the unit to a picture: no forward drive, no mirroring in LateUpdate, no body collider or
// hit box, and no "AI" child.
void Unit::SetJustSprite() {
  _Go = false;
  _JustSprite = true;
  if (_Body)
    if (auto* angle = _Body->GetGameObject().GetComponent<AutoAngle>()) angle->SetEnabled(false);
  if (_Collider) _Collider->GetGameObject().SetActive(false);
  if (engine::Transform* ai = _transform().Find("AI")) ai->GetGameObject().SetActive(false);
}

void Unit::OnDestroy() {
  if (Char_Info* info = _CharInfoUI.Get()) engine::Destroy(&info->GetGameObject());
}

void Unit::SetRandomBodyAngle() {
  // The range stops at 359 because 360 would be a second chance for 0. Results from 1 to 180 show
  // the mirrored sprite, the others the plain one.
  _transform().SetEulerAngles({0.0f, static_cast<float>(engine::Random::RangeInclusive(0, 359)), 0.0f});
}

void Unit::SetBodyAngle(engine::Vector3 AngleVector) { _transform().SetEulerAngles(AngleVector); }

void Unit::MakeCharHpWithName(const std::string& SpriteName, const std::string& Name,
                              std::string_view PrefabName, bool ShowHpLabel) {
  // One bar per unit: a further call while a bar is attached changes nothing, not even the name.
  if (_CharInfoUI) return;
  engine::GameObject* worldUI = MainUIMgr::Singleton ? MainUIMgr::Singleton->_WorldUI.Get() : nullptr;
  engine::GameObject* bar = SimpleScript::MakeObjectWithParent(PrefabName, worldUI);
  if (!bar) return;
  Char_Info* info = bar->GetComponent<Char_Info>();
  if (!info) {
    engine::Log::Error(std::string(PrefabName) + " has no Char_Info");
    return;
  }
  // The reference is stored only once the component is known to exist, so later ReloadHp calls
  // never meet a bar without Char_Info.
  _CharInfoUI = info;
  info->SetHpSprite(SpriteName);
  info->SetName(Name);
  info->SetTarget(*this);
  if (auto* follow = bar->GetComponent<AutoTargetPosition>()) follow->SetTarget(_transform());
  info->ReloadHp();
  info->SetHpUIPosition(_transform().Find("HpUIPos"));
  if (!ShowHpLabel) info->HideHpLabel();
}

void Unit::Go() {
  engine::Rigidbody* body = _Rigidbody.Get();
  if (!body) return;
  // Velocity is cleared before the checks, so a frozen, halted or dead unit stops instead of
  // gliding on. For a moving unit it also means the speed is rebuilt at each step and does not
  // pile up from repeated forces.
  body->SetVelocity({0.0f, 0.0f, 0.0f});
  if (_Freeze || _IsDie || !_Go) return;
  const float drive =
      GetMoveSpeed() * engine::Time::fixedDeltaTime * ConfigScript::_MagicNumber * ConfigScript::_GameSpeed;
  body->AddForce(_transform().Forward() * drive);
}

// AD is a copy, so the dodge below can set its damage to 0 without touching the caller's data. The
// order matters: the death check comes first, then safe mode, and only then is anything shown or
// subtracted.
void Unit::SetDamage(AttackerData AD) {
  // A dead unit takes no further hit: the double-damage blow after a kill changes nothing.
  if (_IsDie) return;
  if (_SafeMode) {
    // In safe mode a monster or boss shows the effect and the invincible label; other types ignore
    // the hit without any sign.
    if (_Type == MyCharType::Monster || _Type == MyCharType::Boss) {
      ShowDamageEffect();
      ShowInvincibleLabel();
    }
    return;
  }
  RestartRoutine("SetDamageColor", SetDamageColor());
  ShowDamageEffect();
  PlayDamageSound();
  // Bullets skip this dodge roll. A successful dodge becomes zero damage and so takes the miss
  // branch below.
  if (!AD._isBullet && _CharData && SimpleScript::CheckProbability(_CharData->_PassiveData._Miss))
    AD.Damage = 0;
  if (AD.Damage <= 0) {
    ShowMissLabel(AD);
  } else if (_CharData) {
    ShowDamageLabel(AD);
    // HP stops at 0: with 30 left, a hit of 50 leaves 0, not -20, and the bar is refreshed before
    // Die runs.
    _CharData->_HP = std::max(_CharData->_HP - AD.Damage, 0);
    ReloadHp();
    if (_CharData->_HP <= 0) Die();
  }
  // The reaction follows a miss and a killing blow as well. A raid boss holds its place and only
  // its sprite shakes.
  if (_Type == MyCharType::RaidBoss) {
    ShakeBody();
  } else {
    Push(AD.AtkerPosition);
  }
}

void Unit::HideUnit() {
  if (_Body) _Body->GetGameObject().SetActive(false);
}

void Unit::UnHideUnit() {
  if (_Body) _Body->GetGameObject().SetActive(true);
}

// Draws again until the number differs from the current one. CheckDamageID refuses an id equal to
// the last one it accepted, so an attacker that passes its id needs a new one for its next swing
// to count.
void Unit::ChangeUnitID() {
  std::int32_t id = _UnitID;
  while (id == _UnitID) id = static_cast<std::int32_t>(engine::Random::Generator().NextUInt());
  _UnitID = id;
}

// Only the latest accepted id is remembered: the sequence 7, 7, 9, 7 gives true, false, true,
// true.
bool Unit::CheckDamageID(std::int32_t sender) {
  if (sender == _EnemyUnitID) return false;
  _EnemyUnitID = sender;
  return true;
}

std::string Unit::GetCharCode() const {
  if (!_CharData) return {};
  return _CharData->GetCharCode();
}

void Unit::SetTopViewAngle() {
  if (!_Body) return;
  engine::Transform* sprite = _Body->Find("Char");
  if (!sprite) return;
  sprite->SetLocalEulerAngles({-45.0f, 0.0f, 0.0f});
  engine::Vector3 scale = sprite->LocalScale();
  // The factor applies to the current scale, so the effect of calls adds up: a z of 1 becomes
  // 1.45, and a second call makes it 2.1025.
  scale.z *= 1.45f;
  sprite->SetLocalScale(scale);
}

void Unit::SetRotate(engine::Quaternion sender) {
  _transform().SetLocalRotation(sender);
  // Reading the yaw back and writing it alone drops any tilt about x and z, keeping the unit
  // upright.
  _transform().SetLocalEulerAngles({0.0f, _transform().LocalEulerAngles().y, 0.0f});
}

void Unit::SetRotate(engine::Vector3 sender) { _transform().SetLocalEulerAngles({0.0f, sender.y, 0.0f}); }

// A unit speaks once: the flag set at the end blocks later calls. It is set only after a bubble
// was obtained, so a failed attempt can be repeated.
void Unit::Talk(std::string Text) {
  if (_DontTalk) return;
  if (!_EffectUI) _EffectUI = engine::GameObject::FindWithTag("EffectUI");
  if (!_TalkObj) _TalkObj = SimpleScript::MakeObjectWithParent(TalkUI::kPath, _EffectUI.Get());
  engine::GameObject* bubble = _TalkObj.Get();
  if (!bubble) return;
  bubble->SetActive(true);
  if (auto* talk = bubble->GetComponent<TalkUI>()) talk->SetText(std::move(Text));
  if (auto* follow = bubble->GetComponent<SetWorldPostionToUIScreenScript>()) {
    follow->AddPos = {0.0f, 150.0f, 0.0f};
    follow->SetTarget(_gameObject());
  }
  _DontTalk = true;
}

// The effect is placed once at the unit's position and is not attached, so it stays behind when
// the unit walks on. The root position also serves when there is no effect anchor.
engine::Transform* Unit::ShowBodyEffectWithGameObject(std::string_view Path, bool SetPivotPoint) {
  engine::ObjectPool* pool = EffectPool();
  if (!pool) return nullptr;
  const engine::Vector3 at =
      SetPivotPoint || !_EffectPos ? _transform().Position() : _EffectPos->GetTransform().Position();
  engine::GameObject* effect = pool->Spawn(Path, at);
  return effect ? &effect->GetTransform() : nullptr;
}

// Accepts null, so the result of ShowBodyEffectWithGameObject can be passed back unchecked.
void Unit::DespwanTransform(engine::Transform* Obj) {
  if (!Obj) return;
  if (engine::ObjectPool* pool = EffectPool()) pool->Despawn(&Obj->GetGameObject());
}

float Unit::GetMoveSpeed() const {
  if (!_CharData) return 0.0f;
  const float speed = _CharData->_PassiveData._MoveSpeed;
  // The increase is a percentage of the base speed: 4 with an increase of 25 gives 4 + 4 * 0.25 =
  // 5.
  return speed + speed * (_CharData->_PassiveData._IncMoveSpeed * 0.01f);
}

void Unit::PlayOneOf(const std::vector<std::string>& names) {
  if (names.empty() || !MyAudioMgr::instance) return;
  MyAudioMgr::instance->PlaySound(
      names[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(names.size())))]);
}

void Unit::PlayAttackSound() { PlayOneOf(_AtkSound); }

void Unit::PlayDamageSound() { PlayOneOf(_DamageSound); }

void Unit::ShowDamageEffect() { ShowBodyEffectWithGameObject(kHitEffect, false); }

void Unit::ShowInvincibleLabel() { SpawnLabel(kInvincibleLabel, _gameObject()); }

void Unit::ShowMissLabel(const AttackerData& AD) {
  // Only exactly zero counts as a miss; a negative amount shows no label.
  if (AD.Damage != 0) return;
  engine::GameObject* label = SpawnLabel(kMissLabel, _gameObject());
  if (!label) return;
  if (auto* text = label->GetComponentInChildren<engine::Label>()) text->SetColor(engine::Color::White());
}

void Unit::ShowDamageLabel(const AttackerData& AD) {
  if (AD.Damage < 1) return;
  const engine::Color color = _Type == MyCharType::Player ? engine::Color::Red() : engine::Color::White();
  if (DamageLabel* damage = SpawnDamageLabel(kDamageLabel))
    damage->SetDamageLabel(AD.Damage, color, _gameObject(), AD.Critical);
}

void Unit::ReloadHp() {
  if (Char_Info* info = _CharInfoUI.Get()) info->ReloadHp();
}

// Switching off the collider also takes its child hit box out of play, so a dead unit can neither
// be touched nor strike.
void Unit::Die() {
  _IsDie = true;
  if (_Rigidbody) _Rigidbody->SetVelocity({0.0f, 0.0f, 0.0f});
  if (_Collider) _Collider->GetGameObject().SetActive(false);
}

void Unit::Push(engine::Vector3 FromPostion) {
  // A unit with no move speed is treated as fixed in place and is not pushed.
  if (!_CharData || _CharData->_PassiveData._MoveSpeed <= 0.0f) return;
  const float r = engine::Random::Range(0.25f, 0.45f);
  engine::Vector3 position = _transform().Position();
  // Moves along x only, away from the attacker: a unit at 4 hit from 5 lands between 3.55 and
  // 3.75. Equal x counts as standing on the left.
  position.x += position.x <= FromPostion.x ? -r : r;
  _transform().SetPosition(position);
}

engine::Routine Unit::SetDoubleDamage(AttackerData AD) {
  co_await engine::WaitSeconds(0.06f);
  // Safe mode or death may have set in during the wait, so both are checked again. AD is held by
  // value because the routine outlives the call that started it.
  if (_SafeMode || _IsDie) co_return;
  if (MainUIMgr::Singleton) MainUIMgr::Singleton->ShowZipjoonUI();
  SetDamage(AD);
  if (_IsDie || _SafeMode) co_return;
  if (DamageLabel* damage = SpawnDamageLabel(kDoubleDamageLabel))
    damage->SetDamageLabel(AD.Damage, kDoubleDamageColor, _gameObject());
}

void Unit::SetCharColor(engine::Color CharColor) {
  for (const auto& material : _CharMat) material->SetColor(kAddColor, CharColor);
}

void Unit::SetUsePotalColor() {
  if (_IsDie) return;
  StartRoutine("PotalColor", PotalColor());
}

// A restart during a shake is harmless because StartShakeBody writes absolute offsets instead of
// adding to the old one.
void Unit::ShakeBody() { RestartRoutine("StartShakeBody", StartShakeBody()); }

engine::Routine Unit::SetDamageColor() {
  SetCharColor(_DamageColor);
  co_await engine::WaitSeconds(0.15f);
  // Black adds nothing to the sprite, so it is the resting colour. SetDamage restarts this
  // routine, so a second hit 0.1 seconds in keeps the flash until about 0.25.
  SetCharColor(engine::Color::Black());
}

// Fades green and blue up in tenths, holds, then fades back. The rise ends at 0.9 and the fall
// begins at 1.0, so no level is repeated around the hold. The waits add up to 0.6 seconds, and the
// last step leaves the resting black.
engine::Routine Unit::PotalColor() {
  const auto step = [this](int k) {
    const float f = static_cast<float>(k) / 10.0f;
    SetCharColor({0.0f, f, f, 1.0f});
  };
  for (int k = 0; k <= 9; ++k) {
    step(k);
    co_await engine::WaitSeconds(0.02f);
  }
  co_await engine::WaitSeconds(0.2f);
  for (int k = 10; k >= 0; --k) {
    step(k);
    if (k > 0) co_await engine::WaitSeconds(0.02f);
  }
}

engine::Routine Unit::StartShakeBody() {
  if (!_Body) co_return;
  _Body->SetLocalPosition({engine::Random::Range(0.05f, 0.2f), 0.0f, 0.0f});
  co_await engine::WaitSeconds(0.05f);
  // The body may be gone after the wait, so the reference is tested again.
  if (_Body) _Body->SetLocalPosition({0.0f, 0.0f, 0.0f});
}

void Unit::RegisterTemplates() {
  engine::Resources::Register(kHitEffect, [] {
    engine::GameObject& root = engine::GameObject::Create("Hit_Effect_01");
    AutoDespawn& despawn = root.AddComponent<AutoDespawn>();
    // ShowDamageEffect drops the spawned transform, so the effect has to return itself to the pool
    // when its time is up.
    despawn._Type = AutoDespawnType::Pool;
    despawn._DespawnTime = kHitEffectSeconds;
    return &root;
  });
}

}  // namespace qv
