/*
 * Fades an object by blending between two alphas and writing the result to its widget, or else its
 * panel; Begin starts from the alpha shown now.
 */
#include "engine/ui/TweenAlpha.h"

#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"

namespace engine {

void TweenAlpha::Apply(float t) {
  float a = Mathf::LerpUnclamped(from, to, t);
  if (Widget* w = GetComponent<Widget>()) w->SetAlpha(a);
  else if (Panel* p = GetComponent<Panel>()) p->SetAlpha(a);
}

TweenAlpha& TweenAlpha::Begin(GameObject& object, float duration, float to) {
  TweenAlpha& tween = Prepare<TweenAlpha>(object, duration);
  if (Widget* w = object.GetComponent<Widget>()) tween.from = w->Alpha();
  else if (Panel* p = object.GetComponent<Panel>()) tween.from = p->Alpha();
  tween.to = to;
  // Direction goes first, because the reset picks its end by it.
  tween.PlayForward();
  tween.ResetToBeginning();
  return tween;
}

}  // namespace engine
