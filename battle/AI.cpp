/*
 * Steers one unit: it chooses what the unit faces, turns it away from bullets, and in league
 * stages starts skills and potions. SetMyUnit has to bind the unit first. Update then branches on
 * the unit's type, while the trigger callbacks maintain the target and the list of bullets in
 * sight. That list also acts as a switch: while it has entries, FaceTarget leaves the rotation to
 * DodgeBullet. Waits and cool-downs live in routines, which look the unit up again after a wait.
 */
#include "battle/AI.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>

#include "battle/BodyCollider.h"
#include "battle/MainSceneMgr.h"
#include "battle/MyController.h"
#include "battle/Player.h"
#include "battle/Unit.h"
#include "battle/UnitParts.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "shops/CharData.h"
#include "stages/StageData.h"
#include "stages/UseItemMgr.h"
#include "tables/Char_Db.h"
#include "tables/Config_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr const char* kBulletTag = "Bullet";
constexpr const char* kSensorTag = "Check";

// Returns 0 when the table is missing or too short, so the waiting routine then has no cool-down.
// Index 0 serves skills and index 1 potions.
float CoolTime(std::size_t index) {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  if (!config || index >= config->_Action_CoolTime.size()) return 0.0f;
  return static_cast<float>(config->_Action_CoolTime[index]);
}

}  // namespace

bool AI::InLeague() {
  return MainSceneMgr::_StageData && MainSceneMgr::_StageData->_StageMode == StageMode::League;
}

// Matches a sensor object whose parent is tagged as the bullet. A true result therefore guarantees
// a parent, which OnTriggerEnter relies on when it dereferences it.
bool AI::IsBulletSensor(const engine::Collider& other) {
  const engine::GameObject& object = other.GetGameObject();
  const engine::Transform* parent = object.GetTransform().Parent();
  return object.CompareTag(kSensorTag) && parent && parent->GetGameObject().CompareTag(kBulletTag);
}

engine::SphereCollider* AI::Sight() { return GetComponent<engine::SphereCollider>(); }

void AI::SetMyUnit() {
  engine::Transform* parent = _transform().Parent();
  Unit* unit = parent ? parent->GetGameObject().GetComponentInParent<Unit>(true) : nullptr;
  if (unit) SetMyUnit(*unit);
}

void AI::SetMyUnit(Unit& unit) {
  // Read before _MyUnit is assigned, so that binding again while a unit is held does not start the
  // wandering routine a second time.
  const bool firstBinding = !_MyUnit;
  _MyUnit = &unit;
  unit.SetGo(true);
  _MyController = unit.GetComponent<MyController>();
  _SkillSlotCount = MyUtil::GetLevel1SkillSlot(unit.GetGameObject().Name());
  MainSceneMgr* director = MainSceneMgr::Singleton();
  // The player's own character does not wander; the routine would turn it at random whenever it
  // has no target.
  if (firstBinding && director && director->_MyChar.Get() != &unit.GetTransform() &&
      _gameObject().ActiveInHierarchy())
    StartRoutine("SetRandomAngle", SetRandomAngle());
  if (!InLeague() || !unit._CharData) return;
  // The baseline for UseSkillInPvp, which waits for the HP to differ from this value.
  _SaveHP = unit._CharData->_HP;
  if (MainSceneMgr::_StageData->_LeagueMode == MyLeagueMode::OneVsOne) {
    SetRandomColliderSize(6, 10);
    // AddTargetBullet ignores about one bullet in _AddBulletLv, so the lower level here misses
    // more of them than the level of 8 and up in the other league modes.
    _AddBulletLv = 2 + engine::Random::Range(0, 5);
  } else {
    SetRandomColliderSize(3, 5);
    _AddBulletLv = 8 + engine::Random::Range(0, 3);
  }
}

// The upper bound is raised to at least min + 1 so that the range is never empty.
void AI::SetRandomColliderSize(int min, int max) {
  if (engine::SphereCollider* sight = Sight())
    sight->SetRadius(static_cast<float>(engine::Random::Range(min, std::max(min + 1, max))));
}

