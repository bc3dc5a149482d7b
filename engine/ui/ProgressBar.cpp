#include "engine/ui/ProgressBar.h"

#include <cmath>

#include "engine/ui/Label.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/Widget.h"

namespace engine {

void ProgressBar::SetValue(float value) {
  if (std::isnan(value)) value = 0.0f;
  value = Mathf::Clamp01(value);
  if (numberOfSteps > 1) {
    float steps = static_cast<float>(numberOfSteps - 1);
    value = std::round(value * steps) / steps;
  }
  if (value == value_) {
    Show();
    return;
  }
  value_ = value;
  Show();
  onChange.Invoke();
}

void ProgressBar::Show() {
  Widget* w = foreground.Get();
  if (!w) return;
  if (auto* sprite = dynamic_cast<Sprite*>(w)) {
    sprite->SetFillAmount(value_);
    return;
  }
  if (fullWidth_ < 0.0f) fullWidth_ = w->Width();
  w->SetSize({fullWidth_ * value_, w->Height()});
}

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
