#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/ui/Tweener.h"

namespace engine {

// Local position, or world position with worldSpace.
class TweenPosition : public Tweener {
 public:
  Vector3 from;
  Vector3 to;
  bool worldSpace = false;
  static TweenPosition& Begin(GameObject& object, float duration, Vector3 to, bool worldSpace = false);

 protected:
  void Apply(float t) override;
};

}  // namespace engine
