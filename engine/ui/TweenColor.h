/*
 * Tweens a widget's colour between two ends that are both white until set by hand or through
 * Begin.
 */
#pragma once

#include "engine/object/Color.h"
#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/ui/Tweener.h"

namespace engine {

// The colour of the object's widget.
class TweenColor : public Tweener {
 public:
  Color from = Color::White();
  Color to = Color::White();
  static TweenColor& Begin(GameObject& object, float duration, Color to);

 protected:
  void Apply(float t) override;
};

}  // namespace engine
