/*
 * Runs a hero's skill from an object placed under the character, and builds the templates for it.
 * Start ties the skill to the Player above it and launches the routine for its type, which holds
 * back normal attacks, plays a slow-motion intro outside League, strikes through a hit box or
 * spawned chain objects and finishes in End. Meanwhile it borrows the time scale and the hero's
 * tint, move speed and attack. The originals are kept in members so that Restore can put them back
 * if the skill is cut short.
 */
#include "combat/CharSkill.h"

#include <cmath>
#include <string>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "battle/Player.h"
#include "battle/UnitHolds.h"
#include "combat/CharSkillElement.h"
#include "combat/Hit.h"
#include "combat/ShakeCamera.h"
#include "combat/UseSkillCharUI.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/random/Random.h"
#include "engine/render/Animator.h"
#include "engine/render/MapSymbol.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "shops/CharData.h"
#include "stages/StageData.h"

namespace qv {

namespace {

// A battle without stage data counts as Adventure.
StageMode Mode() {
  return MainSceneMgr::_StageData ? MainSceneMgr::_StageData->_StageMode : StageMode::Adventure;
}
bool League() { return Mode() == StageMode::League; }
bool LeagueOrRaid() { return Mode() == StageMode::League || Mode() == StageMode::Raid; }

// World yaw in [0, 360), in whole thousandths so 180 read back from a rotation stays 180.
float Yaw(const engine::Transform& t) {
  // For example, 179.9996 becomes 180 and -90 becomes 270, while 359.9999 rounds up to 360 and
  // wraps to 0.
  float yaw = std::round(t.EulerAngles().y * 1000.0f) / 1000.0f;
  if (yaw < 0.0f) yaw += 360.0f;
  if (yaw >= 360.0f) yaw = 0.0f;
  return yaw;
}

void SetActive(const engine::Ref<engine::Transform>& t, bool on) {
  if (t) t->GetGameObject().SetActive(on);
}

}  // namespace

void CharSkill::Awake() {
  // The scale found at creation tells SetTimeScale whether some other slow motion was already
  // running.
  _CurrentTimeScale = engine::Time::timeScale;
  engine::Transform& root = _transform();
  if (engine::Transform* t = root.Find("StartEffect")) _StartEffect = &t->GetGameObject();
  if (engine::Transform* t = root.Find("EndEffect")) _EndEffect = &t->GetGameObject();
  _Collider = root.Find("Collider");
  _Skill = root.Find("Skill");
}

void CharSkill::Start() {
  // SetTimeScale does nothing in these modes, so the speed that divides the waits must be 1 too;
  // left at 10, the 0.25 s hold of OneShot would shrink to 0.025 s.
  if (LeagueOrRaid()) _Speed = 1.0f;
  // The speed is used as a divisor for waits and for the time scale, so zero or less cannot be
  // allowed through.
  if (_Speed <= 0.0f) {
    engine::Log::Warning("CharSkill: " + _gameObject().Name() + " has a speed of " + std::to_string(_Speed) +
                         "; it runs at 1");
    _Speed = 1.0f;
  }
  Player* player = GetComponentInParent<Player>(true);
  if (!player) {
    engine::Log::Warning("CharSkill: " + _gameObject().Name() + " is not under a character");
    _gameObject().SetActive(false);
    return;
  }
  _MyUnit = player;
  _MyBody = &player->GetTransform();
  _IncSkillLv = player->_CharData ? player->_CharData->_PassiveData._IncSkillLv : 0;
  // Set before the routine starts, because Restore does nothing without it and OneShot may call
  // Restore before its first wait.
  running_ = true;
  switch (_SkillType) {
    case CharSkillType::OneShot: StartRoutine("OneShot", OneShot()); break;
    case CharSkillType::AtkSpeedUp: StartRoutine("AtkSpeedUp", AtkSpeedUp()); break;
    case CharSkillType::ChainAttack: StartRoutine("ChainAttack", ChainAttack()); break;
  }
}

// Runs on each physics step so the hit box follows the hero's turns during the skill, and a dead
// hero ends it.
void CharSkill::FixedUpdate() {
  SetColliderAngle();
  CheckDie();
}

void CharSkill::SetTimeScale(float Speed) {
  if (LeagueOrRaid()) return;
  // Exact: a skill made during another slow motion leaves the time scale to it.
  if (_CurrentTimeScale != MainSceneMgr::_GameSpeed) return;
  engine::Time::timeScale = Speed;
  // slowedTo_ holds a value only while this skill's own slow motion is on; Restore uses it to tell
  // its own scale from someone else's.
  if (Speed == MainSceneMgr::_GameSpeed) {
    slowedTo_.reset();
  } else {
    slowedTo_ = Speed;
  }
}

// Yaws above 0 and up to 180 count as one side, the rest as the other. The collider's yaw cancels
// the root's, so the box keeps to the world's axes, and a roll of 180 flips it across: a box at x
// -0.8 moves to 0.8. The picture is mirrored by a negative x scale instead.
void CharSkill::SetColliderAngle() {
  if (!_MyBody) return;
  const float y = Yaw(*_MyBody);
  const float s = _transform().EulerAngles().y;
  const bool side = y > 0.0f && y <= 180.0f;
  if (_Collider) _Collider->SetLocalEulerAngles({0.0f, -s, side ? 180.0f : 0.0f});
  if (_Skill) _Skill->SetLocalScale({side ? -1.0f : 1.0f, 1.0f, 1.0f});
}

void CharSkill::CheckDie() {
  Player* player = _MyUnit.Get();
  if (!player || !player->_IsDie) return;
  player->SetCharColor(engine::Color::Black());
  _gameObject().SetActive(false);
}

float CharSkill::Power(CharSkillType type) const {
  return MyUtil::GetSkillValueWithIncSkillLv(type, _IncSkillLv);
}

// The collider is on only for the lookup and off again before the caller goes on, so the box is
// not left ready to strike. The result, null when there is no box, is also kept in _Hit for the
// pulse routine.
Hit* CharSkill::TakeHit() {
  SetActive(_Collider, true);
  Hit* hit = GetComponentInChildren<Hit>(true);
  SetActive(_Collider, false);
  _Hit = hit;
  return hit;
}

// Both flags go on together, but the routines lift the attack hold earlier than _SkillOn in
// places. End and Restore clear both, so a skill leaves neither behind.
void CharSkill::SetSkillFlags(bool on) {
  Player* player = _MyUnit.Get();
  if (!player) return;
  player->_SkillOn = on;
  player->_AtkStop.Set(UnitHolds::Skill, on);
}

void CharSkill::End() {
  // Cleared first, so a Restore that comes later finds nothing to do; by now the routine has
  // returned what it borrowed.
  running_ = false;
  SetSkillFlags(false);
  _gameObject().SetActive(false);
}

// Undoes a skill that is still running and is a no-op at any other time, so repeated calls do no
// harm to values changed since.
void CharSkill::Restore() {
  if (!running_) return;
  running_ = false;
  // Only a scale this skill set itself is undone; if something else has changed it since, that
  // value stays.
  if (slowedTo_ && engine::Time::timeScale == *slowedTo_) engine::Time::timeScale = MainSceneMgr::_GameSpeed;
  slowedTo_.reset();
  if (Player* player = _MyUnit.Get()) {
    if (player->_CharData) {
      // An empty optional means the value is not borrowed at the moment, so nothing stale is
      // written over it.
      if (keptMoveSpeed_) player->_CharData->_PassiveData._MoveSpeed = *keptMoveSpeed_;
      if (keptATK_) player->_CharData->_PassiveData._ATK = *keptATK_;
    }
    player->SetCharColor(engine::Color::Black());
    player->UnHideUnit();
    player->UnHideEquipItem();
  }
  SetSkillFlags(false);
  keptMoveSpeed_.reset();
  keptATK_.reset();
}

// Plays the intro in slow motion at normal apparent speed. With a time scale of 1 and _Speed 10,
// time runs at 0.1 while the animator runs ten times faster and the wait is 0.05 scaled seconds,
// which lasts 0.5 real ones.
engine::Routine CharSkill::ShowStartEffect() {
  Player* player = _MyUnit.Get();
  if (!player) co_return;
  if (_StartEffect) _StartEffect->SetActive(true);
  engine::Ref<engine::Animator> animator =
      _StartEffect ? _StartEffect->GetComponent<engine::Animator>() : nullptr;
  SetTimeScale(_CurrentTimeScale / _Speed);
  StartRoutine("SetCharColor", SetCharColor());
  if (animator) animator->SetSpeed(animator->Speed() * _Speed);
  if (player->_CharData) {
    // Kept before the cut to a fifth, so a move speed of 5 drops to 1 and can return to exactly 5
    // even if the intro is interrupted.
    keptMoveSpeed_ = player->_CharData->_PassiveData._MoveSpeed;
    player->_CharData->_PassiveData._MoveSpeed = *keptMoveSpeed_ / 5.0f;
  }
  co_await engine::WaitSeconds(0.5f / _Speed);
  if (animator) animator->SetSpeed(1.0f);
  StopRoutine("SetCharColor");
  SetTimeScale(MainSceneMgr::_GameSpeed);
  // Looked up again because the hero may have gone during the wait.
  player = _MyUnit.Get();
  if (!player) co_return;
  player->SetCharColor(engine::Color::Black());
  if (keptMoveSpeed_ && player->_CharData) player->_CharData->_PassiveData._MoveSpeed = *keptMoveSpeed_;
  // Emptied once returned, or a later Restore would overwrite a move speed that changed after the
  // intro.
  keptMoveSpeed_.reset();
}

// Repeats the tint every 0.05 s and has no end of its own; ShowStartEffect stops it by name before
// it resets the colour.
engine::Routine CharSkill::SetCharColor() {
  for (;;) {
    if (Player* player = _MyUnit.Get()) player->SetCharColor(CharColor);
    co_await engine::WaitSeconds(0.05f);
  }
}

engine::Routine CharSkill::StartEndEffect() {
  if (_EndEffect) _EndEffect->SetActive(true);
  // Matches the one-second "Play" state that BuildSkill gives the end effect.
  co_await engine::WaitSeconds(1.0f);
}

// Switches the box on and off in a 0.16 s cycle, about 18 times in the 3 s burst. It loops until
// AtkSpeedUp stops it.
engine::Routine CharSkill::SetATKSpeedHit() {
  for (;;) {
    if (Hit* hit = _Hit.Get()) hit->GetGameObject().SetActive(true);
    // A new swing id each pulse: every target can be struck again.
    if (Player* player = _MyUnit.Get()) player->ChangeUnitID();
    co_await engine::WaitSeconds(0.08f);
    if (Hit* hit = _Hit.Get()) hit->GetGameObject().SetActive(false);
    co_await engine::WaitSeconds(0.08f);
  }
}

engine::Routine CharSkill::OneShot() {
  Player* player = _MyUnit.Get();
  SetSkillFlags(true);
  // The normal attack's hit object is switched off so that a swing already under way does not
  // strike alongside the skill.
  if (player->_HitObj) player->_HitObj->GetGameObject().SetActive(false);
  if (MainSceneMgr* director = MainSceneMgr::Singleton()) director->SetBGDark();
  Hit* hit = TakeHit();
  if (!hit) {
    // Without its strike the skill ends at once rather than leave the hero unable to swing.
    engine::Log::Warning("CharSkill: " + _gameObject().Name() + " has no hit box under \"Collider\"");
    Restore();
    _gameObject().SetActive(false);
    co_return;
  }
  hit->SetMyUnit(*player);
  hit->SetMultyDamage(Power(CharSkillType::OneShot));
  player->HideEquipItem();
  if (!League()) co_await StartRoutine("ShowStartEffect", ShowStartEffect());
  SetActive(_Skill, true);
  co_await engine::WaitSeconds(1.0f / 12.0f);
  if (ShakeCamera* camera = ShakeCamera::_myShakeCam.Get()) camera->StartShake(3.0f, _transform().Position());
  // The new id is taken before the box goes on, so targets struck by an earlier swing can be
  // struck by this one.
  if (Player* p = _MyUnit.Get()) p->ChangeUnitID();
  SetActive(_Collider, true);
  co_await engine::WaitSeconds(0.1f);
  // Slows time a second time, now with the box already on. At _Speed 10 the 0.025 s wait again
  // lasts 0.25 real seconds.
  SetTimeScale(_CurrentTimeScale / _Speed);
  co_await engine::WaitSeconds(0.25f / _Speed);
  SetTimeScale(MainSceneMgr::_GameSpeed);
  co_await engine::WaitSeconds(1.0f / 6.0f);
  SetActive(_Collider, false);
  if (Player* p = _MyUnit.Get()) {
    // Lets the hero swing again while the end effect plays; _SkillOn stays set until End.
    p->_AtkStop.Set(UnitHolds::Skill, false);
    p->UnHideEquipItem();
  }
  co_await StartRoutine("StartEndEffect", StartEndEffect());
  End();
}

engine::Routine CharSkill::AtkSpeedUp() {
  Player* player = _MyUnit.Get();
  SetActive(_Collider, false);
  player->_SkillOn = true;
  if (MainSceneMgr* director = MainSceneMgr::Singleton()) director->SetBGDark();
  // Taken before the first wait, so Restore has the original attack at whatever point the burst is
  // cut short.
  if (player->_CharData) keptATK_ = player->_CharData->_PassiveData._ATK;
  if (!TakeHit()) engine::Log::Warning("CharSkill: " + _gameObject().Name() + " has no hit box to pulse");
  player->_AtkStop.Set(UnitHolds::Skill, true);
  if (!League()) co_await StartRoutine("ShowStartEffect", ShowStartEffect());
  player = _MyUnit.Get();
  if (!player) co_return;
  player->HideUnit();
  SetActive(_Collider, true);
  if (_Hit) StartRoutine("SetATKSpeedHit", SetATKSpeedHit());
  SetActive(_Skill, true);
  // Computed from the kept value and not the current one, so the factor applies once: 100 at a
  // power of 1.5 gives 150.
  if (keptATK_ && player->_CharData)
    player->_CharData->_PassiveData._ATK =
        SimpleScript::ConvertInt(static_cast<float>(*keptATK_) * Power(CharSkillType::AtkSpeedUp));
  co_await engine::WaitSeconds(3.0f);
  player = _MyUnit.Get();
  if (!player) co_return;
  player->UnHideUnit();
  // The pulse is stopped before the collider goes off and the attack value is put back, so no
  // further swing starts with the raised attack.
  StopRoutine("SetATKSpeedHit");
  SetActive(_Collider, false);
  player->SetCharColor(engine::Color::Black());
  SetActive(_Skill, false);
  if (keptATK_ && player->_CharData) player->_CharData->_PassiveData._ATK = *keptATK_;
  keptATK_.reset();
  co_await StartRoutine("StartEndEffect", StartEndEffect());
  End();
}

engine::Routine CharSkill::ChainAttack() {
  Player* player = _MyUnit.Get();
  SetSkillFlags(true);
  if (player->_HitObj) player->_HitObj->GetGameObject().SetActive(false);
  player->HideEquipItem();
  // One swing id for the whole chain: a target is struck once by it.
  player->ChangeUnitID();
  if (MainSceneMgr* director = MainSceneMgr::Singleton()) director->SetBGDark();
  if (!League()) co_await StartRoutine("ShowStartEffect", ShowStartEffect());
  co_await engine::WaitSeconds(1.0f / 12.0f);
  player = _MyUnit.Get();
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (!player || !director) {
    // Without a director there are no targets to collect, but a hero that is still there needs End
    // to lift its attack hold.
    if (player) End();
    co_return;
  }
  // Positions are copied before the strikes begin, so targets that move or vanish during the waits
  // cannot upset the loop; each strike lands where its target stood at this moment.
  std::vector<engine::Vector3> points;
  if (Mode() == StageMode::League) {
    // League aims at living players whose _Type differs from the hero's; other modes go through
    // the monster list.
    for (const engine::Ref<Player>& other : director->_PlayerList)
      if (other && other->_CharData && other->_CharData->_HP > 0 && other->_Type != player->_Type)
        points.push_back(other->GetTransform().Position());
  } else {
    const bool raid = Mode() == StageMode::Raid;
    for (const engine::Ref<engine::Transform>& monster : director->_MonsterList) {
      if (!monster) continue;
      engine::Vector3 p = monster->Position();
      // Raid strikes are scattered by up to 1.5 sideways and up to 1 towards negative z, so they
      // do not all land on one spot.
      if (raid) {
        const float x = engine::Random::Range(-1.5f, 1.5f);
        const float z = engine::Random::Range(-1.0f, 0.0f);
        p = p + engine::Vector3{x, 0.0f, z};
      }
      points.push_back(p);
    }
  }
  const float power = Power(CharSkillType::ChainAttack);
  for (const engine::Vector3& point : points) {
    // A strike that cannot be made is skipped, and the chain goes on to the next point.
    if (engine::GameObject* strike = SimpleScript::MakeObjectWithParent(kChainPath, point)) {
      if (engine::Transform* chain = strike->GetTransform().Find("Effect/ChainObj"))
        chain->SetLocalEulerAngles({0.0f, static_cast<float>(engine::Random::RangeInclusive(-15, 14)), 0.0f});
      if (auto* element = strike->GetComponent<CharSkillElement>()) {
        if (Player* p = _MyUnit.Get()) element->SetMyUnit(*p);
        element->SetMultyDamage(power);
      }
    }
    // Spaces the strikes out unevenly; ten targets take between 0.1 and 5 s.
    co_await engine::WaitSeconds(engine::Random::Range(0.01f, 0.5f));
  }
  if (Player* p = _MyUnit.Get()) {
    p->_AtkStop.Set(UnitHolds::Skill, false);
    p->UnHideEquipItem();
  }
  End();
}

}  // namespace qv

