#pragma once

#include <string>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"

namespace qv {

class SkillObj;
struct SkillAreaData;
class Unit;

// The root of a monster, boss or raid skill: hands its areas the caster, the multiplier and the
// timings, may jump onto the target and scatter or turn its areas, and switches them on.
class SkillParent : public MyClass {
 public:
  float _MarkSpriteHideTime = 2.0f;
  float _HitStartDelay = 0.0f;
  float _HitDuraion = 0.0f;
  float _HitATKSpeed = 0.0f;
  bool _ShakeCam = false;
  float _RandomPosition = 0.0f;
  bool _RandomRotate = false;
  bool _MoveToTarget = false;
  std::vector<engine::Ref<SkillObj>> _SkillObjList;
  float _RandomSkillOn = 0.0f;
  float _HideTime = 0.0f;

  void Awake() override;
  void OnEnable() override;
  void Start() override { SetRandomRotate(); }
  void OnDisable() override;
  void OnDestroy() override;

  void SetUnitWithSkillATK(Unit& MyUnit, float SkillATK);
  void SetTargetPosition(engine::Vector3 TargetPos);
  const std::vector<engine::Ref<SkillObj>>& GetSkillObjList() const { return _SkillObjList; }
  void Hide();

  // "Skill/MobSkill/", "Skill/RaidSkill/" and the boss skills of "Skill/BossSkill/", from
  // data/skills/areas.json.
  static void RegisterTemplates();
  // A skill object of that look, as the templates build it.
  static engine::GameObject* Build(const std::string& name, const SkillAreaData& data);

 private:
  void SetMark();
  void SetRandomRotate();
  void AllSkilObjHide();
  engine::Routine OnSkillMark();

  bool subscribed_ = false;
};

}  // namespace qv
