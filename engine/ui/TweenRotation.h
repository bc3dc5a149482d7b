/*
 * Tweens an object's local rotation between two sets of angles, with Begin taking the present
 * angles as the start.
 */
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/ui/Tweener.h"

namespace engine {

// Local Euler angles in degrees.
class TweenRotation : public Tweener {
 public:
  Vector3 from;
  Vector3 to;
  static TweenRotation& Begin(GameObject& object, float duration, Vector3 to);

 protected:
  void Apply(float t) override;
};

}  // namespace engine
