/*
 * Turns the gacha machine's named animation events into a camera shake, a face change passed on to
 * GachaMainUI and a switch between two lights. GachaMainUI also calls SetLight directly, outside
 * the animation. Targets that are not there are skipped.
 */
#include "shops/GachaEvent.h"

#include "battle/MyFaceState.h"
#include "combat/ShakeCamera.h"
#include "engine/object/GameObject.h"
#include "shops/GachaMainUI.h"

namespace qv {

namespace {
void SetShown(const std::vector<engine::Ref<engine::GameObject>>& lights, std::size_t index, bool shown) {
  if (index < lights.size())
    if (engine::GameObject* light = lights[index].Get()) light->SetActive(shown);
}
}  // namespace

void GachaEvent::CamShake() {
  if (ShakeCamera* shaker = _ShakeCAM.Get()) shaker->ShakeStart = true;
}

void GachaEvent::ChangeWowFace() {
  if (GachaMainUI* controller = GachaMainUI::Singleton.Get()) controller->ChangeFace(MyFaceState::Wow);
}

void GachaEvent::SetLight(int level) {
  if (level == 2) {
    SetShown(_Light, 0, false);
    SetShown(_Light, 1, true);
  } else if (level == 1) {
    SetShown(_Light, 0, true);
    SetShown(_Light, 1, false);
  }
}

// The names must match the animation's events exactly; false tells the caller that the event was
// not handled here.
bool GachaEvent::OnAnimationEvent(const engine::AnimationEvent& event) {
  if (event.functionName == "CamShake") CamShake();
  else if (event.functionName == "ChangeWowFace") ChangeWowFace();
  else if (event.functionName == "SetLight") SetLight(event.intParameter);
  else return false;
  return true;
}

}  // namespace qv
