#pragma once

#include <cstdint>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace qv {

class MyController;
class Unit;

// Steers a unit without a hand: picks targets, faces them or the exit portal, wanders when idle.
// Lives on the unit's child "AI" beside a sphere trigger, its sight.
class AI : public MyClass {
 public:
  static constexpr float kDefaultSight = 5.0f;
  static constexpr float kSearchSeconds = 0.5f;
  static constexpr float kSearchRange = 100.0f;

  engine::Ref<Unit> _MyUnit;
  bool _DodgeBullet = false;
  std::vector<engine::Ref<engine::Transform>> _TargetBullet;
  engine::Ref<MyController> _MyController;
  engine::Ref<engine::GameObject> _FinishPotal;
  bool _GoToPotal = false;
  engine::Ref<engine::GameObject> _CustomTarget;
  std::int32_t _SkillSlotCount = 0;
  float _CheckTime = 0.0f;

  void Awake() override { SetMyUnit(); }
  void SetMyUnit();
  // Binds to the unit it was attached to after its creation.
  void SetMyUnit(Unit& unit);
  void SetCustomTarget(engine::GameObject& target) { _CustomTarget = &target; }
  void Update() override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void SearchTarget();
  void FaceTarget();
  void SeekPortal();
  void Face(engine::Vector3 point);
  engine::Routine SetRandomAngle();
};

}  // namespace qv
