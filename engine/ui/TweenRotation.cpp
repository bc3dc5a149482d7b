/*
 * Turns an object from its current local angles to a target.
 */
#include "engine/ui/TweenRotation.h"

namespace engine {

void TweenRotation::Apply(float t) {
  // Each angle is blended as a plain number: from 350 to 10, halfway is 180, not 0.
  GetTransform().SetLocalEulerAngles(Vector3::LerpUnclamped(from, to, t));
}

TweenRotation& TweenRotation::Begin(GameObject& object, float duration, Vector3 to) {
  TweenRotation& tween = Prepare<TweenRotation>(object, duration);
  tween.from = object.GetTransform().LocalEulerAngles();
  tween.to = to;
  tween.PlayForward();
  tween.ResetToBeginning();
  return tween;
}

}  // namespace engine
