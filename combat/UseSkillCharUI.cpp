/*
 * Drives a skill banner: callers pick the face and text, while Update corrects the animation
 * speed.
 */
#include "combat/UseSkillCharUI.h"

#include "engine/render/Animator.h"
#include "engine/time/Time.h"
#include "engine/ui/Label.h"

namespace qv {

void UseSkillCharUI::Update() {
  // A stopped game (scale 0) leaves the pace as it was.
  if (_UI_Ani && engine::Time::timeScale > 0.0f) _UI_Ani->SetSpeed(1.0f / engine::Time::timeScale);
}

// A code without a matching child changes nothing, and a face shown earlier stays on.
void UseSkillCharUI::SetChar(const std::string& CharCode) {
  if (engine::Transform* face = _transform().Find("Panel/Obj/" + CharCode))
    face->GetGameObject().SetActive(true);
}

void UseSkillCharUI::SetText(std::string Text) {
  if (_TextLabel) _TextLabel->SetText(std::move(Text));
}

engine::Routine UseSkillCharUI::Hide() {
  co_await engine::WaitSeconds(4.0f);
  _gameObject().SetActive(false);
}

}  // namespace qv
