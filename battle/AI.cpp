#include "battle/AI.h"

#include <cstddef>

#include "battle/BodyCollider.h"
#include "battle/MainSceneMgr.h"
#include "battle/MyController.h"
#include "battle/Unit.h"
#include "battle/UnitParts.h"
#include "core/MyUtil.h"
#include "engine/physics/Collider.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "tables/Char_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

void AI::SetMyUnit() {
  engine::Transform* parent = _transform().Parent();
  Unit* unit = parent ? parent->GetGameObject().GetComponentInParent<Unit>(true) : nullptr;
  if (unit) SetMyUnit(*unit);
}

void AI::SetMyUnit(Unit& unit) {
  const bool firstBinding = !_MyUnit;
  _MyUnit = &unit;
  unit.SetGo(true);
  _MyController = unit.GetComponent<MyController>();
  const std::string& name = unit.GetGameObject().Name();
  const std::size_t first = name.find('_');
  if (first != std::string::npos) {
    const std::size_t second = name.find('_', first + 1);
    const std::string code = name.substr(0, second) + "_Lv1";
    // A monster's name ("Bat_Boss_01") names no character row: it keeps the default slots.
    if (second != std::string::npos)
      if (const Char_DbRow* row = TableRegistry::_Char_DB->FindRow(code)) _SkillSlotCount = row->_Skill_Slot;
  }
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (firstBinding && director && director->_MyChar.Get() != &unit.GetTransform() &&
      _gameObject().ActiveInHierarchy())
    StartRoutine("SetRandomAngle", SetRandomAngle());
}

void AI::Update() {
  Unit* unit = _MyUnit.Get();
  if (!unit) return;
  switch (unit->_Type) {
    case MyCharType::Player:
      SearchTarget();
      if (_MyController && _MyController->_ControllStart) return;
      if (engine::GameObject* custom = _CustomTarget.Get()) {
        Face(custom->GetTransform().Position());
        return;
      }
      FaceTarget();
      SeekPortal();
      break;
    case MyCharType::Hero:
      SearchTarget();
      FaceTarget();
      break;
    case MyCharType::Monster:
    case MyCharType::Boss:
    case MyCharType::FreeForAll: FaceTarget(); break;
    default: break;
  }
}

void AI::SearchTarget() {
  _CheckTime -= engine::Time::deltaTime;
  if (_CheckTime > 0.0f) return;
  MainSceneMgr* director = MainSceneMgr::Singleton();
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
  if (target->_IsDie) {
    unit->_Target.Reset();
    return;
  }
  Face(target->GetTransform().Position());
}

void AI::SeekPortal() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (!director || director->_BossClear || !director->_MapClear) return;
  if (!_FinishPotal)
    if (engine::Transform* portal = director->GetFinishPotal()) _FinishPotal = &portal->GetGameObject();
  if (!_FinishPotal) return;
  Face(_FinishPotal->GetTransform().Position());
  _GoToPotal = true;
}

void AI::Face(engine::Vector3 point) {
  const engine::Vector3 direction = point - _transform().Position();
  if (direction.x == 0.0f && direction.z == 0.0f) return;
  _MyUnit->SetRotate(engine::Quaternion::LookRotation(direction, engine::Vector3::Up()));
}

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
  if (!unit || !other.GetGameObject().CompareTag(UnitParts::kCharacterTag)) return;
  if (BodyCollider::Of(other) == unit->_Target.Get()) unit->_Target.Reset();
}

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

}  // namespace qv
