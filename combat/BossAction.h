#pragma once

#include <string>
#include <vector>

#include "combat/MyActionData.h"
#include "combat/MyBossActionList.h"
#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Tweener.h"

namespace qv {

class Monster;

// One boss action pattern, made under the boss by its scheduler: runs its steps (moves, jumps,
// skills, groggy, pauses, invulnerability) once and removes itself.
class BossAction : public MyClass {
 public:
  // Moves ease as the tweens do unless told otherwise.
  static constexpr float (*kMoveEasing)(float) = &engine::TweenCurve::Linear;
  static constexpr const char* kGroggyEffect = "Effect/MainScene/Groggy_01";
  static constexpr const char* kJumpEffect = "Effect/MainScene/BossJumpEffect_01";
  static constexpr const char* kLandEffect = "Effect/MainScene/BossJumpEffect_02";

  std::vector<MyBossActionList> _BossActionList;
  engine::Ref<engine::Transform> _BodyObj;
  engine::Ref<engine::Transform> _CustomObj;
  engine::Ref<engine::Transform> _Collider;
  engine::Ref<engine::Transform> _BodyCollider;
  engine::Ref<Monster> _MyUnit;
  std::vector<engine::Ref<engine::Transform>> _PositionList;

  void Start() override;
  // Finished or cut short (the boss fell): the holds and the lifted body go back, and the
  // object goes.
  void OnDisable() override;

  void MoveToPosition(MyActionData ActionData);
  engine::Routine Jump(MyActionData ActionData);
  engine::Routine Wait(float WaitTime);
  engine::Routine StartGroggy(float GroggyTime);
  engine::Routine BodyColliderAni();

  // "Skill/BossSkill/<pattern>" from data/skills/boss_actions.json, and the boss effects.
  static void RegisterTemplates();
  static engine::GameObject* Build(const std::string& name, const std::vector<MyBossActionList>& steps);

 private:
  engine::Routine RunSteps();
  void SetLifted(engine::Vector3 local);
  void GiveBackHolds();

  int waitHolds_ = 0;
  bool jumpHold_ = false;
  engine::Ref<engine::Transform> groggy_;
};

}  // namespace qv
