#pragma once

#include <string>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Animator;
class Label;
}  // namespace engine

namespace qv {

// A skill banner inside an effect: plays at normal pace through slow motion, gone after 4 s.
class UseSkillCharUI : public MyClass {
 public:
  engine::Ref<engine::Animator> _UI_Ani;
  engine::Ref<engine::Label> _TextLabel;

  void Start() override { StartRoutine("Hide", Hide()); }
  void Update() override;
  void SetChar(const std::string& CharCode);
  void SetText(std::string Text);

 private:
  engine::Routine Hide();
};

}  // namespace qv
