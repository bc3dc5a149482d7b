/*
 * Tweens an object's local scale, each axis on its own, between two ends that default to one.
 */
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/ui/Tweener.h"

namespace engine {

class TweenScale : public Tweener {
 public:
  Vector3 from = Vector3::One();
  Vector3 to = Vector3::One();
  static TweenScale& Begin(GameObject& object, float duration, Vector3 to);

 protected:
  void Apply(float t) override;
};

}  // namespace engine
