#pragma once

#include <string>

namespace engine {

// A moment of an animation state that calls a method by name on the animator's object.
struct AnimationEvent {
  float time = 0.0f;  // seconds into the state
  std::string functionName;
  int intParameter = 0;
  float floatParameter = 0.0f;
  std::string stringParameter;
};

}  // namespace engine