void AI::UseHpPotion() {
  Unit* unit = _MyUnit.Get();
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (!unit || !director || director->_MyChar.Get() != &unit->GetTransform() || !unit->_CharData) return;
  // Drinks at half HP or less. The division drops the fraction: with a maximum of 101 the limit is
  // 50, so 51 HP does not drink.
  if (unit->_CharData->_HP > MyUtil::GetMaxHP(*unit->_CharData) / 2) return;
  if (UseItemMgr* bar = UseItemMgr::Singleton()) bar->UsePotion(0);
}

void AI::Update() {
  Unit* unit = _MyUnit.Get();
  if (!unit) return;
  const bool league = InLeague();
  switch (unit->_Type) {
    case MyCharType::Player:
      // Runs before the check for manual control, so the target stays current while the player
      // steers. The other returns below leave the rotation alone or give it to the custom target,
      // ahead of enemy and portal.
      if (!league) SearchTarget();
      if (_MyController && _MyController->_ControllStart) return;
      if (engine::GameObject* custom = _CustomTarget.Get()) {
        Face(custom->GetTransform().Position());
        return;
      }
      FaceTarget();
      // After FaceTarget on purpose: the last rotation set wins, so an open portal overrides the
      // target.
      SeekPortal();
      if (league) {
        // Tried on about one frame in three, while the types below try on every frame.
        if (engine::Random::Range(0, 3) == 0) DodgeBullet();
        CheckLeague();
      }
      break;
    case MyCharType::Hero:
      SearchTarget();
      FaceTarget();
      break;
    case MyCharType::Monster:
    case MyCharType::Boss:
    case MyCharType::FreeForAll:
      // No SearchTarget for these types; their target comes from OnTriggerStay, so they notice
      // only what enters their sight.
      FaceTarget();
      if (league) {
        DodgeBullet();
        CheckLeague();
      }
      break;
    default: break;
  }
}

// Picks the nearest listed monster within kSearchRange, at most once per kSearchSeconds. The
// caller must have checked _MyUnit. When nothing is in range the previous target stays.
void AI::SearchTarget() {
  _CheckTime -= engine::Time::deltaTime;
  if (_CheckTime > 0.0f) return;
  MainSceneMgr* director = MainSceneMgr::Singleton();
  // Returns without restarting the timer, so an empty list is checked again on the next frame.
  if (!director || director->_MonsterList.empty()) return;
  const engine::Vector3 here = _transform().Position();
  engine::Transform* nearest = nullptr;
  float best = kSearchRange;
  for (const auto& monster : director->_MonsterList) {
    engine::Transform* t = monster.Get();
    if (!t) continue;
    const float d = engine::Vector3::Distance(t->Position(), here);
    if (d < best) {
      best = d;
      nearest = t;
    }
  }
  _CheckTime = kSearchSeconds;
  if (nearest)
    if (Unit* target = nearest->GetGameObject().GetComponent<Unit>()) _MyUnit->_Target = target;
}

void AI::FaceTarget() {
  Unit* unit = _MyUnit.Get();
  if (!unit || !_TargetBullet.empty()) return;
  Unit* target = unit->_Target.Get();
  if (!target) return;
  // Dropping a dead target also reopens OnTriggerStay, which does nothing while a target is set.
  if (target->_IsDie) {
    unit->_Target.Reset();
    return;
  }
  Face(target->GetTransform().Position());
}

void AI::SeekPortal() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (!director || director->_BossClear || !director->_MapClear) return;
  // The portal is looked up until one is found and then remembered.
  if (!_FinishPotal)
    if (engine::Transform* portal = director->GetFinishPotal()) _FinishPotal = &portal->GetGameObject();
  if (!_FinishPotal) return;
  Face(_FinishPotal->GetTransform().Position());
  _GoToPotal = true;
}

// Turns the unit at once, without easing. The caller must have checked _MyUnit.
void AI::Face(engine::Vector3 point) {
  const engine::Vector3 direction = point - _transform().Position();
  // Standing on the point gives no direction to look along.
  if (direction.x == 0.0f && direction.z == 0.0f) return;
  _MyUnit->SetRotate(engine::Quaternion::LookRotation(direction, engine::Vector3::Up()));
}

