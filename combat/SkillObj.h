#pragma once

#include <optional>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace qv {

class Hit;

// One area of a monster, boss or raid skill: a warning mark on the ground fades in and out, then
// its hit box opens once or pulses while the attack picture plays.
class SkillObj : public MyClass {
 public:
  // Absent when the area has no "Mark"; present (maybe empty) when it has one.
  std::optional<std::vector<engine::Ref<engine::SpriteRenderer>>> _MarkMat;
  engine::Ref<Hit> _Hit;
  engine::Ref<engine::GameObject> _HitObj;
  engine::Ref<engine::GameObject> _SkillObj;
  float _HideTime = 2.0f;
  float _HitStartDelay = 0.0f;
  float _HitDuration = 0.0f;
  bool _ShakeCam = false;
  float _ATKSpeed = 0.0f;

  void OnEnable() override { StartRoutine("StartSkill", StartSkill()); }
  void SetSkillTime(float HideMarkTime, float HitStartDelay, float HitDuration, bool ShakeCam,
                    float ATKSpeed);

 private:
  void SetMarkMat();
  void SetHit();
  void SetSkillObj();
  void SetMarkAlpha(float alpha);
  engine::Routine StartSkill();
  engine::Routine UnHideMarkSprite();
  engine::Routine HideMarkSprite();
  engine::Routine HitOn();
  engine::Routine AutoFlickeringHit();
};

}  // namespace qv
