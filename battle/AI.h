#pragma once

#include <cstdint>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class SphereCollider;
}  // namespace engine

namespace qv {

class MyController;
class Unit;

// Steers a unit without a hand: picks targets, faces them or the exit portal, wanders when idle,
// and in the league dodges bullets, drinks potions and casts skills. Lives on the unit's child
// "AI" beside a sphere trigger, its sight.
class AI : public MyClass {
 public:
  static constexpr float kDefaultSight = 5.0f;
  static constexpr float kSearchSeconds = 0.5f;
  static constexpr float kSearchRange = 100.0f;
  static constexpr float kDodgeDistance = 3.0f;
  static constexpr float kPotionRatio = 0.75f;
  static constexpr float kDodgeRatio = 0.65f;

  engine::Ref<Unit> _MyUnit;
  bool _DodgeBullet = false;
  std::vector<engine::Ref<engine::Transform>> _TargetBullet;
  engine::Ref<MyController> _MyController;
  engine::Ref<engine::GameObject> _FinishPotal;
  bool _GoToPotal = false;
  engine::Ref<engine::GameObject> _CustomTarget;
  std::int32_t _UseHpPotionCount = 0;
  std::int32_t _UseSkillCount = 0;
  std::int32_t _AddBulletLv = 0;
  std::int32_t _SaveHP = 0;
  std::int32_t _SkillSlotCount = 0;
  bool _SkillCoolTime = false;
  bool _ItemCoolTime = false;
  float _CheckTime = 0.0f;

  void Awake() override { SetMyUnit(); }
  void SetMyUnit();
  // Binds to the unit it was attached to after its creation.
  void SetMyUnit(Unit& unit);
  void SetCustomTarget(engine::GameObject& target) { _CustomTarget = &target; }
  // The sight radius becomes a whole number from min to max - 1.
  void SetRandomColliderSize(int min, int max);
  // The own character at half its hit points or less drinks from the HUD's first potion slot.
  void UseHpPotion();
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  static bool InLeague();
  static bool IsBulletSensor(const engine::Collider& other);
  engine::SphereCollider* Sight();
  void SearchTarget();
  void FaceTarget();
  void SeekPortal();
  void Face(engine::Vector3 point);
  void AddTargetBullet(engine::Transform& bullet);
  void DodgeBullet();
  void CheckLeague();
  engine::Routine SetRandomAngle();
  engine::Routine UseSkillInPvp();
  engine::Routine UseHpPotionInPvp();
};

}  // namespace qv
