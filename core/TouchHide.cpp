/*
 * Deactivates a target or the object itself on click; the wait begun by Start must end before
 * clicks count.
 */
#include "core/TouchHide.h"

namespace qv {

void TouchHide::Start() { StartRoutine("Arm", Arm()); }

engine::Routine TouchHide::Arm() {
  co_await engine::WaitSeconds(kArmSeconds);
  _HideOn = true;
}

void TouchHide::OnClick() {
  if (!_HideOn) return;
  if (engine::GameObject* target = _Target.Get()) {
    target->SetActive(false);
  } else {
    _gameObject().SetActive(false);
  }
}

}  // namespace qv