namespace qv {

namespace {

// One row of the skill table: radius, at and glyph shape the hit box, while tint and speed go to
// the CharSkill itself.
struct SkillLook {
  const char* name;
  CharSkillType type;
  engine::Color tint;
  float speed;
  float radius;
  engine::Vector3 at;
  char glyph;
};

// The four child names must match those Awake searches for. All four children start switched off,
// and the routines turn them on as the skill reaches them.
engine::GameObject* BuildSkill(const SkillLook& look) {
  engine::GameObject& root = engine::GameObject::Create(look.name);
  // The start effect: a short flash with the banner, sped up by the slow motion.
  engine::GameObject& start = engine::GameObject::Create("StartEffect", &root);
  // The same 0.5 s as the wait in ShowStartEffect, so the flash ends as the intro does.
  start.AddComponent<engine::Animator>().AddState("Play", 0.5f);
  engine::GameObject& banner = engine::GameObject::Create("Banner", &start);
  engine::Animator& bannerAni = banner.AddComponent<engine::Animator>();
  bannerAni.AddState("Show", 1.0f);
  UseSkillCharUI& ui = banner.AddComponent<UseSkillCharUI>();
  ui._UI_Ani = &bannerAni;
  start.SetActive(false);
  engine::GameObject& end = engine::GameObject::Create("EndEffect", &root);
  end.AddComponent<engine::Animator>().AddState("Play", 1.0f);
  end.SetActive(false);
  engine::GameObject& collider = engine::GameObject::Create("Collider", &root);
  Hit::MakeBox("Hit", collider, look.radius, look.at, look.glyph);
  // The box is the collider's only child: the pulse and the strike switch them together.
  collider.GetTransform().Find("Hit")->GetGameObject().SetActive(true);
  collider.SetActive(false);
  engine::GameObject& picture = engine::GameObject::Create("Skill", &root);
  picture.AddComponent<engine::SpriteRenderer>().SetSprite(look.name);
  picture.SetActive(false);
  CharSkill& skill = root.AddComponent<CharSkill>();
  skill._SkillType = look.type;
  skill.CharColor = look.tint;
  skill._Speed = look.speed;
  return &root;
}

}  // namespace

void CharSkill::RegisterTemplates() {
  // Slow motion of a tenth for the strike, a fifth for the others; the strike's box reaches
  // round the hero, the burst's just ahead of it.
  static const SkillLook kLooks[] = {
      {"Char_Skill_01", CharSkillType::OneShot, {1.0f, 0.6f, 0.0f, 1.0f}, 10.0f, 2.5f, {0, 0, 0}, 'X'},
      {"Char_Skill_02", CharSkillType::AtkSpeedUp, {1.0f, 0.2f, 0.2f, 1.0f}, 5.0f, 1.2f, {-0.8f, 0, 0}, '%'},
      {"Char_Skill_03", CharSkillType::ChainAttack, {0.2f, 0.5f, 1.0f, 1.0f}, 5.0f, 1.0f, {0, 0, 0}, 'X'},
  };
  // The lambdas keep references to the rows, so the table has to be static: it must still exist
  // when a template is built later.
  for (const SkillLook& look : kLooks)
    engine::Resources::Register(std::string("Skill/CharSkill/") + look.name,
                                [&look] { return BuildSkill(look); });
  engine::Resources::Register(kChainPath, [] {
    engine::GameObject& root = engine::GameObject::Create("Char_Skill_03_Chain");
    // ChainAttack finds this pair by the path "Effect/ChainObj" to give each strike its own angle.
    // The hit box hangs on the root instead, outside that turn.
    engine::GameObject& effect = engine::GameObject::Create("Effect", &root);
    engine::GameObject& chain = engine::GameObject::Create("ChainObj", &effect);
    chain.AddComponent<engine::SpriteRenderer>().SetSprite("Char_Skill_03_Chain");
    chain.AddComponent<engine::MapSymbol>('!', engine::MapSymbol::Kind::Other, 5);
    Hit::MakeBox("Hit", root, 1.2f, {0, 0, 0}, 'X');
    root.AddComponent<CharSkillElement>()._OnHitDuration = 0.15f;
    return &root;
  });
}

}  // namespace qv
