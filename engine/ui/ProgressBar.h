#pragma once

#include "engine/object/GameObject.h"
#include "engine/ui/Handlers.h"

namespace engine {

class Widget;

// A bar showing a value kept within 0..1 (anything outside, or not a number, is brought in).
// A sprite foreground shows it as its fill amount; other widgets by their width.
class ProgressBar : public Component {
 public:
  HandlerList onChange;
  Ref<Widget> foreground;
  // 0 or 1: any value; otherwise the value snaps to that many evenly spaced steps.
  int numberOfSteps = 0;

  float Value() const { return value_; }
  void SetValue(float value);
  void OnEnable() override { Show(); }

 protected:
  void Show();

 private:
  float value_ = 1.0f;
  float fullWidth_ = -1.0f;  // the foreground's width at value 1
};

}  // namespace engine
