/*
 * Stores the waking position, then sets the target to the displacement itself: moving from x 2 to
 * 5 puts it at 3, or -3 with _Revert.
 */
#include "core/SetSamePosition.h"

namespace qv {

void SetSamePosition::Awake() { _Pos = _transform().Position(); }

void SetSamePosition::LateUpdate() {
  engine::Transform* target = _Target.Get();
  if (target == nullptr) return;
  const engine::Vector3 moved = _transform().Position() - _Pos;
  target->SetPosition(_Revert ? -moved : moved);
}

}  // namespace qv
