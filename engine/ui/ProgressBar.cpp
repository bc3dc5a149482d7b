/*
 * Keeps the bar's value clamped and snapped, and redraws the foreground from it.
 */
#include "engine/ui/ProgressBar.h"

#include <cmath>

#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine {

void ProgressBar::SetValue(float value) {
  if (std::isnan(value)) value = 0.0f;
  value = Mathf::Clamp01(value);
  if (numberOfSteps > 1) {
    float steps = static_cast<float>(numberOfSteps - 1);
    // With 5 steps, 0.6 * 4 = 2.4 rounds to 2, which gives 0.5.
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
  // Read once, before the first resize; reading it again later would start from an already
  // shortened width.
  if (fullWidth_ < 0.0f) fullWidth_ = w->Width();
  w->SetSize({fullWidth_ * value_, w->Height()});
}

}  // namespace engine
