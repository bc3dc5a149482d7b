#pragma once

#include "engine/render/AnimationEvent.h"

namespace engine {

// Components that take animation events derive from this too and answer the names of their
// methods: return true when the name is one of theirs.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace engine