void AI::AddTargetBullet(engine::Transform& bullet) {
  // The miss is drawn anew each time a sensor enters, so a bullet ignored once may be noticed
  // later. The lower bound of 1 keeps the range valid for a level of 0.
  if (engine::Random::Range(0, std::max(1, _AddBulletLv)) == 0) return;
  for (const auto& known : _TargetBullet)
    if (known.Get() == &bullet) return;
  _TargetBullet.emplace_back(&bullet);
}

// Only turns the unit, away from the nearest tracked bullet and only within kDodgeDistance.
// Bullets destroyed in the meantime are skipped here and removed in OnTriggerExit.
void AI::DodgeBullet() {
  Unit* unit = _MyUnit.Get();
  if (!unit || _TargetBullet.empty()) return;
  const engine::Vector3 here = _transform().Position();
  engine::Transform* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const auto& bullet : _TargetBullet) {
    engine::Transform* t = bullet.Get();
    if (!t) continue;
    const float d = engine::Vector3::Distance(t->Position(), here);
    if (d < best) {
      best = d;
      nearest = t;
    }
  }
  if (!nearest || best > kDodgeDistance) return;
  const engine::Vector3 away = unit->GetTransform().Position() - nearest->Position();
  // Directly above or below the bullet there is no horizontal direction to flee in.
  if (away.x == 0.0f && away.z == 0.0f) return;
  const engine::Quaternion look = engine::Quaternion::LookRotation(away, engine::Vector3::Up());
  // Covers a share of the remaining turn each frame: at 0.02 s a frame, k = 5 gives 0.1 and k = 9
  // gives 0.18.
  const float k = static_cast<float>(engine::Random::RangeInclusive(5, 9));
  unit->SetRotate(engine::Quaternion::Slerp(_transform().Rotation(), look, k * engine::Time::deltaTime));
}

void AI::CheckLeague() {
  Unit* unit = _MyUnit.Get();
  if (!unit || !unit->_CharData || !MainSceneMgr::_StageData) return;
  const bool itemMode = MainSceneMgr::_StageData->_IsItemMode;
  // Called again and again from Update; the cool-down flags inside the routines turn the surplus
  // starts into immediate returns.
  if (itemMode && engine::Random::Range(0, 5) == 0) StartRoutine("UseSkillInPvp", UseSkillInPvp());
  const int maxHP = unit->_CharData->_PassiveData._MaxHP;
  // A maximum of 0 gives a ratio of 0, which counts as low health.
  const float ratio = maxHP > 0 ? static_cast<float>(unit->_CharData->_HP) / static_cast<float>(maxHP) : 0.0f;
  if (ratio <= kPotionRatio && itemMode) StartRoutine("UseHpPotionInPvp", UseHpPotionInPvp());
  // Under kDodgeRatio the unit stops dodging. Forgetting the bullets is part of that: a leftover
  // entry would keep FaceTarget from turning towards the enemy.
  if (ratio < kDodgeRatio) {
    if (_DodgeBullet) _TargetBullet.clear();
    _DodgeBullet = false;
  } else {
    _DodgeBullet = true;
  }
}

void AI::OnTriggerEnter(engine::Collider& other) {
  if (!_DodgeBullet || !IsBulletSensor(other)) return;
  AddTargetBullet(*other.GetGameObject().GetTransform().Parent());
}

// Gives a target to units that do not search for one themselves. A target already set is kept, and
// colliders under the unit's own root are passed over so that it does not pick itself.
void AI::OnTriggerStay(engine::Collider& other) {
  Unit* unit = _MyUnit.Get();
  if (!unit || unit->_Type == MyCharType::Player || unit->_Type == MyCharType::Hero || unit->_Target) return;
  engine::GameObject& object = other.GetGameObject();
  if (!object.CompareTag(UnitParts::kCharacterTag)) return;
  if (&object.GetTransform().Root() == &unit->GetTransform().Root()) return;
  Unit* seen = BodyCollider::Of(other);
  if (seen && MyUtil::CheckHitTarget(seen, unit) && !seen->_SafeMode) unit->_Target = seen;
}

