/*
 * Turns the current touch position into a bar value along the hit area's width or height; presses
 * and drags both go through SetFromTouch.
 */
#include "engine/ui/Slider.h"

#include "engine/ui/HitArea.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiRoot.h"

namespace engine {

void Slider::Awake() {
  if (!GetComponent<HitArea>()) GetGameObject().AddComponent<HitArea>();
}

void Slider::SetFromTouch() {
  UiRoot* root = GetComponentInParent<UiRoot>(true);
  HitArea* area = GetComponent<HitArea>();
  if (!root || !area) return;
  Vector2 screen = UiCamera::CurrentTouchPosition();
  Vector3 p = root->ScreenToLocal({screen.x, screen.y, 0.0f});
  UiRect r = area->Rect();
  // A rectangle from -100 to 100 touched at 50 gives 0.75. A touch past either end falls outside
  // 0..1 here and is clamped by SetValue.
  float t = vertical ? (r.Height() > 0 ? (p.y - r.yMin) / r.Height() : 0.0f)
                     : (r.Width() > 0 ? (p.x - r.xMin) / r.Width() : 0.0f);
  SetValue(t);
}

void Slider::OnPress(bool pressed) {
  if (pressed && UiCamera::CurrentTouchId() >= 0) SetFromTouch();
}

void Slider::OnDrag(Vector2 delta) {
  (void)delta;
  SetFromTouch();
}

}  // namespace engine
