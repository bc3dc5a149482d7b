#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/ui/Tweener.h"

namespace engine {

// The alpha of the object's widget, or of its panel when it has no widget.
class TweenAlpha : public Tweener {
 public:
  float from = 1.0f;
  float to = 1.0f;
  static TweenAlpha& Begin(GameObject& object, float duration, float to);

 protected:
  void Apply(float t) override;
};

}  // namespace engine
