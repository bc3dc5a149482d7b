/*
 * Blends the widget's four colour channels separately, alpha included; without a widget nothing is
 * written.
 */
#include "engine/ui/TweenColor.h"

#include "engine/ui/Widget.h"

namespace engine {

void TweenColor::Apply(float t) {
  Color c(Mathf::LerpUnclamped(from.r, to.r, t), Mathf::LerpUnclamped(from.g, to.g, t),
          Mathf::LerpUnclamped(from.b, to.b, t), Mathf::LerpUnclamped(from.a, to.a, t));
  if (Widget* w = GetComponent<Widget>()) w->SetColor(c);
}

TweenColor& TweenColor::Begin(GameObject& object, float duration, Color to) {
  TweenColor& tween = Prepare<TweenColor>(object, duration);
  if (Widget* w = object.GetComponent<Widget>()) tween.from = w->GetColor();
  tween.to = to;
  tween.PlayForward();
  // Comes after both ends and the direction are set, since it shows the start colour at once.
  tween.ResetToBeginning();
  return tween;
}

}  // namespace engine
