#pragma once

#include <optional>

#include "combat/CharSkillType.h"
#include "core/MyClass.h"
#include "engine/object/Color.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"

namespace qv {

class Hit;
class Player;

// The root of a hero skill's object, made under the character by Player::UseSkill: runs the
// timeline of its type (the heavy strike, the attack burst or the chain strike), with a start
// effect that tints and slows the character and, outside league and raid, slows the battle.
class CharSkill : public MyClass {
 public:
  static constexpr const char* kChainPath = "Skill/CharSkill/Char_Skill_03_Chain";

  CharSkillType _SkillType = CharSkillType::OneShot;
  engine::Color CharColor = engine::Color::Black();
  engine::Ref<Player> _MyUnit;
  engine::Ref<engine::Transform> _MyBody;
  engine::Ref<engine::Transform> _Collider;
  engine::Ref<Hit> _Hit;
  engine::Ref<engine::GameObject> _StartEffect;
  engine::Ref<engine::GameObject> _EndEffect;
  // Slow-motion factor; the templates set their own, 100 is the unset value.
  float _Speed = 100.0f;
  engine::Ref<engine::Transform> _Skill;
  int _IncSkillLv = 0;
  float _CurrentTimeScale = 1.0f;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  // Cut short (a dodge, a death, the scene ending): what the timeline changed goes back.
  void OnDisable() override { Restore(); }
  void OnDestroy() override { Restore(); }

  // The time scale, unless another slow motion was running when this skill was made.
  void SetTimeScale(float Speed);
  void SetColliderAngle();
  void CheckDie();

  // The three skills and the chain strike.
  static void RegisterTemplates();

 private:
  engine::Routine OneShot();
  engine::Routine AtkSpeedUp();
  engine::Routine ChainAttack();
  engine::Routine ShowStartEffect();
  engine::Routine StartEndEffect();
  engine::Routine SetCharColor();
  engine::Routine SetATKSpeedHit();

  float Power(CharSkillType type) const;
  // The first hit box under the skill, found with "Collider" switched on for the look-up.
  Hit* TakeHit();
  void SetSkillFlags(bool on);
  void End();
  void Restore();

  bool running_ = false;
  std::optional<float> slowedTo_;
  std::optional<float> keptMoveSpeed_;
  std::optional<int> keptATK_;
};

}  // namespace qv