void AI::OnTriggerExit(engine::Collider& other) {
  Unit* unit = _MyUnit.Get();
  if (!unit) return;
  if (IsBulletSensor(other)) {
    // Bullets that were destroyed or switched off may leave without an exit event of their own, so
    // each exit sweeps them out too.
    std::erase_if(_TargetBullet, [](const engine::Ref<engine::Transform>& bullet) {
      return !bullet || !bullet->GetGameObject().ActiveInHierarchy();
    });
    if (_TargetBullet.empty()) return;
    const engine::Transform* leaving = other.GetGameObject().GetTransform().Parent();
    std::erase_if(_TargetBullet, [leaving](const engine::Ref<engine::Transform>& bullet) {
      return bullet.Get() == leaving;
    });
    return;
  }
  if (!other.GetGameObject().CompareTag(UnitParts::kCharacterTag)) return;
  // Only the departure of the current target clears it; others may leave without effect.
  if (BodyCollider::Of(other) == unit->_Target.Get()) unit->_Target.Reset();
}

// Gives an idle unit a new heading every 3 to 5 seconds. With a target, or while disabled, it
// looks again every 0.2 seconds, and it ends once the unit is gone.
engine::Routine AI::SetRandomAngle() {
  for (;;) {
    Unit* unit = _MyUnit.Get();
    if (!unit) co_return;
    if (!Enabled() || unit->_Target) {
      co_await engine::WaitSeconds(0.2f);
      continue;
    }
    unit->GetTransform().SetEulerAngles(
        {0.0f, static_cast<float>(engine::Random::RangeInclusive(0, 359)), 0.0f});
    co_await engine::WaitSeconds(static_cast<float>(engine::Random::RangeInclusive(3, 5)));
  }
}

engine::Routine AI::UseSkillInPvp() {
  auto* player = dynamic_cast<Player*>(_MyUnit.Get());
  if (!player || !player->_CharData || _SkillCoolTime || _UseSkillCount >= _SkillSlotCount) co_return;
  // A skill needs a change of HP since the last recorded value. The new value is stored before the
  // _SkillOn check, so a change noticed during a running skill is used up.
  if (player->_CharData->_HP == _SaveHP) co_return;
  _SaveHP = player->_CharData->_HP;
  if (player->_SkillOn) co_return;
  // Set before the first wait, so a start during the cool-down returns at the check above.
  _SkillCoolTime = true;
  ++_UseSkillCount;
  if (const Char_DbRow* row = TableRegistry::_Char_DB->GetRow(player->_CharData->_CharBaseCode + "_Lv1"))
    player->UseSkill(row->_Skill_Code);
  co_await engine::WaitSeconds(CoolTime(0));
  _SkillCoolTime = false;
}

engine::Routine AI::UseHpPotionInPvp() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (!director || director->_LeagueHpPotionList.empty() || _ItemCoolTime) co_return;
  if (_UseHpPotionCount > static_cast<int>(director->_LeagueHpPotionList.size())) co_return;
  _ItemCoolTime = true;
  // A short random pause between low health and drinking.
  co_await engine::WaitSeconds(engine::Random::Range(0.5f, 1.0f));
  // Looked up after the pause, since the unit may have died and the director may have changed
  // meanwhile.
  auto* player = dynamic_cast<Player*>(_MyUnit.Get());
  director = MainSceneMgr::Singleton();
  if (!player || player->_IsDie || !director || director->_LeagueHpPotionList.empty()) co_return;
  player->UseHpPotion(director->_LeagueHpPotionList.front());
  // The potion used stays in the list; shuffling makes the next front entry a random one.
  SimpleScript::ShuffleList(director->_LeagueHpPotionList);
  ++_UseHpPotionCount;
  co_await engine::WaitSeconds(CoolTime(1));
  _ItemCoolTime = false;
}

}  // namespace qv
