/*
 * Resizes an object from its current local scale to a target; a curve that leaves 0..1 overshoots,
 * since the blend is unclamped.
 */
#include "engine/ui/TweenScale.h"

namespace engine {

void TweenScale::Apply(float t) { GetTransform().SetLocalScale(Vector3::LerpUnclamped(from, to, t)); }

TweenScale& TweenScale::Begin(GameObject& object, float duration, Vector3 to) {
  TweenScale& tween = Prepare<TweenScale>(object, duration);
  tween.from = object.GetTransform().LocalScale();
  tween.to = to;
  tween.PlayForward();
  tween.ResetToBeginning();
  return tween;
}

}  // namespace engine
