#pragma once

#include <memory>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"

namespace engine {
class Material;
}  // namespace engine

namespace qv {

// An effect inside skill templates: a mark fades in and out, then the listed objects are switched
// on one by one; it removes itself after its lifetime, when no child is left, or at a map clear.
class Skill_ObjectOn : public MyClass {
 public:
  engine::Ref<engine::Transform> _Shooter;
  bool _AutoTarget = false;
  engine::Ref<engine::Transform> _Target;
  std::vector<engine::Ref<engine::GameObject>> _ObjList;
  bool _RandomAngle = false;
  bool _LocalAngle = false;
  float _ObjectOnTime = 0.0f;
  bool _RandomObjectOn = false;
  std::vector<std::shared_ptr<engine::Material>> _MarkMat;
  float _ShakeCam = 0.0f;
  float _DestroyTime = 0.0f;
  engine::Ref<engine::Transform> _Mark;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void SetShooter(engine::Transform& sender) { _Shooter = &sender; }
  void SetTarget(engine::Transform& sender) { _Target = &sender; }
  void Die();

 private:
  void SetMarkMat();
  void CheckAutoTarget();
  void CheckLoaclAngle();
  void SetMarkAlpha(int hundredths);
  engine::Routine StartSkill();
  engine::Routine HideMark();
  engine::Routine DestroyObj();
  engine::Routine CheckChildCount();

  bool subscribed_ = false;
};

}  // namespace qv
