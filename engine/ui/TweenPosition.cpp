/*
 * Moves an object along a straight line between two points, both read in the space that worldSpace
 * selects.
 */
#include "engine/ui/TweenPosition.h"

namespace engine {

void TweenPosition::Apply(float t) {
  Vector3 p = Vector3::LerpUnclamped(from, to, t);
  if (worldSpace) GetTransform().SetPosition(p);
  else GetTransform().SetLocalPosition(p);
}

TweenPosition& TweenPosition::Begin(GameObject& object, float duration, Vector3 to, bool worldSpace) {
  TweenPosition& tween = Prepare<TweenPosition>(object, duration);
  // Set before the reset below, whose first Apply already writes to the chosen space.
  tween.worldSpace = worldSpace;
  tween.from = worldSpace ? object.GetTransform().Position() : object.GetTransform().LocalPosition();
  tween.to = to;
  tween.PlayForward();
  tween.ResetToBeginning();
  return tween;
}

}  // namespace engine
