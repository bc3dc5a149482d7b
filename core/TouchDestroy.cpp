/*
 * Closes a screen by click: Start launches a timed routine that arms the button, and clicks before
 * that are ignored.
 */
#include "core/TouchDestroy.h"

#include "engine/log/Log.h"

namespace qv {

void TouchDestroy::Start() { StartRoutine("Arm", Arm()); }

engine::Routine TouchDestroy::Arm() {
  co_await engine::WaitSeconds(kArmSeconds);
  _DestroyOn = true;
}

void TouchDestroy::OnClick() {
  if (!_DestroyOn) return;
  if (engine::GameObject* target = _Target.Get()) {
    engine::Destroy(target);
    // Returns here so that the parent survives when a target was given.
    return;
  }
  engine::Transform* parent = _transform().Parent();
  if (parent == nullptr) {
    engine::Log::Warning("TouchDestroy: " + _gameObject().Name() + " has no target and no parent to close");
    return;
  }
  engine::Destroy(&parent->GetGameObject());
}

}  // namespace qv
